// One search box for the whole range: every diagnosable row of every family, found by what the
// technician sees or hears (a code, a light or beep pattern, words of a symptom) before the model
// is known, and opened as if steps 1 to 3 had been followed.
const SEARCH_LIMIT = 50;
// A keystroke draws this many options at once, more than the pop-up shows, and the rest of the
// results after the frame is painted.
const SEARCH_FIRST = 12;
// Shorter words are too often other words with one letter changed to forgive a typo in them.
const SEARCH_TYPO_MIN = 5;

// Lower case without accents, so that "bateria" finds "batería" and "BATERÍA" alike. The texts
// are Latin script, whose accents decompose into the combining marks U+0300 to U+036F; a plain
// range is several times faster than a Unicode property class here.
function foldText(text) {
  const lower = String(text).toLowerCase();
  return /[^ -~]/.test(lower) ? lower.normalize('NFD').replace(/[\u0300-\u036f]/g, '') : lower;
}

function wordsOf(text) {
  return foldText(text)
    .split(/[^a-z0-9]+/)
    .filter(Boolean);
}

// Families in catalogue order (the order the model list reaches them) with the refs of their
// models; a family that no model uses cannot be diagnosed and is left out.
function catalogueFamilies() {
  const families = new Map();
  for (const m of DATA.modelos || []) {
    if (!m.familia_fallos || !hasOwn(DATA.familias_fallos, m.familia_fallos)) continue;
    if (!families.has(m.familia_fallos)) families.set(m.familia_fallos, []);
    families.get(m.familia_fallos).push(m.ref);
  }
  return families;
}

function addPostings(vocab, words, id, field) {
  for (const word of new Set(words)) {
    if (!vocab.has(word)) vocab.set(word, { title: [], any: [] });
    const posting = vocab.get(word);
    if (field === 'title') posting.title.push(id);
    if (posting.any[posting.any.length - 1] !== id) posting.any.push(id);
  }
}

// Every diagnosable row in the current language, and for each word the rows that hold it in their
// title (with the code) or anywhere. Rows are numbered in catalogue order, which breaks ties.
function buildSearchIndex() {
  const rows = [];
  const vocab = new Map();
  for (const [famId, refs] of catalogueFamilies()) {
    const fam = DATA.familias_fallos[famId];
    for (const q of QUERY_TYPES) {
      const table = Array.isArray(fam[q.table]) ? fam[q.table] : [];
      table.forEach((row, i) => {
        const id = rows.length;
        const code = isPresent(row.cod) ? String(row.cod) : '';
        rows.push({ id, famId, refs, type: q.type, key: rowKey(row, i), row, code: foldText(code) });
        addPostings(vocab, wordsOf(code + ' ' + tField(row, 'titulo')), id, 'title');
        const other = [tField(row, 'significado'), tField(row, 'desc'), ...tFieldList(row, 'causas')].join(' ');
        addPostings(vocab, wordsOf(other), id, 'other');
      });
    }
  }
  return { lang: currentLang(), rows, vocab };
}

let searchIndexCache = null;

function searchIndex() {
  if (!searchIndexCache || searchIndexCache.lang !== currentLang()) searchIndexCache = buildSearchIndex();
  return searchIndexCache;
}

// One substitution, insertion, deletion or swap of neighbours turns a into b.
function withinOneEdit(a, b) {
  if (a === b) return true;
  if (a.length === b.length) {
    let i = 0;
    while (a[i] === b[i]) i += 1;
    if (a.slice(i + 1) === b.slice(i + 1)) return true;
    return a[i] === b[i + 1] && a[i + 1] === b[i] && a.slice(i + 2) === b.slice(i + 2);
  }
  const [short, long] = a.length < b.length ? [a, b] : [b, a];
  if (long.length - short.length !== 1) return false;
  let i = 0;
  while (i < short.length && short[i] === long[i]) i += 1;
  return short.slice(i) === long.slice(i + 1);
}

// A query word finds the words it begins (typing is still going on) and, from five letters, the
// words it begins with one typo.
function wordMatches(q, word) {
  if (word.startsWith(q)) return true;
  if (q.length < SEARCH_TYPO_MIN) return false;
  for (let n = q.length - 1; n <= q.length + 1 && n <= word.length; n += 1) {
    if (withinOneEdit(q, word.slice(0, n))) return true;
  }
  return false;
}

