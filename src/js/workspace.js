// Diagnosis workspace: state, step-1 lists, step markers, inner tabs, sections and resets.
let state = null;

function createState() {
  return { tech: '', model: null, queryType: '', value: '', lastResult: null };
}

function $(selector) {
  return document.querySelector(selector);
}

function $$(selector) {
  return Array.from(document.querySelectorAll(selector));
}

const HTML_ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

// Every knowledge-base text placed into markup goes through here, in text and in attributes.
function escapeHtml(value) {
  if (value === undefined || value === null) return '';
  return String(value).replace(/[&<>"']/g, (c) => HTML_ESCAPES[c]);
}

// Pictures are data URIs of tens of kilobytes. Written into markup, each one goes through the
// HTML parser character by character, which made it the largest part of a redraw; set on the
// element it is taken as it is. A renderer writes `pictureTag` into its markup and places the
// markup with `setMarkup`, which gives each picture its source before the renderer returns.
const PENDING_PICTURES = [];

function pictureTag(src, alt) {
  PENDING_PICTURES.push(String(src));
  return '<img data-pic="' + (PENDING_PICTURES.length - 1) + '" alt="' + alt + '" loading="lazy">';
}

function setMarkup(box, html) {
  box.innerHTML = html;
  box.querySelectorAll('img[data-pic]').forEach((img) => {
    const src = PENDING_PICTURES[Number(img.getAttribute('data-pic'))];
    img.removeAttribute('data-pic');
    if (src !== undefined) img.src = src;
  });
  PENDING_PICTURES.length = 0;
}

function modelWord(n) {
  if (CURRENT_LANG === 'en') return n === 1 ? 'model' : 'models';
  return n === 1 ? 'modelo' : 'modelos';
}

function initTech() {
  const sel = $('#tech-select');
  while (sel.options.length > 1) sel.remove(1);
  for (const { id, count } of techsOffered()) {
    const opt = document.createElement('option');
    opt.value = id;
    opt.textContent = techName(id) + ' · ' + count + ' ' + modelWord(count);
    sel.appendChild(opt);
  }
  sel.value = state.tech;
  if (sel.selectedIndex < 0) sel.selectedIndex = 0;
}

function rebuildTechSelectLabels() {
  initTech();
}

function buildModelOpt(model) {
  const opt = document.createElement('option');
  opt.value = model.ref;
  opt.textContent = model.ref + '  (' + model.va + ' VA / ' + model.w + ' W)  ' + (model.familia_fallos ? '●' : '○');
  return opt;
}

function populateModels() {
  const sel = $('#model-select');
  const search = $('#model-search');
  const models = modelsMatching(state.tech, search.value);
  sel.innerHTML = '';
  sel.disabled = false;
  search.disabled = false;

  const placeholder = document.createElement('option');
  placeholder.value = '';
  placeholder.textContent = t(models.length ? 'step.1.model_select' : 'step.1.model_empty');
  sel.appendChild(placeholder);

  let chosen = null;
  const add = (parent, model) => {
    const opt = buildModelOpt(model);
    parent.appendChild(opt);
    if (model === state.model) chosen = opt;
  };
  if (state.tech) {
    models.forEach((m) => add(sel, m));
  } else {
    const groups = new Map();
    for (const m of models) {
      if (!groups.has(m.tec)) groups.set(m.tec, []);
      groups.get(m.tec).push(m);
    }
    for (const [tec, list] of groups) {
      const group = document.createElement('optgroup');
      group.label = techName(tec).toUpperCase();
      list.forEach((m) => add(group, m));
      sel.appendChild(group);
    }
  }
  if (chosen) chosen.selected = true;
  else placeholder.selected = true;

  const all = DATA.modelos || [];
  let hint = '<strong>' + models.length + '</strong> ' + t('filter.shown_of') + ' ' + all.length + ' ' + t('filter.models_shown');
  if (state.tech) hint += ' · ' + t('filter.filtered_by') + ' <strong>' + escapeHtml(techName(state.tech)) + '</strong>';
  hint += ' · <span style="color:var(--ok)">●</span> ' + modelsWithData() + ' ' + t('filter.with_data');
  $('#filter-hint').innerHTML = hint;
}

function switchTab(name) {
  $$('.tab-btn').forEach((b) => b.classList.toggle('active', b.dataset.tab === name));
  $$('.tab-panel').forEach((p) => p.classList.toggle('active', p.id === 'tab-' + name));
}

function switchSection(name) {
  $$('.topbar-tab').forEach((b) => {
    const on = b.dataset.section === name;
    b.classList.toggle('active', on);
    b.setAttribute('aria-selected', on ? 'true' : 'false');
  });
  $$('[data-section-content]').forEach((s) => { s.hidden = s.getAttribute('data-section-content') !== name; });
  window.scrollTo({ top: 0, behavior: 'smooth' });
}

function setStep(id, word) {
  $('#' + id).className = 'step-num' + (word ? ' ' + word : '');
}

function updateStepStates() {
  setStep('snum-1', state.model ? 'done' : 'active');
  setStep('snum-2', state.queryType ? 'done' : state.model ? 'active' : '');
  setStep('snum-3', state.value ? 'done' : state.queryType ? 'active' : '');
}

// Steps 2 and 3 forgotten: no query type, no value, no result.
function clearQuery() {
  state.queryType = '';
  state.value = '';
  state.lastResult = null;
  $$('input[name="qtype"]').forEach((r) => { r.checked = false; });
  $('#btn-diag').disabled = true;
  $('#step-input').style.display = 'none';
  $('#result-section').innerHTML = '';
}

function resetFrom(stepId) {
  if (stepId === 'step-query') clearQuery();
}

function onTechChange() {
  state.tech = $('#tech-select').value;
  populateModels();
}

function onModelSearch() {
  populateModels();
}

function onModelChange() {
  state.model = modelByRef($('#model-select').value);
  resetFrom('step-query');
  updateModelSidebar();
  updateQueryTypes();
  const tabs = $('#tabs-wrap');
  if (state.model) {
    tabs.style.display = '';
    switchTab('diag');
    renderFicha();
    renderNotasInstalador();
    renderGuiaRapida();
    tabs.scrollIntoView({ behavior: 'smooth', block: 'nearest' });
  } else {
    tabs.style.display = 'none';
  }
  updateStepStates();
}

function onValueChange() {
  state.value = $('#value-select').value;
  $('#btn-diag').disabled = !state.value;
  updateStepStates();
}

function onDiagnose() {
  if (!state.value) return;
  const fam = familyOf(state.model);
  const table = fam ? fam[QUERY_TABLE[state.queryType]] : null;
  const row = findRow(table, state.value);
  if (row) {
    state.lastResult = row;
    renderResult(row);
  } else {
    state.lastResult = null;
    renderNoMatch();
  }
}

// Back to step 2 with the model kept; also what a result's new-diagnosis button does.
function resetDiagnosis() {
  clearQuery();
  const values = $('#value-select');
  values.innerHTML = '';
  const placeholder = document.createElement('option');
  placeholder.value = '';
  placeholder.textContent = t('step.3.placeholder');
  values.appendChild(placeholder);
  updateStepStates();
}
