// The window's history as a list of diagnoses: each one opened, and a change of model that closes
// one, is an entry of the one page (no navigation), so that Back and Forward (Alt+Left, the
// mouse's back button) step between them. The entries are kept by the engine; this module only
// writes them and says whether one is being restored, which must write none.
import { hasOwn } from './fields.js';

export const navHistory = { restoring: false };

// What an entry holds: the model, and when a diagnosis was open its query type, value and the
// LEDs set in the picker.
export function entryOf(ref, type, key, pick) {
  return { sai: 'diagnosis', ref: ref || '', type: type || '', key: key || '', pick: Object.assign({}, pick) };
}

// An entry of this page's own, as read back from the engine (anything else reads as none).
export function readEntry(data) {
  if (!data || data.sai !== 'diagnosis') return entryOf('', '', '', {});
  const text = (name) => (typeof data[name] === 'string' ? data[name] : '');
  const pick = data.pick !== null && typeof data.pick === 'object' ? data.pick : {};
  const kept = {};
  for (const colour of Object.keys(pick)) if (hasOwn(pick, colour) && typeof pick[colour] === 'string') kept[colour] = pick[colour];
  return entryOf(text('ref'), text('type'), text('key'), kept);
}

function sameEntry(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}

// A new entry after one that shows a diagnosis, so that Back returns to it; otherwise the current
// entry is rewritten (choosing a model, then a diagnosis, is one step back, not two).
export function recordEntry(entry) {
  if (navHistory.restoring) return;
  const here = readEntry(history.state);
  if (sameEntry(here, entry)) return;
  if (here.key) history.pushState(entry, '');
  else history.replaceState(entry, '');
}