function postingsOf(index, q) {
  const title = new Set();
  const any = new Set();
  index.vocab.forEach((posting, word) => {
    if (!wordMatches(q, word)) return;
    posting.title.forEach((id) => title.add(id));
    posting.any.forEach((id) => any.add(id));
  });
  return { title, any };
}

// Rows that hold every word of the query, best first: the chosen model's family, then an exact
// code, then rows whose title holds every word, then the rest; catalogue order within each.
function searchRows(query, modelRef) {
  const folded = foldText(query).trim();
  const words = wordsOf(folded);
  if (words.length === 0) return [];
  const index = searchIndex();
  const code = folded.replace(/\s+/g, '');
  const hits = words.map((q) => postingsOf(index, q));
  const model = modelByRef(modelRef);
  const home = model ? model.familia_fallos : null;
  const found = [];
  for (const id of hits[0].any) {
    if (!hits.every((h) => h.any.has(id))) continue;
    const entry = index.rows[id];
    const tier = entry.code === code ? 0 : hits.every((h) => h.title.has(id)) ? 1 : 2;
    found.push({ entry, tier, elsewhere: home !== null && entry.famId !== home });
  }
  return found.sort((a, b) => a.elsewhere - b.elsewhere || a.tier - b.tier || a.entry.id - b.entry.id);
}

// ---- the combobox ----

// Results of the query on screen, kept so that moving through them does not search again.
let searchShown = { query: null, lang: null, model: null, found: [] };

function currentResults() {
  const s = state.search;
  const ref = state.model ? state.model.ref : null;
  if (searchShown.query !== s.query || searchShown.lang !== currentLang() || searchShown.model !== ref) {
    searchShown = { query: s.query, lang: currentLang(), model: ref, found: searchRows(s.query, ref) };
  }
  return searchShown.found;
}

function familyLine(entry) {
  const name = tField(DATA.familias_fallos[entry.famId], 'nombre') || entry.famId;
  return html`${name} · ${entry.refs.length} ${modelWord(entry.refs.length)}`;
}

function searchOption(hit, i, active, total) {
  const { entry } = hit;
  const code = entry.row.cod && html`<span class="lcd amber" data-ghost="88">${entry.row.cod}</span>`;
  const elsewhere =
    hit.elsewhere &&
    html`<span class="search-note">${t('search.not_for_model')} · ${t('search.defined_in')} ${tField(DATA.familias_fallos[entry.famId], 'nombre')}</span>`;
  return html`<li role="option" id="search-opt-${i}" class="search-opt${i === active ? ' active' : ''}" aria-selected="${i === active ? 'true' : 'false'}" aria-posinset="${i + 1}" aria-setsize="${total}" data-index="${i}"><span class="search-line"><span class="search-kind">${queryTypeLabel(entry.type)}</span>${code}<span class="search-title">${tField(entry.row, 'titulo')}</span>${severityPill(entry.row.criticidad)}</span><span class="search-fam">${familyLine(entry)}</span>${elsewhere}<span class="search-refs">${entry.refs.join(', ')}</span></li>`;
}

function countText(shown, total) {
  const word = t(total === 1 ? 'search.count_one' : 'search.count_many');
  return shown < total ? `${shown} ${t('filter.shown_of')} ${total} ${word}` : `${total} ${word}`;
}

function renderChooser(hit) {
  const fam = tField(DATA.familias_fallos[hit.entry.famId], 'nombre');
  const buttons = hit.entry.refs.map((ref) => html`<li><button type="button" class="search-model" data-ref="${ref}">${ref}</button></li>`);
  setMarkup(
    $('#search-extra'),
    html`<p class="search-choose" id="search-choose">${t('search.choose_model')} ${fam}</p><ul class="search-models" aria-labelledby="search-choose">${buttons}</ul><button type="button" class="search-back">${t('search.back')}</button>`,
  );
}

// The results whose options are in the list, and how many of them are drawn.
let searchDrawn = { found: null, count: 0 };
let searchRestPending = false;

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
  searchDrawn.count = to;
}

// The options not drawn yet, once the frame with the first ones is painted: those of the results
// in the list by then, if the pop-up is still open.
function scheduleSearchRest() {
  if (searchRestPending) return;
  searchRestPending = true;
  requestAnimationFrame(() =>
    setTimeout(() => {
      searchRestPending = false;
      if (!state.search.open || searchDrawn.found === null) return;
      const shown = searchDrawn.found.slice(0, SEARCH_LIMIT);
      if (searchDrawn.count < shown.length) drawSearchOptions(shown, searchDrawn.count, shown.length, false);
    }),
  );
}

