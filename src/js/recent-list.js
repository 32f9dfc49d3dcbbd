// The stored list of recent diagnoses read defensively: whatever another run, another version or
// a damaged profile left under the key, the page gets a list of well-formed entries. Pure.
import { hasOwn } from './fields.js';

export const RECENT_MAX = 10;

// The furthest a Date reaches either side of 1970, in ms; a time beyond it cannot be shown.
const DATE_RANGE_MS = 8.64e15;

function isRecentEntry(e, queryTable) {
  return (
    e !== null &&
    typeof e === 'object' &&
    typeof e.ref === 'string' &&
    typeof e.type === 'string' &&
    typeof e.key === 'string' &&
    Number.isFinite(e.at) &&
    Math.abs(e.at) <= DATE_RANGE_MS &&
    hasOwn(queryTable, e.type)
  );
}

// The entries of the stored text that are well formed, newest first as stored, at most RECENT_MAX;
// an entry that is not is dropped, and text that is no list gives none. `queryTable` maps each
// query type to its table.
export function parseRecentList(text, queryTable) {
  let list;
  try {
    list = JSON.parse(text || '[]');
  } catch {
    return [];
  }
  if (!Array.isArray(list)) return [];
  return list
    .filter((e) => isRecentEntry(e, queryTable))
    .slice(0, RECENT_MAX)
    .map(({ ref, type, key, at }) => ({ ref, type, key, at }));
}
