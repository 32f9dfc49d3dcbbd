// Printing: a header line that says what was asked and when, every picture loaded before the
// print starts, and a print of the result alone.

function printDate() {
  const locale = NUMBER_LOCALES[currentLang()] || 'es-ES';
  return new Date().toLocaleString(locale, { dateStyle: 'long', timeStyle: 'short' });
}

// "Model ref · name — query type: value — printed on date", from state.
function printHeaderMarkup() {
  const model = state.model;
  const q = QUERY_TYPES.find((x) => x.type === state.queryType);
  const fam = familyOf(model);
  const row = q && fam ? findRow(fam[q.table], state.value) : null;
  const asked = q && state.value ? html` — ${t('print.asked')}: ${queryTypeLabel(q.type)} · ${row ? q.text(row) : state.value}` : '';
  return html`<strong>${model ? model.ref + ' · ' + tField(model, 'nombre') : ''}</strong>${asked} — ${t('print.header').replace('{date}', () => printDate())}`;
}

function preparePrint() {
  setMarkup($('#print-header'), printHeaderMarkup());
  // Lazy pictures off screen are not fetched for the printout unless they are asked for now.
  $$('img[loading="lazy"]').forEach((img) => {
    img.loading = 'eager';
  });
}

function printResultOnly() {
  // Removed when printing is over; the class changes nothing on screen, only the printed page.
  document.body.classList.add('print-result-only');
  window.addEventListener('afterprint', () => document.body.classList.remove('print-result-only'), { once: true });
  window.print();
}
