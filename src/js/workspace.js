// Diagnosis workspace: step-1 lists, step markers and the resets of steps 2 and 3.

// Says something to screen readers without moving focus: a polite live region that is emptied
// first, so that the same words said twice are announced twice.
function announce(text) {
  const box = $('#announcer');
  if (!box) return;
  box.textContent = '';
  window.setTimeout(() => {
    box.textContent = text;
  }, 50);
}

function modelWord(n) {
  if (currentLang() === 'en') return n === 1 ? 'model' : 'models';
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

function placeholderOption(text) {
  const opt = document.createElement('option');
  opt.value = '';
  opt.textContent = text;
  return opt;
}

function populateModels() {
  const sel = $('#model-select');
  const search = $('#model-search');
  const models = modelsMatching(state.tech, state.filter);
  if (search.value !== state.filter) search.value = state.filter;
  sel.replaceChildren();
  sel.disabled = false;
  search.disabled = false;

  const placeholder = placeholderOption(t(models.length ? 'step.1.model_select' : 'step.1.model_empty'));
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
  // The chosen model stays chosen when the filters hide it; the hint says so, since the list cannot.
  const hidden = state.model && !chosen;
  setMarkup(
    $('#filter-hint'),
    html`<strong>${models.length}</strong> ${t('filter.shown_of')} ${all.length} ${t('filter.models_shown')}${
      state.tech && html` · ${t('filter.filtered_by')} <strong>${techName(state.tech)}</strong>`
    } · <span style="color:var(--ok)">●</span> ${modelsWithData()} ${t('filter.with_data')}${
      hidden && html`<span class="filter-hidden-model">${t('a11y.filter_hides').replace('{ref}', () => state.model.ref)}</span>`
    }`,
  );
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
  state.ledPick = {};
  state.lastResult = null;
  $$('input[name="qtype"]').forEach((r) => {
    r.checked = false;
  });
  $('#btn-diag').disabled = true;
  $('#step-input').style.display = 'none';
  setMarkup($('#result-section'), '');
  renderValueAids();
}

function resetFrom(stepId) {
  if (stepId === 'step-query') clearQuery();
}

function onTechChange() {
  state.tech = $('#tech-select').value;
  populateModels();
}

function onModelSearch(ev) {
  state.filter = ev.target.value;
  populateModels();
}

function onValueChange() {
  state.value = $('#value-select').value;
  $('#btn-diag').disabled = !state.value;
  renderValuePlay();
  updateStepStates();
}

// After a reset, focus goes to the first control of the step that is now open.
function focusOpenStep() {
  const target = state.model ? $$('input[name="qtype"]').find((r) => !r.disabled) : $('#model-select');
  if (target) target.focus({ preventScroll: false });
}

// Back to step 2 with the model kept; also what a result's new-diagnosis button does.
function resetDiagnosis() {
  clearQuery();
  $('#value-select').replaceChildren(placeholderOption(t('step.3.placeholder')));
  updateStepStates();
}
