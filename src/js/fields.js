// Reading knowledge-base records and the UI string table: own keys only, what counts as missing,
// and the text of a language with Spanish as fallback. Pure: the language is an argument.

export function hasOwn(obj, key) {
  return obj !== null && typeof obj === 'object' && Object.prototype.hasOwnProperty.call(obj, key);
}

// Absent, null, '', 0 and false count as missing; an empty list counts as present.
export function isPresent(v) {
  return v !== undefined && v !== null && v !== '' && v !== 0 && v !== false;
}

export function isNonEmptyList(v) {
  return Array.isArray(v) && v.length > 0;
}

// A UI string of the table in the language, else in Spanish, else the key itself.
export function stringIn(table, lang, key) {
  const entry = hasOwn(table, key) ? table[key] : null;
  if (!entry) return key;
  return entry[lang] || entry.es || key;
}

function pickField(lang, record, base) {
  if (record === undefined || record === null) return undefined;
  const own = record[base + '_' + lang];
  if (isPresent(own)) return own;
  return isPresent(record[base]) ? record[base] : undefined;
}

// A translated field as text: <base>_<lang> when present, else <base>, else ''.
export function fieldIn(lang, record, base) {
  const v = pickField(lang, record, base);
  return v === undefined ? '' : String(v);
}

// A translated list field: <base>_<lang> when present, else <base>, else [].
export function fieldListIn(lang, record, base) {
  const v = pickField(lang, record, base);
  return Array.isArray(v) ? v : [];
}

// Key of a diagnosable row: its cod, else its id, else its position in the table.
export function rowKey(row, index) {
  if (row && typeof row.cod === 'string' && row.cod !== '') return row.cod;
  if (row && typeof row.id === 'string' && row.id !== '') return row.id;
  return String(index);
}

export function findRow(table, key) {
  if (!Array.isArray(table)) return null;
  const i = table.findIndex((row, idx) => rowKey(row, idx) === key);
  return i < 0 ? null : table[i];
}
