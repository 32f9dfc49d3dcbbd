// Technical sheet tab: hero, figures, front panel, legends and code tables of the chosen model.
import { markTab, setMarkup } from './dom.js';
import { isNonEmptyList } from './fields.js';
import { formatNumber, t, tField, tLabel } from './i18n.js';
import { familyOf, formatName, techName } from './kb.js';
import { html, pictureTag } from './markup.js';
import { printPage } from './print.js';
import {
  beepSection,
  blinkWord,
  fichaSection,
  lcdIconsSection,
  lcdIndicSection,
  ledTableSection,
  mockLcdAlpha,
  mockLcdIcons,
  mockLedPanel,
} from './mockups.js';
import { severityPill } from './severity.js';
import { state } from './state.js';

const PANEL_KINDS = ['LCD-alpha', 'LCD-icons', 'LEDs'];

// The family's display_type, or a kind inferred from its tables; '' when it has none we draw.
function panelKindOf(fam) {
  let kind = fam.display_type;
  if (!kind) {
    if (isNonEmptyList(fam.codigos_error) || isNonEmptyList(fam.codigos_alerta)) kind = 'LCD-alpha';
    else if (isNonEmptyList(fam.patrones_led)) kind = 'LEDs';
    else kind = '';
  }
  return PANEL_KINDS.includes(kind) ? kind : '';
}

// w / va to two decimals, ties rounding up, always with a point. Both are whole numbers, so the
// quotient of w * 100 by va is exact enough for Math.round to see a true tie.
function powerFactorText(w, va) {
  const wn = Number(w);
  const van = Number(va);
  if (!(van > 0) || !(wn >= 0)) return '—';
  const hundredths = Math.round((wn * 100) / van);
  return Math.floor(hundredths / 100) + '.' + String(hundredths % 100).padStart(2, '0');
}

function fichaHero(model, fam) {
  return html`<div class="ficha-hero"><div class="ficha-hero-ref">${t('ficha.hero.ref')} · ${model.ref}</div><h3 class="ficha-hero-name">${tField(model, 'nombre')}</h3><div class="ficha-hero-tags"><span class="ficha-tag brand">${techName(model.tec)}</span><span class="ficha-tag">${t('ficha.hero.format')} ${formatName(model.formato)}</span>${fam && html`<span class="ficha-tag">Manual: ${fam.manual}</span>`}</div></div>`;
}

function fichaSpecs(model) {
  const cell = (label, value, small) =>
    html`<div class="spec-cell"><div class="k">${label}</div><div class="v${small ? ' small' : ''}">${value}</div></div>`;
  return fichaSection(
    t('ficha.specs_section'),
    html`<div class="spec-grid">${[
      cell(t('ficha.spec.va'), formatNumber(model.va)),
      cell(t('ficha.spec.w'), formatNumber(model.w)),
      cell(t('ficha.spec.pf'), powerFactorText(model.w, model.va)),
      cell(t('ficha.spec.bat_n'), model.bat_n),
      cell(t('ficha.spec.capacity'), html`12V · ${model.bat_ah}Ah`, true),
      cell(t('ficha.spec.bat_ref'), model.bat_ref, true),
    ]}</div>`,
  );
}

function fichaNoTables(model) {
  const text = t('ficha.no_tables.text').replace('{ref}', () => model.ref);
  return fichaSection(
    '',
    html`<div class="ficha-empty"><div style="font-size:48px">📋</div><h3>${t('ficha.no_tables.title')}</h3><p>${text}</p></div>`,
  );
}

// Id of a family's panel tab row: its id field, else its Spanish name, else "fam", kept to ASCII
// letters and digits so that it is the same in every language.
function panelTabsId(fam) {
  const seed = fam.id || fam.nombre || 'fam';
  return 'panel-tabs-' + String(seed).replace(/[^A-Za-z0-9]/g, '');
}

function panelTabButton(rowId, name, label) {
  const on = state.panelTab === name;
  return html`<button type="button" class="panel-tab${on ? ' active' : ''}" role="tab" id="${rowId}-tab-${name}" aria-controls="${rowId}-${name}" aria-selected="${on ? 'true' : 'false'}" tabindex="${on ? '0' : '-1'}" data-panel-tab="${name}">${label}</button>`;
}

