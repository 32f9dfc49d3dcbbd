// The whole-range search box as drawn: the pop-up with its options, the model chooser and the
// status line, all from `state.search`. The handlers are in search-box.js.
import { $, setMarkup } from './dom.js';
import { currentLang, t, tField, tLabel, tPlural } from './i18n.js';
import { DATA, familyName } from './kb.js';
import { html } from './markup.js';
import { QUERY_TYPES, queryTypeLabel } from './query-types.js';
import { QUERY_MAX, boundedQuery, buildSearchIndex, rankRows } from './search-index.js';
import { severityPill } from './severity.js';
import { state } from './state.js';

export const SEARCH_LIMIT = 50;
// A keystroke draws this many options at once, more than the pop-up shows, and the rest of the
// results after the frame is painted.
const SEARCH_FIRST = 12;

// What the search box keeps beside `state.search`: the index of the current language, the results
// of the query on screen (so that moving through them does not search again), the results whose
// options are in the list with how many of them are drawn, and whether the rest is scheduled.
const searchBox = {
  index: null,
  shown: { query: null, lang: null, model: null, found: [] },
  drawn: { found: null, count: 0 },
  restPending: false,
};

// Drops the index and the results drawn from it, for the next use to build them again.
export function forgetSearchIndex() {
  searchBox.index = null;
  searchBox.shown = { query: null, lang: null, model: null, found: [] };
}

// The index of the current language, built on first use (or while the page is idle).
export function searchIndex() {
  if (!searchBox.index || searchBox.index.lang !== currentLang()) searchBox.index = buildSearchIndex(DATA, currentLang(), QUERY_TYPES);
  return searchBox.index;
}

export function currentResults() {
  const s = state.search;
  const ref = state.model ? state.model.ref : null;
  if (searchBox.shown.query !== s.query || searchBox.shown.lang !== currentLang() || searchBox.shown.model !== ref) {
    const home = state.model ? state.model.familia_fallos : null;
    searchBox.shown = { query: s.query, lang: currentLang(), model: ref, found: rankRows(searchIndex(), s.query, home) };
  }
  return searchBox.shown.found;
}

function familyLine(entry) {
  const name = familyName(entry.famId) || entry.famId;
  const count = entry.familyRefs.length;
  return html`${name} · ${count} ${tPlural('count.model', count)}`;
}

// A model's option: its name where a row has its title, and no code, severity or "not defined" note.
function optionBody(hit) {
  const { entry } = hit;
  if (entry.type === 'model') {
    return html`<span class="search-line"><span class="search-kind">${t('search.kind_model')}</span><span class="search-title">${tField(entry.row, 'nombre')}</span></span><span class="search-fam">${familyLine(entry)}</span>`;
  }
  const code = entry.row.cod && html`<span class="lcd amber" data-ghost="88">${entry.row.cod}</span>`;
  const elsewhere =
    hit.elsewhere &&
    html`<span class="search-note">${t('search.not_for_model')} · ${t('search.defined_in')} ${familyName(entry.famId)}</span>`;
  return html`<span class="search-line"><span class="search-kind">${queryTypeLabel(entry.type)}</span>${code}<span class="search-title">${tField(entry.row, 'titulo')}</span>${severityPill(entry.row.criticidad)}</span><span class="search-fam">${familyLine(entry)}</span>${elsewhere}`;
}

function searchOption(hit, i, active, total) {
  return html`<li role="option" id="search-opt-${i}" class="search-opt${i === active ? ' active' : ''}" aria-selected="${i === active ? 'true' : 'false'}" aria-posinset="${i + 1}" aria-setsize="${total}" data-index="${i}">${optionBody(hit)}<span class="search-refs">${hit.entry.refs.join(', ')}</span></li>`;
}

function countText(shown, total) {
  const word = tPlural('search.count', total);
  return shown < total ? `${shown} ${t('filter.shown_of')} ${total} ${word}` : `${total} ${word}`;
}

// The family's models, and the family itself: its rows are the same for each of its models, so a
// technician who does not know which one is in front of them may open the row with the first,
// which the button names.
function renderChooser(hit) {
  const fam = familyName(hit.entry.famId) || hit.entry.famId;
  const refs = hit.entry.refs;
  const buttons = refs.map((ref) => html`<li><button type="button" class="search-model" data-ref="${ref}">${ref}</button></li>`);
  const any = t('search.any_model').replace('{ref}', () => refs[0]);
  setMarkup(
    $('#search-extra'),
    html`<p class="search-choose" id="search-choose">${t('search.choose_model').replace('{family}', () => fam)}</p><ul class="search-models" aria-labelledby="search-choose">${buttons}</ul><button type="button" class="search-any" data-ref="${refs[0]}">${any}</button><button type="button" class="search-back">${tLabel('search.back')}</button>`,
  );
}

// Draws options from..to-1 of the results shown: in place of the list's options, or after them.
function drawSearchOptions(shown, from, to, replace) {
  const active = state.search.active;
  const options = shown.slice(from, to).map((hit, k) => searchOption(hit, from + k, active, shown.length));
  const list = $('#search-list');
  if (replace) {
    setMarkup(list, options);
  } else {
    const holder = document.createElement('ul');
    setMarkup(holder, options);
    list.append(...holder.children);
  }
  searchBox.drawn.count = to;
}

