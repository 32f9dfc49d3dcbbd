// What ties the views together: the views that follow the chosen model and the language, which of
// them are on screen, and the handlers that change the model, the tab, the section and the language.

// Every view that is rebuilt when the model or the language changes, with when it is on screen.
const VIEWS = [
  { render: updateModelSidebar, model: true, shown: () => state.section === 'diagnostico' },
  { render: renderFicha, model: true, shown: () => innerTabShown('info') },
  { render: renderNotasInstalador, model: true, shown: () => innerTabShown('notas') },
  { render: renderGuiaRapida, model: true, shown: () => innerTabShown('guia') },
  { render: renderHelp, model: false, shown: () => state.section === 'ayuda' },
  { render: renderRecent, model: false, shown: () => state.section === 'diagnostico' },
];

// Views whose text is out of date because they were off screen at a language switch.
const staleViews = new Set();
let staleFlushPending = false;

function innerTabShown(tab) {
  return state.section === 'diagnostico' && state.model !== null && state.tab === tab;
}

function renderStaleShown() {
  for (const view of VIEWS) {
    if (staleViews.has(view) && view.shown()) {
      staleViews.delete(view);
      view.render();
    }
  }
}

function flushStaleViews() {
  staleFlushPending = false;
  for (const view of VIEWS) {
    if (staleViews.delete(view)) view.render();
  }
}

// Off-screen views catch up once the new frame is painted: in an idle period where the engine has
// them, else in a task queued from the next animation frame, which runs after that frame's paint.
function scheduleStaleFlush() {
  if (staleFlushPending || staleViews.size === 0) return;
  staleFlushPending = true;
  if (typeof window.requestIdleCallback === 'function') {
    window.requestIdleCallback(flushStaleViews, { timeout: 250 });
  } else {
    window.requestAnimationFrame(() => setTimeout(flushStaleViews, 0));
  }
}

// Rebuilds what is on screen now and defers the rest.
function refreshViews(views) {
  for (const view of views) {
    if (view.shown()) {
      staleViews.delete(view);
      view.render();
    } else {
      staleViews.add(view);
    }
  }
  scheduleStaleFlush();
}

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
  window.scrollTo({ top: 0, behavior: scrollMotion() });
}

function onModelChange() {
  stopBeep();
  state.model = modelByRef($('#model-select').value);
  resetFrom('step-query');
  updateModelSidebar();
  updateQueryTypes();
  const tabs = $('#tabs-wrap');
  if (state.model) {
    tabs.style.display = '';
    switchTab('diag');
    for (const view of VIEWS) {
      if (view.model && view.render !== updateModelSidebar) {
        staleViews.delete(view);
        view.render();
      }
    }
    tabs.scrollIntoView({ behavior: scrollMotion(), block: 'nearest' });
  } else {
    tabs.style.display = 'none';
  }
  updateStepStates();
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
  const heading = $('#result-title');
  if (heading) focusInPlace(heading);
}

let focusingInPlace = false;

// Focus for an element the page is already scrolling to: the focus handler below must leave the
// scroll alone, or it would cut the glide short with the element at the bottom of the window.
function focusInPlace(el) {
  focusingInPlace = true;
  try {
    el.focus({ preventScroll: true });
  } finally {
    focusingInPlace = false;
  }
}

// Keeps the focused control clear of the sticky top bar, in engines whose focus scrolling
// ignores scroll-padding.
function keepFocusInView(ev) {
  const bar = $('.topbar');
  if (focusingInPlace || !bar || getComputedStyle(bar).position !== 'sticky' || ev.target === document.body) return;
  const barBottom = bar.getBoundingClientRect().bottom;
  const box = ev.target.getBoundingClientRect();
  if (box.top < barBottom + 8) window.scrollBy(0, box.top - barBottom - 16);
  else if (box.bottom > window.innerHeight) window.scrollBy(0, Math.min(box.bottom - window.innerHeight + 16, box.top - barBottom - 16));
}

// The sticky bar's height, for scroll-padding-top: anything scrolled into view stops below it.
function trackTopbarHeight() {
  const bar = $('.topbar');
  if (!bar) return;
  const update = () => document.documentElement.style.setProperty('--topbar-h', bar.offsetHeight + 'px');
  update();
  if (typeof ResizeObserver === 'function') new ResizeObserver(update).observe(bar);
}

const TEXT_SIZES = ['100', '115', '130'];
const TEXT_SIZE_STORAGE_KEY = 'orvane-sai-text-size';

function applyTextSize(size, store) {
  const value = TEXT_SIZES.includes(size) ? size : '100';
  document.documentElement.style.setProperty('--text-zoom', String(Number(value) / 100));
  $$('.text-size-btn').forEach((b) => b.setAttribute('aria-pressed', b.dataset.textSize === value ? 'true' : 'false'));
  if (store) writeStored(TEXT_SIZE_STORAGE_KEY, value);
}

function applyStaticTexts(lang) {
  document.documentElement.setAttribute('lang', lang);
  $$('.lang-btn').forEach((b) => {
    b.classList.toggle('active', b.dataset.lang === lang);
    b.setAttribute('aria-pressed', b.dataset.lang === lang ? 'true' : 'false');
  });
  $$('[data-i18n]').forEach((el) => {
    el.textContent = t(el.getAttribute('data-i18n'));
  });
  $$('[data-i18n-html]').forEach((el) => setMarkup(el, tHtml(el.getAttribute('data-i18n-html'))));
  $$('[data-i18n-placeholder]').forEach((el) => el.setAttribute('placeholder', t(el.getAttribute('data-i18n-placeholder'))));
  $$('[data-i18n-aria]').forEach((el) => el.setAttribute('aria-label', t(el.getAttribute('data-i18n-aria'))));
}

// The language switch rebuilds what is on screen at once and the rest after the frame is painted.
function applyLang(code, quiet) {
  const lang = LANGS.includes(code) ? code : 'es';
  stopBeep();
  state.lang = lang;
  writeStored(LANG_STORAGE_KEY, lang);
  applyStaticTexts(lang);
  populateModels();
  rebuildTechSelectLabels();
  populateValues();
  if (state.lastResult) renderResult(state.lastResult);
  refreshViews(VIEWS);
  if (!quiet) announce(t('a11y.lang_switched'));
}
