// What ties the views together: the handlers that change the model, the tab, the section, the
// language and the text size, the diagnosis itself, and the focus kept clear of the top bar.
import { stopBeep } from './beeps.js';
import { renderModelCard } from './card.js';
import { catchUpConnected, tellHostLanguage } from './connected.js';
import { $, $$, markTab, redrawTexts, renewNames, scrollMotion, writeText } from './dom.js';
import { findRow } from './fields.js';
import { LANG_STORAGE_KEY, t, tField, tHtml, tLabel } from './i18n.js';
import { LANGS } from './locales.js';
import { familyOf, modelByRef, modelsMatching, onFamilies } from './kb.js';
import { chooseQueryType, chooseValue, labelQueryTypes, populateValues, updateQueryTypes } from './query.js';
import { QUERY_TABLE, queryTypeOf } from './query-types.js';
import { rememberDiagnosis } from './recent.js';
import { renderNoMatch, renderResult } from './result.js';
import { showHelpTopic } from './help.js';
import { restoreLedPick } from './ledpicker.js';
import { entryOf, navHistory, readEntry, recordEntry } from './nav-history.js';
import { sevOf } from './severity.js';
import { state } from './state.js';
import { updateStepStates } from './steps.js';
import { readStored, writeStored } from './storage.js';
import { VIEWS, refreshViews, renderModelViews, renderStaleShown } from './views.js';
import { announce, clearQuery, populateModels, renderFilterHint, renderTechSelect } from './workspace.js';

const TEXT_SIZES = ['100', '115', '130'];
const TEXT_SIZE_STORAGE_KEY = 'orvane-sai-text-size';

// Whether a focus is being given to an element the page is already scrolling to.
const focusing = { inPlace: false };

// Arrow keys, Home and End move along a tab row (skipping hidden tabs) and select the tab reached.
function onTabKey(ev) {
  const tab = ev.target.closest('[role="tab"]');
  const row = tab && tab.closest('[role="tablist"]');
  if (!row) return;
  const tabs = Array.from(row.querySelectorAll('[role="tab"]')).filter((b) => b.offsetParent !== null || b === tab);
  const i = tabs.indexOf(tab);
  const next = { ArrowRight: i + 1, ArrowDown: i + 1, ArrowLeft: i - 1, ArrowUp: i - 1, Home: 0, End: tabs.length - 1 }[ev.key];
  if (next === undefined) return;
  ev.preventDefault();
  const target = tabs[(next + tabs.length) % tabs.length];
  target.focus();
  target.click();
}

function switchTab(name) {
  stopBeep();
  state.tab = name;
  $$('.tab-btn').forEach((b) => markTab(b, b.dataset.tab === name));
  $$('.tab-panel').forEach((p) => p.classList.toggle('active', p.id === 'tab-' + name));
  renderStaleShown();
}

function switchSection(name) {
  stopBeep();
  state.section = name;
  $$('.topbar-tab').forEach((b) => markTab(b, b.dataset.section === name));
  $$('[data-section-content]').forEach((s) => {
    s.hidden = s.getAttribute('data-section-content') !== name;
  });
  renderStaleShown();
  if (name === 'conectados') catchUpConnected();
  window.scrollTo({ top: 0, behavior: scrollMotion() });
}

// A model chosen (from the list or for the user): steps 2 and 3 start again, the model's views
// are drawn and its tabs shown, the diagnosis tab first.
function chooseModel(ref) {
  stopBeep();
  state.model = modelByRef(ref);
  // A new model's sheet opens on the panel picture, whichever tab was open.
  state.panelTab = 'interactive';
  clearQuery();
  updateQueryTypes();
  const tabs = $('#tabs-wrap');
  if (state.model) {
    tabs.style.display = '';
    switchTab('diag');
    renderModelViews();
    tabs.scrollIntoView({ behavior: scrollMotion(), block: 'nearest' });
  } else {
    renderModelCard();
    tabs.style.display = 'none';
  }
  renderFilterHint();
  updateStepStates();
  recordEntry(entryOf(state.model ? state.model.ref : '', '', '', {}));
}

function onModelChange(ev) {
  chooseModel(ev.target.value);
}

function onDiagnose() {
  if (!state.value) return;
  const fam = familyOf(state.model);
  const table = fam ? fam[QUERY_TABLE[state.queryType]] : null;
  const row = findRow(table, state.value);
  state.lastResult = row;
  if (row) {
    renderResult(row);
    rememberDiagnosis(state.model.ref, state.queryType, state.value);
    recordEntry(entryOf(state.model.ref, state.queryType, state.value, state.ledPick));
    announce(
      t('a11y.result_ready')
        .replace('{title}', () => tField(row, 'titulo'))
        .replace('{sev}', () => sevOf(row.criticidad).label),
    );
  } else {
    renderNoMatch();
    announce(t('a11y.no_match'));
  }
  // Every change is made before the one scroll and focus, so the page is laid out once.
  $('#result-section').scrollIntoView({ behavior: scrollMotion(), block: 'start' });
  // The result itself takes the focus: named by its title and described by its severity and
  // service, it is what a screen reader says as it appears (some engines say nothing for a
  // focused heading, and a live region's words do not always reach the reader).
  const result = $('#result-article');
  if (result) focusInPlace(result);
}

