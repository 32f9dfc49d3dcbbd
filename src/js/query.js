// Query types (step 2) and the observed-value list (step 3).
const NOT_APPLICABLE_TIP = 'No aplicable a este modelo';

const QUERY_TYPES = [
  { type: 'error', radio: 'qt-err', table: 'codigos_error', name: 'step.2.opt_error_t', text: (r) => r.cod + ' — ' + tField(r, 'titulo') },
  {
    type: 'alert',
    radio: 'qt-alert',
    table: 'codigos_alerta',
    name: 'step.2.opt_alert_t',
    text: (r) => r.cod + ' — ' + tField(r, 'titulo'),
  },
  {
    type: 'led',
    radio: 'qt-led',
    table: 'patrones_led',
    name: 'step.2.opt_led_t',
    text: (r) => tField(r, 'titulo') + ' — ' + tField(r, 'significado'),
  },
  {
    type: 'beep',
    radio: 'qt-beep',
    table: 'patrones_pitido',
    name: 'step.2.opt_beep_t',
    text: (r) => tField(r, 'titulo') + ' — ' + tField(r, 'significado'),
  },
  { type: 'symptom', radio: 'qt-sym', table: 'escenarios_combinados', name: 'step.2.opt_sym_t', text: (r) => tField(r, 'titulo') },
];

const QUERY_TABLE = Object.fromEntries(QUERY_TYPES.map((q) => [q.type, q.table]));

// A query type by the name step 2 gives it, in the current language; an unknown type as it is.
function queryTypeLabel(type) {
  const q = QUERY_TYPES.find((x) => x.type === type);
  return q ? t(q.name) : String(type);
}

function queryTypeAvailable(fam, q) {
  return !!fam && Array.isArray(fam[q.table]) && fam[q.table].length > 0;
}

function updateQueryTypes() {
  const fam = familyOf(state.model);
  for (const q of QUERY_TYPES) {
    const radio = document.getElementById(q.radio);
    if (!radio) continue;
    const ok = queryTypeAvailable(fam, q);
    radio.disabled = !ok;
    radio.checked = false;
    const label = radio.nextElementSibling;
    if (label) label.setAttribute('title', ok ? '' : NOT_APPLICABLE_TIP);
  }
}

function onQueryTypeChange(ev) {
  const radio = ev.target;
  if (!radio.checked || radio.disabled) return;
  state.queryType = radio.value;
  state.value = '';
  state.ledPick = {};
  $('#btn-diag').disabled = true;
  populateValues();
  const step3 = $('#step-input');
  step3.style.display = '';
  step3.scrollIntoView({ behavior: scrollMotion(), block: 'nearest' });
  updateStepStates();
}

function populateValues() {
  const sel = $('#value-select');
  const placeholder = placeholderOption(t('step.3.placeholder'));
  sel.replaceChildren(placeholder);
  renderValueAids();
  if (!state.model || !state.queryType) return;
  const fam = familyOf(state.model);
  sel.disabled = false;
  const q = QUERY_TYPES.find((x) => x.type === state.queryType);
  if (!q || !fam) return;
  setMarkup($('#value-label'), html`${t('step.3.' + q.type + '.label')} <span class="req">*</span>`);
  $('#step3-desc').textContent = t('step.3.' + q.type + '.desc');
  const rows = Array.isArray(fam[q.table]) ? fam[q.table] : [];
  rows.forEach((row, i) => {
    if (!valueOffered(q.type, fam, row)) return;
    const opt = document.createElement('option');
    opt.value = rowKey(row, i);
    opt.textContent = q.text(row);
    sel.appendChild(opt);
  });
  if (state.value) {
    const match = Array.from(sel.options).find((o) => o.value === state.value);
    if (match) match.selected = true;
  }
}

// Step 3 redrawn from state after its value was set elsewhere than in the list (the LED picker).
function refreshValueStep() {
  populateValues();
  $('#btn-diag').disabled = !state.value;
  updateStepStates();
}
