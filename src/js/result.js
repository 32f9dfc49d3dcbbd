// Diagnosis result: result panel, no-match panel and their figures.
import { beepPlayButtonOf } from './beeps.js';
import { $, redrawTexts, scrollMotion, setMarkup } from './dom.js';
import { hasOwn, isPresent } from './fields.js';
import { t, tField, tFieldList, tLabel } from './i18n.js';
import { familyOf, mediaByRef } from './kb.js';
import { html, pictureTag } from './markup.js';
import { blinkWord, familyLedList, ledClass, ledColourName, ledCssColour, ledEstadoDe, ledLabel, ledStateText } from './mockups.js';
import { ledDifferencesLine } from './ledpicker.js';
import { printPage } from './print.js';
import { copyControls, copyReport } from './report.js';
import { needsService, severityLines, sevOf } from './severity.js';
import { state } from './state.js';
import { focusOpenStep, resetDiagnosis } from './workspace.js';

export function renderMediaFromRef(key) {
  const img = mediaByRef(key);
  if (!img) return '';
  return html`<figure class="nota-media">${pictureTag(img.src, img.caption)}${img.caption && html`<figcaption>${img.caption}</figcaption>`}</figure>`;
}

// The row's own figure; else, for code NC, the battery-connection steps when the chosen
// model's own installer notes say its batteries ship disconnected.
function resolveResultMedia(row) {
  if (isPresent(row.imagen_ref)) return renderMediaFromRef(row.imagen_ref);
  const notes = state.model && state.model.notas_instalador;
  if (
    row.cod === 'NC' &&
    Array.isArray(notes) &&
    notes.some((n) => n && n.imagen_ref === 'battery_connect_steps' && n.icono === 'battery')
  ) {
    return renderMediaFromRef('battery_connect_steps');
  }
  return '';
}

function resBlock(headKey, inner) {
  return html`<div class="res-block"><div class="res-block-head">${t(headKey)}</div>${inner}</div>`;
}

function listItems(list) {
  return list.map((x) => html`<li>${x}</li>`);
}

function ledStrip(row) {
  const fam = familyOf(state.model);
  const dots = familyLedList(fam).map(
    (c) =>
      html`<span class="led-labeled"><span class="led-dot ${ledClass(ledEstadoDe(row, c), ledCssColour(c))}" title="LED ${ledColourName(c)}: ${ledStateText(ledEstadoDe(row, c))}"></span>${ledLabel(c)}<span class="sr-only">: ${ledStateText(ledEstadoDe(row, c))}</span></span>`,
  );
  const alarm = isPresent(row.alarma) && html`<span class="res-led-alarm">♪ ${tField(row, 'alarma')}</span>`;
  // A pattern opened as the nearest to what was set says where the unit's panel differs from it.
  const differs = ledDifferencesLine(state.queryType, fam, row);
  const note = differs && html`<p class="res-led-differs">${differs}</p>`;
  return html`<div class="res-leds"><span class="res-leds-cap">${t('res.front_panel')}</span>${dots}${alarm}</div>${note}`;
}

function resultHero(row, sev) {
  const code =
    isPresent(row.cod) &&
    html`<span class="res-code-label">${t('res.code_on_screen')}</span> <span class="lcd blink amber" data-ghost="88">${row.cod}</span>${blinkWord()}`;
  const meaning = isPresent(row.significado) && html`<span class="res-meaning">${tField(row, 'significado')}</span>`;
  const icons =
    Array.isArray(row.iconos) &&
    row.iconos.length > 0 &&
    html`<div class="icon-chip-row">${row.iconos.map((i) => html`<span class="icon-chip blink"><span class="sym">${i}</span></span>`)}</div>`;
  const leds = ['led_verde', 'led_amarillo', 'led_rojo'].some((f) => hasOwn(row, f)) && ledStrip(row);
  return html`<div class="result-hero ${sev.hero}"><span class="sev-badge"><span class="dot"></span>${sev.label}</span><h2 class="result-title" id="result-title">${tField(row, 'titulo')}</h2><p class="result-ref" id="result-code">${code}${meaning}${beepPlayButtonOf(row)}</p>${icons}${leds}</div>`;
}