// Step 1 taken for the user, past a technology filter or a filter text that hides the model.
function showModel(ref) {
  const model = modelByRef(ref);
  if (state.section !== 'diagnostico') switchSection('diagnostico');
  if (!modelsMatching(state.tech, state.filter).includes(model)) {
    state.tech = '';
    state.filter = '';
    $('#tech-select').value = '';
    populateModels();
  }
  $('#model-select').value = ref;
  chooseModel(ref);
}

// A model found by the search: chosen as from its list, with the focus on step 2, which comes next.
export function openModel(ref) {
  if (!modelByRef(ref)) return;
  showModel(ref);
  const next = $('input[name="qtype"]:checked:not(:disabled)') || $('input[name="qtype"]:not(:disabled)');
  if (next) focusInPlace(next);
}

// Steps 1 to 3 taken for the user, through the same handlers, so that the state, the language
// switch and "new diagnosis" behave as after a diagnosis made by hand; `pick`, the LEDs as set in
// the picker, when the diagnosis is one made with it again. Says whether it opened.
export function openDiagnosis(ref, type, key, pick) {
  const model = modelByRef(ref);
  const q = queryTypeOf(type);
  if (!model || !q || !findRow(familyOf(model) && familyOf(model)[q.table], key)) return false;
  showModel(ref);
  chooseQueryType(type);
  if (pick && type === 'led') {
    restoreLedPick(pick);
    populateValues();
  }
  chooseValue(key);
  onDiagnose();
  return true;
}

// Back or Forward: the entry's diagnosis opens as any other does (the focus on the result, and
// announced); an entry without one shows its model back at step 2, with the focus on the model
// list, where such a change is made.
function onHistoryStep(ev) {
  const entry = readEntry(ev.state);
  navHistory.restoring = true;
  try {
    if (entry.key && openDiagnosis(entry.ref, entry.type, entry.key, entry.pick)) return;
    if (modelByRef(entry.ref)) showModel(entry.ref);
    else {
      $('#model-select').value = '';
      chooseModel('');
    }
    $('#model-select').focus();
  } finally {
    navHistory.restoring = false;
  }
}

// Focus for an element the page is already scrolling to: the focus handler below must leave the
// scroll alone, or it would cut the glide short with the element at the bottom of the window.
function focusInPlace(el) {
  focusing.inPlace = true;
  try {
    el.focus({ preventScroll: true });
  } finally {
    focusing.inPlace = false;
  }
}

// Keeps the focused control clear of the sticky top bar, in engines whose focus scrolling
// ignores scroll-padding.
function keepFocusInView(ev) {
  const bar = $('.topbar');
  if (focusing.inPlace || !bar || getComputedStyle(bar).position !== 'sticky' || ev.target === document.body) return;
  const barBottom = bar.getBoundingClientRect().bottom;
  const box = ev.target.getBoundingClientRect();
  if (box.top < barBottom + 8) window.scrollBy(0, box.top - barBottom - 16);
  else if (box.bottom > window.innerHeight) window.scrollBy(0, Math.min(box.bottom - window.innerHeight + 16, box.top - barBottom - 16));
}

// The sticky bar's height, for scroll-padding-top: anything scrolled into view stops below it.
function trackTopbarHeight() {
  const bar = $('.topbar');
  if (!bar) return;
  const tools = $('.topbar-tools');
  const update = () => {
    document.documentElement.style.setProperty('--topbar-h', bar.offsetHeight + 'px');
    // The section tabs keep clear of the tools that stand at the right end of their row.
    if (tools) document.documentElement.style.setProperty('--topbar-tools-w', tools.offsetWidth + 'px');
  };
  update();
  if (typeof ResizeObserver === 'function') {
    const watch = new ResizeObserver(update);
    watch.observe(bar);
    if (tools) watch.observe(tools);
  }
}

function applyTextSize(size, store) {
  const value = TEXT_SIZES.includes(size) ? size : '100';
  document.documentElement.style.setProperty('--text-zoom', String(Number(value) / 100));
  $$('.text-size-btn').forEach((b) => b.setAttribute('aria-pressed', b.dataset.textSize === value ? 'true' : 'false'));
  if (store) writeStored(TEXT_SIZE_STORAGE_KEY, value);
}

