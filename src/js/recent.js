// Recent diagnoses: the last few kept in local storage beside the language, so that a technician
// can go back to a case after a call or a restart. Only model, query type, key and time are kept;
// every text is looked up again in the current language when the list is drawn.
import { $, redrawTexts, setMarkup } from './dom.js';
import { findRow, isPresent } from './fields.js';
import { formatShortTime, t, tField } from './i18n.js';
import { familyOf, modelByRef } from './kb.js';
import { html } from './markup.js';
import { QUERY_TABLE } from './query-types.js';
import { RECENT_MAX, parseRecentList } from './recent-list.js';
import { readStored, writeStored } from './storage.js';

const RECENT_STORAGE_KEY = 'orvane-sai-recent';
// Anything unreadable or malformed is no history: the list must never break the page.
export function readRecent() {
  return parseRecentList(readStored(RECENT_STORAGE_KEY), QUERY_TABLE);
}

function writeRecent(list) {
  writeStored(RECENT_STORAGE_KEY, list.length ? JSON.stringify(list) : null);
}

// The row a stored entry names, or null when the knowledge base no longer has it.
function recentRow(entry) {
  const fam = familyOf(modelByRef(entry.ref));
  return fam ? findRow(fam[QUERY_TABLE[entry.type]], entry.key) : null;
}

export function rememberDiagnosis(ref, type, key) {
  const same = (e) => e.ref === ref && e.type === type && e.key === key;
  const list = [{ ref, type, key, at: Date.now() }, ...readRecent().filter((e) => !same(e))];
  writeRecent(list.slice(0, RECENT_MAX));
  renderRecent();
}

export function clearRecent() {
  writeRecent([]);
  renderRecent();
}

function recentItem(entry, index) {
  const row = recentRow(entry);
  if (!row) return '';
  const code = isPresent(row.cod) && html`<span class="lcd amber" data-ghost="88">${row.cod}</span> `;
  return html`<li><button type="button" class="recent-open" data-recent="${index}">${code}<span class="recent-name">${tField(row, 'titulo')}</span><span class="recent-meta">${entry.ref} · <time datetime="${new Date(entry.at).toISOString()}">${formatShortTime(new Date(entry.at))}</time></span></button></li>`;
}

// The way there from the top of the page: on a narrow window the list ends below everything else.
function renderRecentJump(count, draw) {
  const jump = $('#recent-jump');
  if (!jump) return;
  jump.hidden = count === 0;
  draw(jump, html`<span aria-hidden="true">↓ </span>${t('recent.jump').replace('{n}', () => String(count))}`);
}

// `inPlace`: the list keeps its elements when only its words change.
export function renderRecent(inPlace = false) {
  const box = $('#recent-root');
  if (!box) return;
  const draw = inPlace ? redrawTexts : setMarkup;
  const items = readRecent().map(recentItem).filter(Boolean);
  box.hidden = items.length === 0;
  renderRecentJump(items.length, draw);
  draw(
    box,
    items.length > 0 &&
      html`<div class="recent-head"><h2 class="recent-title" id="recent-title" tabindex="-1">${t('recent.title')}</h2><button type="button" class="recent-clear">${t('recent.clear')}</button></div><ol class="recent-list" aria-labelledby="recent-title">${items}</ol>`,
  );
}