// The options not drawn yet, once the frame with the first ones is painted: those of the results
// in the list by then, if the pop-up is still open.
function scheduleSearchRest() {
  if (searchBox.restPending) return;
  searchBox.restPending = true;
  requestAnimationFrame(() =>
    setTimeout(() => {
      searchBox.restPending = false;
      if (!state.search.open || searchBox.drawn.found === null) return;
      const shown = searchBox.drawn.found.slice(0, SEARCH_LIMIT);
      if (searchBox.drawn.count < shown.length) drawSearchOptions(shown, searchBox.drawn.count, shown.length, false);
    }),
  );
}

// Moving through the same results marks the active option in place; new results are drawn anew,
// the first ones at once (and up to the active one), the rest after the frame.
function renderSearchOptions(found) {
  const shown = found.slice(0, SEARCH_LIMIT);
  const active = state.search.active;
  const wanted = Math.min(shown.length, Math.max(SEARCH_FIRST, active + 1));
  if (searchBox.drawn.found !== found) {
    searchBox.drawn = { found, count: 0 };
    drawSearchOptions(shown, 0, wanted, true);
    // New results are read from their top, wherever the last ones were scrolled to.
    $('#search-list').scrollTop = 0;
  } else {
    for (const option of $('#search-list').children) {
      const on = Number(option.getAttribute('data-index')) === active;
      option.classList.toggle('active', on);
      option.setAttribute('aria-selected', on ? 'true' : 'false');
    }
    if (searchBox.drawn.count < wanted) drawSearchOptions(shown, searchBox.drawn.count, wanted, false);
  }
  if (searchBox.drawn.count < shown.length) scheduleSearchRest();
  return shown;
}

// The pop-up ends inside the window, above its bottom edge and before its right one, so that moving
// through the options never scrolls the page and the box out of sight, at any text size. Its
// rectangle is in the window's pixels in one engine and in the zoomed page's in the other: its
// drawn height over its own height says which.
function fitSearchPop(pop) {
  const zoom = Number(getComputedStyle(document.body).zoom) || 1;
  const box = pop.getBoundingClientRect();
  const scale = pop.offsetHeight > 0 ? box.height / pop.offsetHeight : zoom;
  const room = (windowSide, from, least) => Math.max(least, Math.floor(windowSide / zoom - from / scale - 12)) + 'px';
  pop.style.setProperty('--pop-room', room(window.innerHeight, box.top, 150));
  pop.style.setProperty('--pop-room-x', room(window.innerWidth, box.left, 240));
}

// The active option scrolled wholly into the list. At a text size that zooms the page, the
// engine snaps the scroll position to whole device pixels and can leave the option's last pixel
// under the edge; the rest is scrolled by hand, in the pop-up's own pixels.
function showWholeOption(list, option) {
  option.scrollIntoView({ block: 'nearest' });
  const box = list.getBoundingClientRect();
  const opt = option.getBoundingClientRect();
  const scale = list.clientHeight > 0 ? box.height / list.offsetHeight : 1;
  if (opt.bottom > box.bottom) list.scrollTop += Math.ceil((opt.bottom - box.bottom) / scale);
  else if (opt.top < box.top) list.scrollTop -= Math.ceil((box.top - opt.top) / scale);
}

export function renderSearch() {
  const s = state.search;
  const input = $('#search-input');
  const list = $('#search-list');
  const pop = $('#search-pop');
  const open = s.open && s.query.trim() !== '';
  const opening = open && pop.hidden;
  pop.hidden = !open;
  input.setAttribute('aria-expanded', open && s.choosing === null ? 'true' : 'false');
  input.removeAttribute('aria-activedescendant');
  if (!open) return;
  if (opening) fitSearchPop(pop);
  const found = currentResults();
  if (s.choosing !== null && found[s.choosing]) {
    setMarkup(list, '');
    searchBox.drawn = { found: null, count: 0 };
    $('#search-status').textContent = '';
    renderChooser(found[s.choosing]);
    return;
  }
  const shown = renderSearchOptions(found);
  const query = boundedQuery(s.query).trim();
  const cut = s.query.length > QUERY_MAX ? t('search.query_cut').replace('{n}', () => String(QUERY_MAX)) : '';
  setMarkup(
    $('#search-extra'),
    html`${cut && html`<p class="search-hint">${cut}</p>`}${
      found.length === 0 &&
      html`<p class="search-none">${t('search.none')} «${query}»</p><p class="search-hint">${t('search.none_hint')}</p>`
    }`,
  );
  const count = found.length ? countText(shown.length, found.length) : `${t('search.none')} «${query}»`;
  // The active option is the one Enter opens: the first, until the arrows move to another.
  const enter = shown[s.active] ? t('search.enter_opens') : '';
  $('#search-status').textContent = [count, enter, cut].filter(Boolean).join('. ');
  if (s.active >= 0 && shown[s.active]) {
    input.setAttribute('aria-activedescendant', 'search-opt-' + s.active);
    showWholeOption(list, $('#search-opt-' + s.active));
  }
}
