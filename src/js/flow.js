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
  { render: renderPrintHead, model: true, shown: () => false },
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

function switchTab(name) {
  state.tab = name;
  $$('.tab-btn').forEach((b) => b.classList.toggle('active', b.dataset.tab === name));
  $$('.tab-panel').forEach((p) => p.classList.toggle('active', p.id === 'tab-' + name));
  renderStaleShown();
}

function switchSection(name) {
  state.section = name;
  $$('.topbar-tab').forEach((b) => {
    const on = b.dataset.section === name;
    b.classList.toggle('active', on);
    b.setAttribute('aria-selected', on ? 'true' : 'false');
  });
  $$('[data-section-content]').forEach((s) => { s.hidden = s.getAttribute('data-section-content') !== name; });
  renderStaleShown();
  window.scrollTo({ top: 0, behavior: 'smooth' });
}

function onModelChange() {
  state.model = modelByRef($('#model-select').value);
  state.panelTab = 'interactive';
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
    tabs.scrollIntoView({ behavior: 'smooth', block: 'nearest' });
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
  } else {
    renderNoMatch();
  }
}

function applyStaticTexts(lang) {
  document.documentElement.setAttribute('lang', lang);
  $$('.lang-btn').forEach((b) => b.classList.toggle('active', b.dataset.lang === lang));
  $$('[data-i18n]').forEach((el) => { el.textContent = t(el.getAttribute('data-i18n')); });
  $$('[data-i18n-html]').forEach((el) => setMarkup(el, tHtml(el.getAttribute('data-i18n-html'))));
  $$('[data-i18n-placeholder]').forEach((el) => el.setAttribute('placeholder', t(el.getAttribute('data-i18n-placeholder'))));
  $$('[data-i18n-aria]').forEach((el) => el.setAttribute('aria-label', t(el.getAttribute('data-i18n-aria'))));
}

// The language switch rebuilds what is on screen at once and the rest after the frame is painted.
function applyLang(code) {
  const lang = LANGS.includes(code) ? code : 'es';
  state.lang = lang;
  storeLang(lang);
  applyStaticTexts(lang);
  populateModels();
  rebuildTechSelectLabels();
  populateValues();
  if (state.lastResult) renderResult(state.lastResult);
  refreshViews(VIEWS);
}
