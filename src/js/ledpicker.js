// Step 3's LED picker: the family's front-panel LEDs, each cycled by click or keyboard through the
// states its patterns use, narrowing the list of LED patterns to those that match; when none
// matches exactly, the nearest ones are offered with what differs. This module changes
// `state.ledPick` and draws the picker; step 3 (query.js) binds it and redraws the list.
import { hasOwn, isNonEmptyList, rowKey } from './fields.js';
import { hasString, t, tField } from './i18n.js';
import { familyOf } from './kb.js';
import { formatChoicesIn } from './locales.js';
import { html } from './markup.js';
import { $, setMarkup } from './dom.js';
import { familyLedList, ledClass, ledColourName, ledCssColour, ledEstadoDe, ledLabel } from './mockups.js';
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

// The LEDs set in the picker whose state the row does not share, with both states.
function ledPickDifferences(fam, row) {
  return familyLedList(fam)
    .filter((c) => ledPickOf(c) && ledEstadoDe(row, c) !== ledPickOf(c))
    .map((colour) => ({ colour, row: ledEstadoDe(row, colour), pick: ledPickOf(colour) }));
}

// The rows the picker offers, with their keys: those that match every LED set, else (when none
// does) the nearest, those that differ in the fewest LEDs. `exact` says which of the two it is.
function ledPickOffer(fam) {
  const scored = ledPickRows(fam).map((row, i) => ({ key: rowKey(row, i), row, off: ledPickDifferences(fam, row).length }));
  const fewest = Math.min(...scored.map((s) => s.off));
  return { exact: fewest === 0, rows: scored.filter((s) => s.off === fewest) };
}

// Which of a table's rows step 3's list offers: LED patterns as narrowed by the picker (scored
// once for the whole list), anything else always.
export function valueOffer(type, fam) {
  if (type !== 'led') return () => true;
  const offered = new Set(ledPickOffer(fam).rows.map((s) => s.row));
  return (row) => offered.has(row);
}

function ledPickStateText(st) {
  return t('ledpick.state.' + (st || 'any'));
}

// A state in the picker's words inside a sentence.
function ledPickStateWord(st) {
  return hasString('ledpick.state.' + st) ? ledPickStateText(st).toLocaleLowerCase(state.lang) : String(st);
}

function ledPickCountText(offer) {
  const n = offer.rows.length;
  if (!offer.exact) return t('ledpick.count_near');
  if (n === 1) return t('ledpick.count_one');
  return t('ledpick.count_many').replace('{n}', () => String(n));
}

// What the LED can show on this model, as the list of its states in words.
function ledPickStatesText(fam, colour) {
  const words = ledPickStates(fam, colour).map(ledPickStateWord);
  return t('ledpick.can_show').replace('{states}', () => formatChoicesIn(state.lang, words));
}

function ledPickItem(fam, colour) {
  const st = ledPickOf(colour);
  const lit = ledClass(st, ledCssColour(colour));
  const text = ledPickStateText(st);
  const label = ledLabel(colour);
  const statesId = 'led-pick-states-' + colour;
  return html`<div class="panel-mock-item led-pick-item"><button type="button" class="led-pick" data-led-pick="${colour}" aria-label="LED ${label}: ${text}" aria-describedby="${statesId} led-picker-hint"><span class="led-dot${lit ? ' ' + lit : ''}${st ? '' : ' led-unset'}" aria-hidden="true"></span><span class="lbl">${label}</span></button><span class="led-pick-state">${text}</span><span class="led-pick-states" id="${statesId}">${ledPickStatesText(fam, colour)}</span></div>`;
}

// "green: off instead of steady on" for each LED in which the row differs from the pick, in the
// picker's own words for the states.
function ledDifferenceText(differences) {
  const parts = differences.map((d) =>
    t('ledpick.differs')
      .replace('{led}', () => ledColourName(d.colour))
      .replace('{row}', () => ledPickStateWord(d.row))
      .replace('{pick}', () => ledPickStateWord(d.pick)),
  );
  // A semicolon, not the language's "and": a state's own words may hold a comma.
  return parts.join('; ');
}

// The result's and the ticket's line for a pattern opened as the nearest to the LEDs set: where
// the unit's panel differs from it, so that neither claims the pattern was seen; '' otherwise.
export function ledDifferencesLine(type, fam, row) {
  const differences = type === 'led' ? ledPickDifferences(fam, row) : [];
  return differences.length ? t('res.led_differs').replace('{differences}', () => ledDifferenceText(differences)) : '';
}

function nearItem(fam, { key, row }) {
  return html`<li><button type="button" class="led-near" data-led-near="${key}"><span class="led-near-title">${tField(row, 'titulo')}</span> <span class="led-near-diff">${ledDifferenceText(ledPickDifferences(fam, row))}</span></button></li>`;
}

function ledNearList(fam, offer) {
  if (offer.exact) return '';
  return html`<h4 class="led-near-head" id="led-near-head">${t('ledpick.near_title')}</h4><ul class="led-near-list" aria-labelledby="led-near-head">${offer.rows.map((s) => nearItem(fam, s))}</ul>`;
}

export function renderLedPicker() {
  const box = $('#led-picker');
  if (!box) return;
  const fam = familyOf(state.model);
  const shown = ledPickShown(fam);
  box.hidden = !shown;
  const offer = shown ? ledPickOffer(fam) : null;
  setMarkup(
    $('#led-picker-panel'),
    shown ? html`<div class="panel-mock led-pick-panel">${familyLedList(fam).map((c) => ledPickItem(fam, c))}</div>` : '',
  );
  setMarkup($('#led-picker-near'), shown ? ledNearList(fam, offer) : '');
  $('#led-picker-title').textContent = t('ledpick.title');
  $('#led-picker-hint').textContent = t('ledpick.hint');
  $('#led-picker-status').textContent = shown ? ledPickCountText(offer) : '';
}

// A unique exact match is chosen at once; a chosen value the picked states no longer match is
// dropped, also when it is among the nearest (it would otherwise stay chosen unnoticed).
function settleLedValue(fam) {
  const offer = ledPickOffer(fam);
  const keys = offer.rows.map((s) => s.key);
  if (offer.exact && keys.length === 1) state.value = keys[0];
  else if (!offer.exact || !keys.includes(state.value)) state.value = '';
}

export function stepLedPick(colour, step) {
  const fam = familyOf(state.model);
  const cycle = [''].concat(ledPickStates(fam, colour));
  const i = Math.max(0, cycle.indexOf(ledPickOf(colour)));
  state.ledPick = Object.assign({}, state.ledPick, { [colour]: cycle[(i + step + cycle.length) % cycle.length] });
  settleLedValue(fam);
}

// A pick kept in a history entry, set again as it was: only the family's LEDs, each in a state
// its patterns use, so that an entry from an older page cannot set what the picker cannot show.
export function restoreLedPick(pick) {
  const fam = familyOf(state.model);
  const kept = {};
  for (const colour of familyLedList(fam)) {
    const st = hasOwn(pick, colour) ? pick[colour] : '';
    if (ledPickStates(fam, colour).includes(st)) kept[colour] = st;
  }
  state.ledPick = kept;
}