function fichaPanelPhoto(fam, kind) {
  const title = kind === 'LCD-alpha' ? t('mock.title.lcd') : kind === 'LCD-icons' ? t('mock.title.lcdicons') : t('mock.title.panel');
  const caption = tField(fam, 'panel_imagen_caption');
  const photo = html`<div class="panel-photo"><span class="panel-photo-badge">${t('panel.badge.vector')}</span>${pictureTag(fam.panel_imagen, t('mock.title.panel'))}<div class="panel-photo-caption">${caption || t('mock.caption_default')}</div></div>`;
  if (!fam.zonas_imagen) return fichaSection(title, photo);
  const on = (name) => (state.panelTab === name ? ' active' : '');
  const id = panelTabsId(fam);
  return fichaSection(
    title,
    html`<div class="panel-tabs" role="tablist" id="${id}" aria-label="${title}">${panelTabButton(id, 'interactive', t('panel.tab.interactive'))}${panelTabButton(id, 'zones', t('panel.tab.zones'))}</div><div class="panel-tab-pane${on('interactive')}" role="tabpanel" id="${id}-interactive" aria-labelledby="${id}-tab-interactive" data-panel-pane="interactive">${photo}</div><div class="panel-tab-pane${on('zones')}" role="tabpanel" id="${id}-zones" aria-labelledby="${id}-tab-zones" data-panel-pane="zones"><div class="panel-photo panel-photo--zones">${pictureTag(fam.zonas_imagen, t('panel.tab.zones'))}<div class="panel-photo-caption">${tField(fam, 'zonas_imagen_caption')}</div></div></div>`,
  );
}

function fichaErrorTable(rows) {
  const body = rows.map(
    (r) =>
      html`<tr><td class="code-cell"><span class="lcd amber" data-ghost="88">${r.cod}</span></td><td class="title-cell">${tField(r, 'titulo')}</td><td class="crit-cell">${severityPill(r.criticidad)}</td><td class="svc-cell">${
        r.servicio === true ? html`<span class="svc-yes">${t('ficha.svc_yes')}</span>` : html`<span class="svc-no">—</span>`
      }</td></tr>`,
  );
  return fichaSection(
    t('ficha.codes_section'),
    html`<table class="code-table"><thead><tr><th class="code-cell">${t('ficha.th_code')}</th><th>${t('ficha.th_fault')}</th><th class="crit-cell">${t('ficha.th_severity')}</th><th class="svc-cell">${t('ficha.th_service')}</th></tr></thead><tbody>${body}</tbody></table>`,
  );
}

function fichaAlertTable(rows) {
  const body = rows.map(
    (r) =>
      html`<tr><td class="code-cell"><span class="lcd blink" data-ghost="88">${r.cod}</span>${blinkWord()}</td><td class="title-cell">${tField(r, 'titulo')}</td><td class="audible-cell">${tField(r, 'pitido') || '—'}</td><td class="crit-cell">${severityPill(r.criticidad)}</td></tr>`,
  );
  return fichaSection(
    t('ficha.alerts_section'),
    html`<table class="code-table"><thead><tr><th class="code-cell">${t('ficha.th_code')}</th><th>${t('ficha.th_warn')}</th><th>${t('ficha.th_audible')}</th><th class="crit-cell">${t('ficha.th_severity')}</th></tr></thead><tbody>${body}</tbody></table>`,
  );
}

function fichaFrontPanel(fam, kind) {
  if (fam.panel_imagen) return fichaPanelPhoto(fam, kind);
  if (kind === 'LCD-alpha') return mockLcdAlpha();
  if (kind === 'LCD-icons') return mockLcdIcons();
  if (kind === 'LEDs') return mockLedPanel(fam);
  return '';
}

function onPanelTabsClick(ev) {
  const tab = ev.target.closest('.panel-tab');
  if (!tab) return;
  const value = tab.getAttribute('data-panel-tab');
  const section = tab.closest('.ficha-section');
  if (!section) return;
  state.panelTab = value;
  section.querySelectorAll('.panel-tab').forEach((b) => markTab(b, b.getAttribute('data-panel-tab') === value));
  section.querySelectorAll('.panel-tab-pane').forEach((p) => p.classList.toggle('active', p.getAttribute('data-panel-pane') === value));
}

function fichaTables(fam, kind) {
  return [
    fichaFrontPanel(fam, kind),
    isNonEmptyList(fam.patrones_pitido) && beepSection(fam),
    kind === 'LEDs' && ledTableSection(fam),
    isNonEmptyList(fam.codigos_error) && fichaErrorTable(fam.codigos_error),
    isNonEmptyList(fam.codigos_alerta) && fichaAlertTable(fam.codigos_alerta),
    isNonEmptyList(fam.iconos_lcd) && lcdIconsSection(fam),
    isNonEmptyList(fam.indicaciones_lcd) && lcdIndicSection(fam),
    html`<div class="ficha-section ficha-print"><button type="button" class="btn btn-ghost" data-ficha-print>${tLabel('ficha.btn_print')}</button></div>`,
  ];
}

export function renderFicha() {
  const box = document.getElementById('ficha-content');
  if (!box) return;
  const model = state.model;
  if (!model) {
    setMarkup(box, '');
    return;
  }
  const fam = familyOf(model);
  if (!fam) {
    setMarkup(box, html`${fichaHero(model, fam)}${fichaSpecs(model)}${fichaNoTables(model)}`);
    return;
  }
  setMarkup(box, html`${fichaHero(model, fam)}${fichaSpecs(model)}${fichaTables(fam, panelKindOf(fam))}`);
  box.querySelectorAll('.panel-tabs').forEach((el) => el.addEventListener('click', onPanelTabsClick));
  const printBtn = box.querySelector('[data-ficha-print]');
  if (printBtn) printBtn.addEventListener('click', () => printPage());
}
