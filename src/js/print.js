// Printing: a header line that says what was asked and when, every picture loaded before the
// print starts, a document title that names the model and the code (the file name the print
// dialog suggests), one print at a time, and a print of the result alone.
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

// "Model ref - query type value", in characters a file name can carry.
function printTitle() {
  const model = state.model;
  if (!model) return null;
  const q = queryTypeOf(state.queryType);
  const row = state.lastResult;
  const code = row ? (row.cod ? row.cod : tField(row, 'titulo')) : '';
  const asked = q && code ? ` - ${queryTypeLabel(q.type)} ${code}` : '';
  return (model.ref + asked).replace(/[\\/:*?"<>|]+/g, '-');
}

// The page's own title, kept while a print has the document's.
const printing = { open: false, prepared: false, title: null };

function endPrint() {
  printing.open = false;
  printing.prepared = false;
  document.body.classList.remove('print-result-only');
  if (printing.title !== null) document.title = printing.title;
  printing.title = null;
}

function preparePrint() {
  printing.prepared = true;
  setMarkup($('#print-header'), printHeaderMarkup());
  const title = printTitle();
  if (title) {
    if (printing.title === null) printing.title = document.title;
    document.title = title;
  }
  // Lazy pictures off screen are not fetched for the printout unless they are asked for now.
  $$('img[loading="lazy"]').forEach((img) => {
    img.loading = 'eager';
  });
}

// Both hold for a print started from the keyboard's shortcut too, so the title comes back whatever
// started it.
export function bindPrint() {
  window.addEventListener('beforeprint', preparePrint);
  window.addEventListener('afterprint', endPrint);
}

// What every print button does. An engine whose dialog does not block the page would otherwise
// open a second dialog for a second click; the first one's end lets the next print start.
export function printPage({ resultOnly = false } = {}) {
  if (printing.open) return;
  printing.open = true;
  // The class changes nothing on screen, only the printed page.
  document.body.classList.toggle('print-result-only', resultOnly);
  printing.prepared = false;
  try {
    window.print();
  } finally {
    // An engine that printed nothing, or printed without telling the page, frees the buttons now.
    if (!printing.prepared) endPrint();
  }
}
