// Diagnosis workspace: step 1's lists, and the resets of steps 2 and 3.
import { $, $$, fillOptions, redrawTexts, setMarkup, writeText } from './dom.js';
import { t, tPlural } from './i18n.js';
import { DATA, modelsByTech, modelsMatching, modelsWithData, techName, techsOffered } from './kb.js';
import { html } from './markup.js';
import { placeholderOption, renderValueAids } from './query.js';
import { QUERY_MAX } from './search-index.js';
import { state } from './state.js';
import { updateStepStates } from './steps.js';

// The live region lives with the document helpers so that any view can speak through it.
export { announce } from './dom.js';

// The technology filter's options, with the model count of each, and the chosen one selected.
export function renderTechSelect() {
  const techs = techsOffered().map(({ id, count }) => [id, techName(id) + ' · ' + count + ' ' + tPlural('count.model', count)]);
  fillOptions($('#tech-select'), [['', t('step.1.tech_all')], ...techs], state.tech);
}

// A model's option says the same in every language, so each is made once and moved in and out of
// the list as the filters change; with a large catalogue, making them anew on every keystroke was
// most of the keystroke's time. Technology groups are kept too, labelled for the current language.
const modelList = { options: new Map(), groups: new Map(), placeholder: null };

function modelOpt(model) {
  let opt = modelList.options.get(model);
  if (!opt) {
    opt = document.createElement('option');
    opt.value = model.ref;
    opt.textContent = model.ref + '  (' + model.va + ' VA / ' + model.w + ' W)  ' + (model.familia_fallos ? '●' : '○');
    modelList.options.set(model, opt);
  }
  return opt;
}

function holdsExactly(parent, nodes) {
  return parent.children.length === nodes.length && nodes.every((node, i) => parent.children[i] === node);
}

function techGroup(tech) {
  let group = modelList.groups.get(tech);
  if (!group) {
    group = document.createElement('optgroup');
    group.dataset.tech = tech;
    modelList.groups.set(tech, group);
  }
  const label = techName(tech).toUpperCase();
  if (group.label !== label) group.label = label;
  return group;
}

function filterHint(models) {
  const all = DATA.modelos || [];
  const shown = models.length;
  // The chosen model stays chosen when the filters hide it; the hint says so, since the list cannot.
  const hidden = state.model && !models.includes(state.model);
  return html`<strong>${shown}</strong> ${t('filter.shown_of')} ${all.length} ${t('filter.models_shown')}${
    state.tech && html` · ${t('filter.filtered_by')} <strong>${techName(state.tech)}</strong>`
  } · <span style="color:var(--ok)">●</span> ${modelsWithData()} ${t('filter.with_data')}${
    hidden && html`<span class="filter-hidden-model">${t('a11y.filter_hides').replace('{ref}', () => state.model.ref)}</span>`
  }${state.filter.length > QUERY_MAX && html` · <span class="filter-cut">${t('filter.query_cut').replace('{n}', () => String(QUERY_MAX))}</span>`}`;
}

// Drawn with the list, and again on every model change, so that it never names a model left before.
export function renderFilterHint(models = modelsMatching(state.tech, state.filter)) {
  redrawTexts($('#filter-hint'), filterHint(models));
}

// The model list as the filters leave it, grouped by technology unless one is chosen, in the
// language on screen. Its elements are kept: when the filters leave the same rows (a language
// switch mostly does), only the placeholder's words, the group labels and the hint are written.
export function populateModels() {
  const sel = $('#model-select');
  const search = $('#model-search');
  const models = modelsMatching(state.tech, state.filter);
  if (search.value !== state.filter) search.value = state.filter;
  if (sel.disabled) sel.disabled = false;
  if (search.disabled) search.disabled = false;

  const words = t(models.length ? 'step.1.model_select' : 'step.1.model_empty');
  if (modelList.placeholder) writeText(modelList.placeholder, words);
  else modelList.placeholder = placeholderOption(words);
  const placeholder = modelList.placeholder;
  const rows = [placeholder];
  if (state.tech) {
    rows.push(...models.map(modelOpt));
  } else {
    for (const { tech, models: list } of modelsByTech(models)) {
      const group = techGroup(tech);
      const options = list.map(modelOpt);
      if (!holdsExactly(group, options)) group.replaceChildren(...options);
      rows.push(group);
    }
  }
  if (!holdsExactly(sel, rows)) sel.replaceChildren(...rows);
  const chosen = state.model && models.includes(state.model) ? modelOpt(state.model) : placeholder;
  if (!chosen.selected) chosen.selected = true;
  renderFilterHint(models);
}

// Steps 2 and 3 forgotten: no query type, no value, no result.
export function clearQuery() {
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

function onTechChange(ev) {
  state.tech = ev.target.value;
  populateModels();
}

function onModelSearch(ev) {
  state.filter = ev.target.value;
  populateModels();
}

// After a reset, focus goes to the first control of the step that is now open.
export function focusOpenStep() {
  const target = state.model ? $$('input[name="qtype"]').find((r) => !r.disabled) : $('#model-select');
  if (target) target.focus({ preventScroll: false });
}

// Back to step 2 with the model kept; also what a result's new-diagnosis button does.
export function resetDiagnosis() {
  clearQuery();
  $('#value-select').replaceChildren(placeholderOption(t('step.3.placeholder')));
  updateStepStates();
}

export function bindWorkspace() {
  $('#tech-select').addEventListener('change', onTechChange);
  $('#model-search').addEventListener('input', onModelSearch);
  $('#btn-reset').addEventListener('click', resetDiagnosis);
}