function resultBody(row, sev, svc) {
  const ref = state.model ? state.model.ref : '';
  const causes = tFieldList(row, 'causas');
  const steps = tFieldList(row, 'soluciones');
  // A function replacement, so that "$&" and the like in a reference are taken literally.
  const svcText = t('res.svc_text').replace('REF', () => ref);
  return [
    html`<div class="res-meta"><div class="res-meta-item"><div class="k">${t('res.modelo')}</div><div class="v">${ref}</div></div><div class="res-meta-item"><div class="k">${t('res.criticidad')}</div><div class="v" style="color:var(${sev.colour})">${sev.label}</div></div><div class="res-meta-item"><div class="k">${t('res.svc_required')}</div><div class="v">${t(svc ? 'res.svc_yes' : 'res.svc_no')}</div></div></div>`,
    row.criticidad === 'CRITICO' &&
      html`<div class="alert-box crit"><div class="alert-box-icon">⛔</div><div><strong>${t('res.crit_title')}</strong><p>${t('res.crit_text')}</p></div></div>`,
    resBlock('res.description', html`<p>${tField(row, 'desc')}</p>`),
    isPresent(row.pitido) && resBlock('res.audible_alarm', html`<p>${tField(row, 'pitido')}</p>`),
    causes.length > 0 && resBlock('res.causes_likely', html`<ul>${listItems(causes)}</ul>`),
    steps.length > 0 && resBlock('res.solutions', html`<ol>${listItems(steps)}</ol>`),
    resolveResultMedia(row),
    isPresent(row.nota) &&
      html`<div class="alert-box info"><div class="alert-box-icon">ℹ</div><div><strong>${t('res.note')}</strong><p>${tField(row, 'nota')}</p></div></div>`,
    svc &&
      html`<div class="service-banner"><div class="icon">🛠</div><div><strong>${t('res.svc_required_h')}</strong><p>${svcText}</p></div></div>`,
    html`<div class="actions-row"><button type="button" class="btn btn-ghost">${tLabel('res.btn_print')}</button><button type="button" class="btn btn-ghost" id="btn-print-result">${tLabel('res.btn_print_result')}</button>${copyControls()}<button type="button" class="btn btn-primary" id="btn-new">${tLabel('res.btn_new')}</button></div>`,
  ];
}

// Draws the result; bringing it into view is the diagnosis's own step (a language switch redraws
// it and leaves the reader where they are). `inPlace`, for the language switch, which renews the
// names it holds: the elements drawn stay when the new ones are the same, and only words change.
export function renderResult(row, inPlace = false) {
  const sev = sevOf(row.criticidad);
  const section = $('#result-section');
  const svc = needsService(row);
  const summary = severityLines(row).join('. ') + '.';
  const markup = html`<article class="panel result" id="result-article" tabindex="-1" aria-labelledby="result-title" aria-describedby="result-summary"><p class="sr-only" id="result-summary" hidden>${summary}</p>${resultHero(row, sev)}<div class="result-body">${resultBody(row, sev, svc)}</div></article>`;
  // Elements kept keep their listeners; drawn anew, they are given theirs below.
  const draw = inPlace ? redrawTexts : setMarkup;
  if (draw(section, markup)) return;
  section.querySelector('.actions-row .btn-ghost').addEventListener('click', () => printPage());
  $('#btn-print-result').addEventListener('click', () => printPage({ resultOnly: true }));
  $('#btn-copy').addEventListener('click', copyReport);
  $('#btn-new').addEventListener('click', () => {
    resetDiagnosis();
    $('#step-select').scrollIntoView({ behavior: scrollMotion(), block: 'start' });
    focusOpenStep();
  });
}

export function renderNoMatch() {
  const section = $('#result-section');
  setMarkup(
    section,
    html`<article class="panel result" id="result-article" tabindex="-1" aria-labelledby="result-title" aria-describedby="result-no-match"><div class="result-hero info"><span class="sev-badge"><span class="dot"></span>${t('res.no_match.badge')}</span><h2 class="result-title" id="result-title">${t('res.no_match.title')}</h2></div><div class="result-body"><p class="res-no-match" id="result-no-match">${t('res.no_match.body')}</p><div class="service-banner"><div class="icon" aria-hidden="true">☎</div><div><strong>${t('res.no_match.svc_h')}</strong><p>${t('res.no_match.svc_p')}</p></div></div></div></article>`,
  );
}
