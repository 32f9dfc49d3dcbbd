// A diagnosis as plain text for a service ticket or an e-mail, and the printed header. The page's
// own clipboard is used: the private origin is a secure context in both engines, so no host
// command (and no permission of window `main`) is needed for a write the user asked for.

// Day, month and year in each language's order, then a 24-hour time. Long styles are avoided: their
// wording ("a las", "at", a comma) changes with the engine's locale data, and a ticket should read
// the same from either engine.
const DATE_LOCALES = { es: 'es-ES', en: 'en-GB', pt: 'pt-PT' };
const DATE_FORMATS = {};

function dateFormatsOf(locale) {
  return (
    DATE_FORMATS[locale] ||
    (DATE_FORMATS[locale] = {
      day: new Intl.DateTimeFormat(locale, { day: '2-digit', month: '2-digit', year: 'numeric' }),
      time: new Intl.DateTimeFormat(locale, { hour: '2-digit', minute: '2-digit', hourCycle: 'h23' }),
    })
  );
}

function formatDate(date) {
  const f = dateFormatsOf(DATE_LOCALES[currentLang()] || 'es-ES');
  return f.day.format(date) + ' ' + f.time.format(date);
}

function numbered(list) {
  return list.map((item, i) => `${i + 1}. ${item}`);
}

function reportBlock(headKey, lines) {
  return lines.length ? ['', t(headKey) + ':', ...lines] : [];
}

// The report of one diagnosis in the current language, line by line as on the result panel.
function diagnosisReport(row, model, type, key, date) {
  const svc = needsService(row);
  const advice = svc ? t('res.svc_text').replace('REF', () => model.ref) : t('res.svc_no');
  const desc = tField(row, 'desc');
  return [
    t('report.title'),
    `${t('res.modelo')}: ${model.ref} — ${tField(model, 'nombre')}`,
    `${t('report.query')}: ${queryTypeLabel(type)} · ${key}`,
    '',
    tField(row, 'titulo'),
    `${t('res.criticidad')}: ${sevOf(row.criticidad).label}`,
    `${t('res.svc_required')}: ${t(svc ? 'res.svc_yes' : 'res.svc_no')}${svc ? ' — ' + advice : ''}`,
    ...reportBlock('res.description', desc ? [desc] : []),
    ...reportBlock('res.causes_likely', numbered(tFieldList(row, 'causas'))),
    ...reportBlock('res.solutions', numbered(tFieldList(row, 'soluciones'))),
    '',
    `${t('report.date')}: ${formatDate(date)}`,
  ].join('\n');
}

// Markup of the copy action, placed in the result's action row: the live region exists before it
// is filled, which screen readers need to announce the confirmation.
function copyControls() {
  return html`<button type="button" class="btn btn-ghost" id="btn-copy">${t('report.copy')}</button><p class="copy-status" id="copy-status" role="status" aria-live="polite"></p><div id="copy-fallback"></div>`;
}

function showCopyFallback(text) {
  $('#copy-status').textContent = t('report.copy_failed');
  const box = $('#copy-fallback');
  setMarkup(box, html`<textarea class="copy-text" readonly rows="12" aria-label="${t('report.copy')}">${text}</textarea>`);
  const area = box.querySelector('textarea');
  area.focus();
  area.select();
}

async function copyReport() {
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
