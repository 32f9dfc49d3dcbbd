// Step 3's LED picker: the family's front-panel LEDs, each cycled by click or keyboard through the
// states its patterns use, narrowing the list of LED patterns to those that match. This module
// changes `state.ledPick` and draws the picker; step 3 (query.js) binds it and redraws the list.
import { hasOwn, isNonEmptyList, rowKey } from './fields.js';
import { t } from './i18n.js';
import { familyOf } from './kb.js';
import { html } from './markup.js';
import { $, setMarkup } from './dom.js';
import { familyLedList, ledClass, ledCssColour, ledEstadoDe, ledLabel } from './mockups.js';
import { state } from './state.js';
import { LED_STATES } from './vocabulary.js';

// Cycle order after "not set": the vocabulary's order (off, steady, then from the slowest
// blinking to the fastest).
const LED_PICK_ORDER = LED_STATES.map((s) => s.id);

function ledPickRows(fam) {
  return fam && isNonEmptyList(fam.patrones_led) ? fam.patrones_led : [];
}

function ledPickShown(fam) {
  return state.queryType === 'led' && ledPickRows(fam).length > 0;
}

// States one LED takes across the family's patterns; a state no pattern uses would only lead nowhere.
function ledPickStates(fam, colour) {
  const used = new Set(ledPickRows(fam).map((r) => ledEstadoDe(r, colour)));
  return LED_PICK_ORDER.filter((s) => used.has(s));
}

function ledPickOf(colour) {
  return hasOwn(state.ledPick, colour) ? state.ledPick[colour] : '';
}

function ledRowMatchesPick(fam, row) {
  return familyLedList(fam).every((c) => !ledPickOf(c) || ledEstadoDe(row, c) === ledPickOf(c));
}

// Whether step 3's list offers a row: LED patterns as narrowed by the picker, anything else always.
export function valueOffered(type, fam, row) {
  return type !== 'led' || ledRowMatchesPick(fam, row);
}

function ledPickMatchKeys(fam) {
  const keys = [];
  ledPickRows(fam).forEach((row, i) => {
    if (ledRowMatchesPick(fam, row)) keys.push(rowKey(row, i));
  });
  return keys;
}

function ledPickStateText(st) {
  return t('ledpick.state.' + (st || 'any'));
}

function ledPickCountText(n) {
  if (n === 0) return t('ledpick.count_none');
  if (n === 1) return t('ledpick.count_one');
  return t('ledpick.count_many').replace('{n}', () => String(n));
}

function ledPickItem(colour) {
  const st = ledPickOf(colour);
  const lit = ledClass(st, ledCssColour(colour));
  const text = ledPickStateText(st);
  const label = ledLabel(colour);
  return html`<div class="panel-mock-item led-pick-item"><button type="button" class="led-pick" data-led-pick="${colour}" aria-label="LED ${label}: ${text}" aria-describedby="led-picker-hint"><span class="led-dot${lit ? ' ' + lit : ''}${st ? '' : ' led-unset'}" aria-hidden="true"></span><span class="lbl">${label}</span></button><span class="led-pick-state">${text}</span></div>`;
}

export function renderLedPicker() {
  const box = $('#led-picker');
  if (!box) return;
  const fam = familyOf(state.model);
  const shown = ledPickShown(fam);
  box.hidden = !shown;
  setMarkup($('#led-picker-panel'), shown ? html`<div class="panel-mock led-pick-panel">${familyLedList(fam).map(ledPickItem)}</div>` : '');
  $('#led-picker-title').textContent = t('ledpick.title');
  $('#led-picker-hint').textContent = t('ledpick.hint');
  $('#led-picker-status').textContent = shown ? ledPickCountText(ledPickMatchKeys(fam).length) : '';
}

// A unique match is chosen at once; a chosen value the picked states rule out is dropped.
function settleLedValue(fam) {
  const keys = ledPickMatchKeys(fam);
  if (keys.length === 1) state.value = keys[0];
  else if (!keys.includes(state.value)) state.value = '';
}

export function stepLedPick(colour, step) {
  const fam = familyOf(state.model);
  const cycle = [''].concat(ledPickStates(fam, colour));
  const i = Math.max(0, cycle.indexOf(ledPickOf(colour)));
  state.ledPick = Object.assign({}, state.ledPick, { [colour]: cycle[(i + step + cycle.length) % cycle.length] });
  settleLedValue(fam);
}
