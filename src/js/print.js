// Printing: a header line that says what was asked and when, every picture loaded before the
// print starts, and a print of the result alone.
import { $, $$, setMarkup } from './dom.js';
import { findRow } from './fields.js';
import { formatLongDate, t, tField } from './i18n.js';
import { familyOf } from './kb.js';
import { html } from './markup.js';
import { queryTypeLabel, queryTypeOf } from './query-types.js';
import { state } from './state.js';

// "Model ref · name — query type: value — printed on date", from state.
function printHeaderMarkup() {
  const model = state.model;
  const q = queryTypeOf(state.queryType);
  const fam = familyOf(model);
  const row = q && fam ? findRow(fam[q.table], state.value) : null;
  const asked = q && state.value ? html` — ${t('print.asked')}: ${queryTypeLabel(q.type)} · ${row ? q.text(row) : state.value}` : '';
  return html`<strong>${model ? model.ref + ' · ' + tField(model, 'nombre') : ''}</strong>${asked} — ${t('print.header').replace('{date}', () => formatLongDate(new Date()))}`;
}

export function preparePrint() {
  setMarkup($('#print-header'), printHeaderMarkup());
  // Lazy pictures off screen are not fetched for the printout unless they are asked for now.
  $$('img[loading="lazy"]').forEach((img) => {
    img.loading = 'eager';
  });
}

export function printResultOnly() {
  // Removed when printing is over; the class changes nothing on screen, only the printed page.
  document.body.classList.add('print-result-only');
  window.addEventListener('afterprint', () => document.body.classList.remove('print-result-only'), { once: true });
  window.print();
}