function applyStaticTexts(lang) {
  $$('.lang-btn').forEach((b) => {
    b.classList.toggle('active', b.dataset.lang === lang);
    writeAttribute(b, 'aria-pressed', b.dataset.lang === lang ? 'true' : 'false');
  });
  $$('[data-i18n]').forEach((el) => writeText(el, t(el.getAttribute('data-i18n'))));
  $$('[data-i18n-html]').forEach((el) => redrawTexts(el, tHtml(el.getAttribute('data-i18n-html'))));
  $$('[data-i18n-label]').forEach((el) => redrawTexts(el, tLabel(el.getAttribute('data-i18n-label'))));
  $$('[data-i18n-placeholder]').forEach((el) => writeAttribute(el, 'placeholder', t(el.getAttribute('data-i18n-placeholder'))));
  $$('[data-i18n-aria]').forEach((el) => writeAttribute(el, 'aria-label', t(el.getAttribute('data-i18n-aria'))));
}

function writeAttribute(el, name, value) {
  if (el.getAttribute(name) !== value) el.setAttribute(name, value);
}

// Everything drawn from the knowledge base, drawn again from the state: what is on screen at once,
// the rest after the frame is painted.
function redrawContent() {
  populateModels();
  renderTechSelect();
  populateValues();
  labelQueryTypes();
  if (state.lastResult) renderResult(state.lastResult);
  refreshViews(VIEWS);
}

// The language switch rebuilds what is on screen at once and the rest after the frame is painted.
// At start-up there is nothing to announce, and no screen reader has met the names yet.
export function applyLang(code, atStartUp) {
  const lang = LANGS.includes(code) ? code : 'es';
  // Renewing the names takes the focus away. Let go of it now, while the page's style is up to
  // date, and give it back before the next frame is drawn: a focus lost or given once the texts
  // have changed would have the engine restyle and lay out the page inside this handler.
  const focused = document.activeElement !== document.body ? document.activeElement : null;
  if (focused) focused.blur();
  stopBeep();
  state.lang = lang;
  // A rebuilt sheet opens on the panel picture again.
  state.panelTab = 'interactive';
  writeStored(LANG_STORAGE_KEY, lang);
  applyStaticTexts(lang);
  populateModels();
  renderTechSelect();
  populateValues();
  labelQueryTypes();
  if (state.lastResult) renderResult(state.lastResult, true);
  refreshViews(VIEWS, true);
  tellHostLanguage(lang);
  if (!atStartUp) renewNames();
  // The root's language goes last: set first, it made every later change to the document dearer
  // in WebKitGTK (the handler took half as long again).
  document.documentElement.setAttribute('lang', lang);
  if (focused) window.requestAnimationFrame(() => giveFocusBack(focused));
  if (!atStartUp) announce(t('a11y.lang_switched'));
}

// The focus comes back after a language switch, unless the user has put it somewhere since: a
// screen reader says the control again, in the new language. A control drawn anew is found by its id.
function giveFocusBack(el) {
  if (document.activeElement && document.activeElement !== document.body) return;
  const target = el.isConnected ? el : el.id && document.getElementById(el.id);
  if (target) focusInPlace(target);
}

// From a connected unit's card: its diagnosis opens as steps 1 to 3 would open it, and the help
// on setting up a server opens at its heading.
function onConnectedClick(ev) {
  const open = ev.target.closest('.nut-open');
  if (open) {
    openDiagnosis(open.dataset.model, open.dataset.type, open.dataset.key);
    return;
  }
  const help = ev.target.closest('[data-help-topic]');
  if (help) {
    switchSection('ayuda');
    showHelpTopic('howto', help.dataset.helpTopic);
  }
}

export function bindFlow() {
  // The first screen is drawn before the fault families arrive; what it showed without them (the
  // recent diagnoses, a model's query types) is drawn again with them.
  onFamilies(redrawContent);
  $$('.lang-btn').forEach((b) => b.addEventListener('click', () => applyLang(b.dataset.lang)));
  $$('.text-size-btn').forEach((b) => b.addEventListener('click', () => applyTextSize(b.dataset.textSize, true)));
  $$('.tab-btn').forEach((b) => b.addEventListener('click', () => switchTab(b.dataset.tab)));
  $$('.topbar-tab').forEach((b) => b.addEventListener('click', () => switchSection(b.dataset.section)));
  $('#model-select').addEventListener('change', onModelChange);
  $('#btn-diag').addEventListener('click', onDiagnose);
  $('#section-conectados').addEventListener('click', onConnectedClick);
  document.addEventListener('keydown', onTabKey);
  window.addEventListener('popstate', onHistoryStep);
  document.addEventListener('focusin', keepFocusInView);
  applyTextSize(readStored(TEXT_SIZE_STORAGE_KEY), false);
  trackTopbarHeight();
}
