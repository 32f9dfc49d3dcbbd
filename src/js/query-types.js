// The five ways a fault shows (step 2), the family table each one reads, and how a row of that
// table is named in step 3's list.
import { tField, t } from './i18n.js';
import { QUERY_TABLES } from './tables.js';

const codeAndTitle = (r) => r.cod + ' — ' + tField(r, 'titulo');
const titleAndMeaning = (r) => tField(r, 'titulo') + ' — ' + tField(r, 'significado');

// How step 3's list names a row of each table.
const VALUE_TEXT = {
  error: codeAndTitle,
  alert: codeAndTitle,
  led: titleAndMeaning,
  beep: titleAndMeaning,
  symptom: (r) => tField(r, 'titulo'),
};

export const QUERY_TYPES = Object.freeze(QUERY_TABLES.map((q) => Object.freeze({ ...q, text: VALUE_TEXT[q.type] })));

export const QUERY_TABLE = Object.freeze(Object.fromEntries(QUERY_TYPES.map((q) => [q.type, q.table])));

export function queryTypeOf(type) {
  return QUERY_TYPES.find((x) => x.type === type) || null;
}

// A query type by the name step 2 gives it, in the current language; an unknown type as it is.
export function queryTypeLabel(type) {
  const q = queryTypeOf(type);
  return q ? t(q.name) : String(type);
}
