// Installer notes and quick guide tabs of the chosen model.
import { setMarkup } from './dom.js';
import { hasOwn, isNonEmptyList } from './fields.js';
import { t, tField, tFieldList } from './i18n.js';
import { familyOf, techRecordOf } from './kb.js';
import { html, trustedMarkup } from './markup.js';
import { renderMediaFromRef } from './result.js';
import { state } from './state.js';

// Line drawings of the note icons (24 x 24); the stroke comes from the styles.
const NOTA_ICONS = Object.freeze({
  power: '<path d="M12 3v9"/><path d="M5.6 7.6a8 8 0 1 0 12.8 0"/>',
  fan:
    '<circle cx="12" cy="12" r="2.2"/>' +
    '<path d="M12 9.8c0-3.5-1.4-6.8-4-6.8-1.7 0-3 1.5-3 3.5 0 2.6 3 4.4 7 3.3z"/>' +
    '<path d="M14.2 12c3.5 0 6.8-1.4 6.8-4 0-1.7-1.5-3-3.5-3-2.6 0-4.4 3-3.3 7z"/>' +
    '<path d="M12 14.2c0 3.5 1.4 6.8 4 6.8 1.7 0 3-1.5 3-3.5 0-2.6-3-4.4-7-3.3z"/>' +
    '<path d="M9.8 12C6.3 12 3 13.4 3 16c0 1.7 1.5 3 3.5 3 2.6 0 4.4-3 3.3-7z"/>',
  battery: '<rect x="3" y="7" width="16" height="10" rx="1.5"/><path d="M19 10.5h2v3h-2"/><path d="M7 10v4M11 10v4M15 10v4"/>',
});

function notaIconSvg(icono) {
  const shapes = hasOwn(NOTA_ICONS, icono) ? NOTA_ICONS[icono] : NOTA_ICONS.power;
  return html`<svg viewBox="0 0 24 24">${trustedMarkup(shapes)}</svg>`;
}

// Family names read "Familia X" / "Família X"; the scope label keeps only "X". English names put
// "Family" last, so they are left whole.
function familyScopeName(fam) {
  return tField(fam, 'nombre').replace(/^(familia|family|família)\s+/iu, '');
}

// Notes that apply to a model, from its technology, its family and itself, in that order. A note
// whose Spanish title and icon were already taken is skipped, so it keeps the higher level's scope.
function gatherNotas(model) {
  const out = [];
  if (!model) return out;
  const seen = new Set();
  const take = (list, scope) => {
    if (!Array.isArray(list)) return;
    for (const nota of list) {
      if (!nota || typeof nota !== 'object') continue;
      const id = (nota.titulo || '') + '::' + (nota.icono || '');
      if (seen.has(id)) continue;
      seen.add(id);
      out.push({ nota, scope });
    }
  };
  const tec = techRecordOf(model);
  if (tec) take(tec.notas_instalador, t('notas.scope.tec') + ' ' + tField(tec, 'nombre'));
  const fam = familyOf(model);
  if (fam) take(fam.notas_instalador, t('notas.scope.fam') + ' (' + familyScopeName(fam) + ')');
  take(model.notas_instalador, t('notas.scope.mod') + ' (' + model.ref + ')');
  return out;
}

function setTabButtonShown(btn, shown) {
  if (btn) btn.style.display = shown ? '' : 'none';
}

function renderNotaCard(g) {
  const nota = g.nota;
  const icono = nota.icono || 'power';
  return html`<div class="nota-card icon-${icono}"><div class="nota-icon">${notaIconSvg(nota.icono)}</div><div class="nota-body"><h3 class="nota-titulo">${tField(nota, 'titulo')}</h3><p class="nota-texto">${tField(nota, 'texto')}</p>${renderMediaFromRef(nota.imagen_ref)}<span class="nota-scope">${g.scope}</span></div></div>`;
}

// Whether the notes tab is offered is decided with the model, not with the (possibly deferred) text.
function updateNotasTab() {
  setTabButtonShown(document.getElementById('tab-btn-notas'), gatherNotas(state.model).length > 0);
}

export function renderNotasInstalador() {
  const box = document.getElementById('notas-content');
  const notas = gatherNotas(state.model);
  updateNotasTab();
  if (!box) return;
  if (!notas.length) {
    setMarkup(box, '');
    return;
  }
  setMarkup(
    box,
    html`<div class="notas-wrap"><p class="notas-intro">${t('notas.intro')}</p><div class="notas-list">${notas.map(renderNotaCard)}</div></div>`,
  );
}

// The guide comes whole from one record: the model's own guide, else its family's.
function guideSourceOf(model) {
  if (!model) return null;
  if (isNonEmptyList(model.guia_rapida)) return model;
  const fam = familyOf(model);
  return fam && isNonEmptyList(fam.guia_rapida) ? fam : null;
}

function guideIntroOf(src) {
  if (!(src.guia_intro || src.guia_intro_en || src.guia_intro_pt)) return t('guia.intro');
  return tField(src, 'guia_intro') || t('guia.intro');
}

// An item is a text, or a record with a text and a list of sub-items (each localised on its own).
function renderGuideItem(item) {
  if (item === null || typeof item !== 'object' || Array.isArray(item)) {
    return html`<li>${item === null || item === undefined ? '' : item}</li>`;
  }
  const sub = tFieldList(item, 'sub');
  return html`<li>${tField(item, 'texto')}${sub.length > 0 && html`<ul class="guia-step-subitems">${sub.map((s) => html`<li>${s}</li>`)}</ul>`}</li>`;
}

function renderGuideStep(step, i) {
  return html`<div class="guia-step"><div class="guia-step-num">${i + 1}</div><div class="guia-step-body"><h3 class="guia-step-title">${tField(step, 'titulo')}</h3><ul class="guia-step-items">${tFieldList(step, 'items').map(renderGuideItem)}</ul></div></div>`;
}

function updateGuiaTab() {
  setTabButtonShown(document.getElementById('tab-btn-guia'), guideSourceOf(state.model) !== null);
}

export function renderGuiaRapida() {
  const box = document.getElementById('guia-content');
  const btn = document.getElementById('tab-btn-guia');
  if (!box || !btn) return;
  const src = guideSourceOf(state.model);
  updateGuiaTab();
  if (!src) {
    setMarkup(box, '');
    return;
  }
  setMarkup(
    box,
    html`<div class="guia-wrap"><p class="guia-intro">${guideIntroOf(src)}</p><div class="guia-list">${src.guia_rapida.map(renderGuideStep)}</div></div>`,
  );
}