// Moving through the same results marks the active option in place; new results are drawn anew,
// the first ones at once (and up to the active one), the rest after the frame.
function renderSearchOptions(found) {
  const shown = found.slice(0, SEARCH_LIMIT);
  const active = state.search.active;
  const wanted = Math.min(shown.length, Math.max(SEARCH_FIRST, active + 1));
  if (searchDrawn.found !== found) {
    searchDrawn = { found, count: 0 };
    drawSearchOptions(shown, 0, wanted, true);
  } else {
    for (const option of $('#search-list').children) {
      const on = Number(option.getAttribute('data-index')) === active;
      option.classList.toggle('active', on);
      option.setAttribute('aria-selected', on ? 'true' : 'false');
    }
    if (searchDrawn.count < wanted) drawSearchOptions(shown, searchDrawn.count, wanted, false);
  }
  if (searchDrawn.count < shown.length) scheduleSearchRest();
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

function renderSearch() {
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
    searchDrawn = { found: null, count: 0 };
    $('#search-status').textContent = '';
    renderChooser(found[s.choosing]);
    return;
  }
  const shown = renderSearchOptions(found);
  setMarkup(
    $('#search-extra'),
    found.length === 0 &&
      html`<p class="search-none">${t('search.none')} «${s.query.trim()}»</p><p class="search-hint">${t('search.none_hint')}</p>`,
  );
  $('#search-status').textContent = found.length ? countText(shown.length, found.length) : `${t('search.none')} «${s.query.trim()}»`;
  if (s.active >= 0 && shown[s.active]) {
    input.setAttribute('aria-activedescendant', 'search-opt-' + s.active);
    $('#search-opt-' + s.active).scrollIntoView({ block: 'nearest' });
  }
}

function setSearch(changes) {
  Object.assign(state.search, changes);
  renderSearch();
}

function focusSearch() {
  const input = $('#search-input');
  input.focus();
  input.select();
  setSearch({ open: true, choosing: null });
}

// Steps 1 to 3 taken for the user, through the same handlers, so that the state, the language
// switch and "new diagnosis" behave as after a diagnosis made by hand.
function openDiagnosis(ref, type, key) {
  const model = modelByRef(ref);
  const q = QUERY_TYPES.find((x) => x.type === type);
  if (!model || !q) return;
  if (state.section !== 'diagnostico') switchSection('diagnostico');
  if (!modelsMatching(state.tech, state.filter).includes(model)) {
    state.tech = '';
    state.filter = '';
    $('#tech-select').value = '';
    populateModels();
  }
  $('#model-select').value = ref;
  onModelChange();
  const radio = document.getElementById(q.radio);
  radio.checked = true;
  onQueryTypeChange({ target: radio });
  $('#value-select').value = key;
  onValueChange();
  onDiagnose();
}

// The model is taken as it is when the choice is clear: the chosen one belongs to the family, or
// the family has one model. Otherwise the family's models are offered.
function chooseResult(index) {
  const hit = currentResults()[index];
  if (!hit) return;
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

function onSearchInput(ev) {
  setSearch({ query: ev.target.value, open: true, active: -1, choosing: null });
}

function onSearchPopClick(ev) {
  const option = ev.target.closest('.search-opt');
  const model = ev.target.closest('.search-model');
  if (option) chooseResult(Number(option.getAttribute('data-index')));
  else if (model) chooseModelFor(model.getAttribute('data-ref'));
  else if (ev.target.closest('.search-back')) focusSearch();
}

function onChooserKey(ev) {
  if (ev.key !== 'Escape') return;
  ev.preventDefault();
  focusSearch();
}

// "/" is typed into fields, so it opens the search only from elsewhere; Ctrl+K works everywhere.
function onGlobalKey(ev) {
  const typing = ev.target instanceof Element && ev.target.closest('input, textarea, select, [contenteditable="true"]');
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

function bindSearch() {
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
  // The open results follow a language switch like every other view.
  VIEWS.push({ render: renderSearch, model: false, shown: () => state.search.open });
  // The index is built while the page is idle, or on first use where the engine has no idle callback.
  if (typeof window.requestIdleCallback === 'function') window.requestIdleCallback(searchIndex, { timeout: 5000 });
}
