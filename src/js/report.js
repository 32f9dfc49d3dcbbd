// A diagnosis as plain text for a service ticket or an e-mail, and the printed header. The page's
// own clipboard is used: the private origin is a secure context in both engines, so no host
// command (and no permission of window `main`) is needed for a write the user asked for.
import { $, setMarkup } from './dom.js';
import { formatTicketDate, t, tField, tFieldList, tLabel } from './i18n.js';
import { familyOf } from './kb.js';
import { ledDifferencesLine } from './ledpicker.js';
import { html } from './markup.js';
import { queryTypeLabel } from './query-types.js';
import { needsService, severityLines } from './severity.js';
import { state } from './state.js';

function numbered(list) {
  return list.map((item, i) => `${i + 1}. ${item}`);
}

function reportBlock(headKey, lines) {
  return lines.length ? ['', t(headKey) + ':', ...lines] : [];
}

// The report of one diagnosis in the current language, line by line as on the result panel.
function diagnosisReport(row, model, type, key, date) {
  const svc = needsService(row);
  const [severity, service] = severityLines(row);
  const advice = svc ? t('res.svc_text').replace('REF', () => model.ref) : t('res.svc_no');
  const desc = tField(row, 'desc');
  return [
    t('report.title'),
    `${t('res.modelo')}: ${model.ref} — ${tField(model, 'nombre')}`,
    `${t('report.query')}: ${queryTypeLabel(type)} · ${key}`,
    '',
    tField(row, 'titulo'),
    ...[ledDifferencesLine(type, familyOf(model), row)].filter(Boolean),
    severity,
    service + (svc ? ' — ' + advice : ''),
    ...reportBlock('res.description', desc ? [desc] : []),
    ...reportBlock('res.causes_likely', numbered(tFieldList(row, 'causas'))),
    ...reportBlock('res.solutions', numbered(tFieldList(row, 'soluciones'))),
    '',
    `${t('report.date')}: ${formatTicketDate(date)}`,
  ].join('\n');
}

// Markup of the copy action, placed in the result's action row: the live region exists before it
// is filled, which screen readers need to announce the confirmation.
export function copyControls() {
  return html`<button type="button" class="btn btn-ghost" id="btn-copy">${tLabel('report.copy')}</button><p class="copy-status" id="copy-status" role="status" aria-live="polite"></p><div id="copy-fallback"></div>`;
}

function showCopyFallback(text) {
  $('#copy-status').textContent = t('report.copy_failed');
  const box = $('#copy-fallback');
  setMarkup(box, html`<textarea class="copy-text" readonly rows="12" aria-label="${t('report.copy')}">${text}</textarea>`);
  const area = box.querySelector('textarea');
  area.focus();
  area.select();
}

export async function copyReport() {
  if (!state.lastResult || !state.model) return;
  const text = diagnosisReport(state.lastResult, state.model, state.queryType, state.value, new Date());
  setMarkup($('#copy-fallback'), '');
  $('#copy-status').textContent = '';
  try {
    await navigator.clipboard.writeText(text);
    $('#copy-status').textContent = t('report.copied');
  } catch {
    showCopyFallback(text);
  }
}
