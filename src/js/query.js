// Step 2 (how the fault shows) and step 3 (the value observed, with its aids: the LED picker and
// the play button of a beep pattern).
import { renderValuePlay } from './beeps.js';
import { $, $$, fillOptions, redrawTexts, renewNames, scrollMotion, writeText } from './dom.js';
import { rowKey } from './fields.js';
import { t } from './i18n.js';
import { familyOf } from './kb.js';
import { renderLedPicker, stepLedPick, valueOffer } from './ledpicker.js';
import { html } from './markup.js';
import { QUERY_TYPES, queryTypeOf } from './query-types.js';
import { state } from './state.js';
import { updateStepStates } from './steps.js';

export function placeholderOption(text) {
  const opt = document.createElement('option');
  opt.value = '';
  opt.textContent = text;
  return opt;
}

function queryTypeAvailable(fam, q) {
  return !!fam && Array.isArray(fam[q.table]) && fam[q.table].length > 0;
}

// The query types the chosen model's family can answer, none chosen.
export function updateQueryTypes() {
  const fam = familyOf(state.model);
  for (const q of QUERY_TYPES) {
    const radio = document.getElementById(q.radio);
    if (!radio) continue;
    const ok = queryTypeAvailable(fam, q);
    radio.disabled = !ok;
    radio.checked = false;
  }
  labelQueryTypes();
}

// The tooltip of a type the model cannot use, in the language on screen (also after a switch).
export function labelQueryTypes() {
  for (const q of QUERY_TYPES) {
    const radio = document.getElementById(q.radio);
    const label = radio && radio.nextElementSibling;
    const title = radio && radio.disabled ? t('step.2.not_applicable') : '';
    if (!label || (label.getAttribute('title') || '') === title) continue;
    label.setAttribute('title', title);
    // A new title raises no event in some engines: the option is put back so that a screen
    // reader reads it anew, and keeps the focus if it had it.
    const lost = renewNames(radio.parentElement);
    if (lost) lost.focus({ preventScroll: true });
  }
}

// Step 3's aids follow the same state as its list.
export function renderValueAids() {
  renderLedPicker();
  renderValuePlay();
}

function valueEntries(fam, q) {
  const rows = Array.isArray(fam[q.table]) ? fam[q.table] : [];
  const offered = valueOffer(q.type, fam);
  const entries = [];
  rows.forEach((row, i) => {
    if (offered(row)) entries.push([rowKey(row, i), q.text(row)]);
  });
  return entries;
}

export function populateValues() {
  const sel = $('#value-select');
  const placeholder = ['', t('step.3.placeholder')];
  renderValueAids();
  const fam = state.model && state.queryType ? familyOf(state.model) : null;
  const q = fam ? queryTypeOf(state.queryType) : null;
  if (state.model && state.queryType) sel.disabled = false;
  if (!q || !fam) {
    fillOptions(sel, [placeholder], state.value);
    return;
  }
  redrawTexts($('#value-label'), html`${t('step.3.' + q.type + '.label')} <span class="req" aria-hidden="true">*</span>`);
  writeText($('#step3-desc'), t('step.3.' + q.type + '.desc'));
  fillOptions(sel, [placeholder, ...valueEntries(fam, q)], state.value);
}

// Step 3 redrawn from state after its value was set elsewhere than in the list (the LED picker).
function refreshValueStep() {
  populateValues();
  $('#btn-diag').disabled = !state.value;
  updateStepStates();
}

// A query type chosen (by its radio or for the user): step 3 opens with that type's list.
export function chooseQueryType(type) {
  const q = queryTypeOf(type);
  const radio = q && document.getElementById(q.radio);
  if (!radio || radio.disabled) return;
  radio.checked = true;
  state.queryType = type;
  state.value = '';
  state.ledPick = {};
  $('#btn-diag').disabled = true;
  populateValues();
  const step3 = $('#step-input');
  step3.style.display = '';
  step3.scrollIntoView({ behavior: scrollMotion(), block: 'nearest' });
  updateStepStates();
}

function onQueryTypeChange(ev) {
  if (ev.target.checked) chooseQueryType(ev.target.value);
}

// A value chosen (from the list or for the user).
export function chooseValue(key) {
  state.value = key;
  $('#value-select').value = key;
  $('#btn-diag').disabled = !state.value;
  renderValuePlay();
  updateStepStates();
}

function onValueChange(ev) {
  chooseValue(ev.target.value);
}

// A press on an LED steps its state; the list follows and the focus stays on that LED.
function pickLed(button, step) {
  const colour = button.getAttribute('data-led-pick');
  stepLedPick(colour, step);
  refreshValueStep();
  const again = $$('#led-picker [data-led-pick]').find((b) => b.getAttribute('data-led-pick') === colour);
  if (again) again.focus();
}

// A nearest pattern opens at once, through the same Diagnose as a pattern chosen from the list.
function onNearClick(ev) {
  const button = ev.target.closest('[data-led-near]');
  if (!button) return;
  chooseValue(button.getAttribute('data-led-near'));
  $('#btn-diag').click();
}

function bindLedPicker(box) {
  box.addEventListener('click', (ev) => {
    const button = ev.target.closest('[data-led-pick]');
    if (button) pickLed(button, 1);
  });
  // Enter and Space click; the up and down arrows step forwards and back without leaving the LED.
  box.addEventListener('keydown', (ev) => {
    const button = ev.target.closest('[data-led-pick]');
    const step = { ArrowUp: 1, ArrowDown: -1 }[ev.key];
    if (!button || !step) return;
    ev.preventDefault();
    pickLed(button, step);
  });
}

export function bindQuerySteps() {
  $$('input[name="qtype"]').forEach((r) => r.addEventListener('change', onQueryTypeChange));
  $('#value-select').addEventListener('change', onValueChange);
  bindLedPicker($('#led-picker-panel'));
  $('#led-picker-near').addEventListener('click', onNearClick);
}
