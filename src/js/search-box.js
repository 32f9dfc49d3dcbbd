// The whole-range search box's handlers: typing, moving through the results, choosing one (a
// model, or a row and its model when the family has several), the keys that reach the box, and the
// recent list's buttons, which open a diagnosis the same way.
import { $ } from './dom.js';
import { onFamilies } from './kb.js';
import { openDiagnosis, openModel } from './flow.js';
import { clearRecent, readRecent } from './recent.js';
import { SEARCH_LIMIT, currentResults, forgetSearchIndex, renderSearch, searchIndex } from './search-view.js';
import { state } from './state.js';

function setSearch(changes) {
  Object.assign(state.search, changes);
  renderSearch();
}

// Back in the box the list shows again with an option active, the first one if none was.
function focusSearch() {
  const input = $('#search-input');
  input.focus();
  input.select();
  setSearch({ open: true, active: Math.max(state.search.active, 0), choosing: null });
}

// A model found is chosen as from the model list. For a row, the model is taken as it is when the
// choice is clear: the chosen one belongs to the family, or the family has one model. Otherwise
// the family's models are offered.
function chooseResult(index) {
  const hit = currentResults()[index];
  if (!hit) return;
  if (hit.entry.type === 'model') {
    setSearch({ open: false, active: -1, choosing: null });
    openModel(hit.entry.key);
    return;
  }
  const refs = hit.entry.refs;
  const ref = state.model && refs.includes(state.model.ref) ? state.model.ref : refs.length === 1 ? refs[0] : null;
  if (ref === null) {
    setSearch({ choosing: index });
    $('#search-extra .search-model').focus();
    return;
  }
  setSearch({ open: false, active: -1, choosing: null });
  openDiagnosis(ref, hit.entry.type, hit.entry.key);
}

// The chooser's buttons go away with it: the focus returns to the box, which stays closed.
function chooseModelFor(ref) {
  const hit = currentResults()[state.search.choosing];
  setSearch({ open: false, active: -1, choosing: null });
  $('#search-input').focus();
  if (hit) openDiagnosis(ref, hit.entry.type, hit.entry.key);
}

function moveActive(step) {
  const n = Math.min(currentResults().length, SEARCH_LIMIT);
  if (n === 0) return;
  const from = state.search.active;
  const active = from < 0 ? (step > 0 ? 0 : n - 1) : (from + step + n) % n;
  setSearch({ open: true, active, choosing: null });
}

function onSearchKey(ev) {
  const s = state.search;
  if (ev.key === 'ArrowDown' || ev.key === 'ArrowUp') {
    ev.preventDefault();
    moveActive(ev.key === 'ArrowDown' ? 1 : -1);
  } else if (ev.key === 'Enter') {
    ev.preventDefault();
    if (s.open && s.active >= 0) chooseResult(s.active);
  } else if (ev.key === 'Escape') {
    ev.preventDefault();
    // A first Escape closes the list, a second one empties the box.
    if (!s.open) ev.target.value = '';
    setSearch({ query: s.open ? s.query : '', open: false, active: -1, choosing: null });
  }
}

// The first result is active as soon as there is one, so that Enter opens it without an arrow key.
function onSearchInput(ev) {
  setSearch({ query: ev.target.value, open: true, active: 0, choosing: null });
}

function onSearchPopClick(ev) {
  const option = ev.target.closest('.search-opt');
  const model = ev.target.closest('.search-model, .search-any');
  if (option) chooseResult(Number(option.getAttribute('data-index')));
  else if (model) chooseModelFor(model.getAttribute('data-ref'));
  else if (ev.target.closest('.search-back')) focusSearch();
}

function onChooserKey(ev) {
  if (ev.key !== 'Escape') return;
  ev.preventDefault();
  focusSearch();
}

// Inputs that take no typed text: "/" on them is no character, so it may open the search.
const NOT_TYPED = new Set(['button', 'checkbox', 'color', 'file', 'image', 'radio', 'range', 'reset', 'submit']);

function isTypedInto(el) {
  if (!(el instanceof Element)) return false;
  if (el instanceof HTMLInputElement) return !NOT_TYPED.has(el.type);
  return el.closest('textarea, [contenteditable]:not([contenteditable="false"])') !== null;
}

// "/" is typed into text fields (the search box too), so it opens the search only from elsewhere,
// a closed list included, whose type-ahead it would only start; Ctrl+K works everywhere.
function onGlobalKey(ev) {
  const typing = isTypedInto(ev.target);
  const ctrlK = (ev.ctrlKey || ev.metaKey) && !ev.altKey && ev.key.toLowerCase() === 'k';
  const slash = ev.key === '/' && !typing && !ev.ctrlKey && !ev.altKey && !ev.metaKey;
  if (!ctrlK && !slash) return;
  ev.preventDefault();
  focusSearch();
}

function onSearchFocusOut(ev) {
  if (!$('#search').contains(ev.relatedTarget)) setSearch({ open: false, active: -1, choosing: null });
}

function onRecentClick(ev) {
  const open = ev.target.closest('.recent-open');
  if (ev.target.closest('.recent-clear')) clearRecent();
  if (!open) return;
  const entry = readRecent()[Number(open.getAttribute('data-recent'))];
  if (entry) openDiagnosis(entry.ref, entry.type, entry.key);
}

// The link at the top of the page takes the focus to the list's heading, without a history entry.
function onRecentJump(ev) {
  const heading = $('#recent-title');
  if (!heading) return;
  ev.preventDefault();
  heading.focus();
}

export function bindSearch() {
  const input = $('#search-input');
  input.addEventListener('input', onSearchInput);
  input.addEventListener('keydown', onSearchKey);
  $('#search').addEventListener('focusout', onSearchFocusOut);
  // The input keeps the focus while an option is clicked, as the combobox pattern expects.
  $('#search-list').addEventListener('mousedown', (ev) => ev.preventDefault());
  $('#search-pop').addEventListener('click', onSearchPopClick);
  $('#search-extra').addEventListener('keydown', onChooserKey);
  document.addEventListener('keydown', onGlobalKey);
  $('#recent-root').addEventListener('click', onRecentClick);
  $('#recent-jump').addEventListener('click', onRecentJump);
  // The index is built while the page is idle once the fault families are there, or on first use
  // where the engine has no idle callback; one built before they came is built again.
  onFamilies(() => {
    forgetSearchIndex();
    if (state.search.open) renderSearch();
    if (typeof window.requestIdleCallback === 'function') window.requestIdleCallback(searchIndex, { timeout: 5000 });
  });
}
