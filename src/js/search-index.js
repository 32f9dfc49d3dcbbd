// The whole-range search's index and ranking: every diagnosable row of every family, found by what
// the technician sees or hears (a code, a light or beep pattern, words of a symptom). Pure: the
// knowledge base, the language and the tables are arguments, so it runs under Node as well.
import { fieldIn, fieldListIn, hasOwn, isPresent, rowKey } from './fields.js';

// Shorter words are too often other words with one letter changed to forgive a typo in them.
const SEARCH_TYPO_MIN = 5;

// What a technician types into a search or a filter; the rest of a longer text (a paste) is
// ignored, and the box says so, so that no paste can make a keystroke scan the index for ever.
export const QUERY_MAX = 60;

export function boundedQuery(text) {
  return String(text).slice(0, QUERY_MAX);
}

// Lower case without accents, so that "bateria" finds "batería" and "BATERÍA" alike. The texts
// are Latin script, whose accents decompose into the combining marks U+0300 to U+036F; a plain
// range is several times faster than a Unicode property class here.
function foldText(text) {
  const lower = String(text).toLowerCase();
  return /[^ -~]/.test(lower) ? lower.normalize('NFD').replace(/[\u0300-\u036f]/g, '') : lower;
}

function wordsOf(text) {
  return foldText(text)
    .split(/[^a-z0-9]+/)
    .filter(Boolean);
}

// Families in catalogue order (the order the model list reaches them) with the refs of their
// models; a family that no model uses cannot be diagnosed and is left out.
function catalogueFamilies(data) {
  const families = new Map();
  for (const m of data.modelos || []) {
    if (!m.familia_fallos || !hasOwn(data.familias_fallos, m.familia_fallos)) continue;
    if (!families.has(m.familia_fallos)) families.set(m.familia_fallos, []);
    families.get(m.familia_fallos).push(m.ref);
  }
  return families;
}

function addPostings(vocab, words, id, field) {
  for (const word of new Set(words)) {
    if (!vocab.has(word)) vocab.set(word, { title: [], any: [] });
    const posting = vocab.get(word);
    if (field === 'title') posting.title.push(id);
    if (posting.any[posting.any.length - 1] !== id) posting.any.push(id);
  }
}

// Every diagnosable row in the language, and for each word the rows that hold it in their title
// (with the code) or anywhere. Rows are numbered in catalogue order, which breaks ties. `tables`
// lists the query types as { type, table }.
export function buildSearchIndex(data, lang, tables) {
  const rows = [];
  const vocab = new Map();
  for (const [famId, refs] of catalogueFamilies(data)) {
    const fam = data.familias_fallos[famId];
    for (const q of tables) {
      const table = Array.isArray(fam[q.table]) ? fam[q.table] : [];
      table.forEach((row, i) => {
        const id = rows.length;
        const code = isPresent(row.cod) ? String(row.cod) : '';
        rows.push({ id, famId, refs, type: q.type, key: rowKey(row, i), row, code: foldText(code) });
        addPostings(vocab, wordsOf(code + ' ' + fieldIn(lang, row, 'titulo')), id, 'title');
        const other = [fieldIn(lang, row, 'significado'), fieldIn(lang, row, 'desc'), ...fieldListIn(lang, row, 'causas')].join(' ');
        addPostings(vocab, wordsOf(other), id, 'other');
      });
    }
  }
  return { lang, rows, vocab };
}

// One substitution, insertion, deletion or swap of neighbours turns a into b.
function withinOneEdit(a, b) {
  if (a === b) return true;
  if (a.length === b.length) {
    let i = 0;
    while (a[i] === b[i]) i += 1;
    if (a.slice(i + 1) === b.slice(i + 1)) return true;
    return a[i] === b[i + 1] && a[i + 1] === b[i] && a.slice(i + 2) === b.slice(i + 2);
  }
  const [short, long] = a.length < b.length ? [a, b] : [b, a];
  if (long.length - short.length !== 1) return false;
  let i = 0;
  while (i < short.length && short[i] === long[i]) i += 1;
  return short.slice(i) === long.slice(i + 1);
}

// A query word finds the words it begins (typing is still going on) and, from five letters, the
// words it begins with one typo.
function wordMatches(q, word) {
  if (word.startsWith(q)) return true;
  if (q.length < SEARCH_TYPO_MIN) return false;
  for (let n = q.length - 1; n <= q.length + 1 && n <= word.length; n += 1) {
    if (withinOneEdit(q, word.slice(0, n))) return true;
  }
  return false;
}

function postingsOf(index, q) {
  const title = new Set();
  const any = new Set();
  index.vocab.forEach((posting, word) => {
    if (!wordMatches(q, word)) return;
    posting.title.forEach((id) => title.add(id));
    posting.any.forEach((id) => any.add(id));
  });
  return { title, any };
}

// Rows that hold every word of the query, best first: the home family (that of the chosen model,
// or null), then an exact code, then rows whose title holds every word, then the rest; catalogue
// order within each.
export function rankRows(index, query, home) {
  const folded = foldText(boundedQuery(query)).trim();
  const words = [...new Set(wordsOf(folded))];
  if (words.length === 0) return [];
  const code = folded.replace(/\s+/g, '');
  const hits = words.map((q) => postingsOf(index, q));
  const found = [];
  for (const id of hits[0].any) {
    if (!hits.every((h) => h.any.has(id))) continue;
    const entry = index.rows[id];
    const tier = entry.code === code ? 0 : hits.every((h) => h.title.has(id)) ? 1 : 2;
    found.push({ entry, tier, elsewhere: home !== null && entry.famId !== home });
  }
  return found.sort((a, b) => a.elsewhere - b.elsewhere || a.tier - b.tier || a.entry.id - b.entry.id);
}
