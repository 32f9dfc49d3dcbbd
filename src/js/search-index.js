// The whole-range search's index and ranking: every diagnosable row of every family, found by what
// the technician sees or hears (a code, a light or beep pattern, words of a symptom), and every
// model, found by what is written on it or said of it (reference, rating, technology, family).
// Pure: the knowledge base, the language and the tables are arguments, so it runs under Node too.
import { fieldIn, fieldListIn, hasOwn, isPresent, rowKey } from './fields.js';
import { LANGS } from './locales.js';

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

// A number and the unit after it are one word ("30 kVA" is "30kva"), in the texts and the query
// alike, so that a rating is found as one and "10 kVA" is not matched by a "10" in a reference.
// A decimal point or comma before a unit becomes a "p", which no split cuts: "1,5 kVA" is "1p5kva".
const NUMBER_UNIT = /(\d)\s+(kva|va|kw|w|ah|v)(?![a-z0-9])/g;
const DECIMAL_UNIT = /(\d)[.,](\d+(?:kva|va|kw|w|ah|v))(?![a-z0-9])/g;

function wordsOf(text) {
  return foldText(text)
    .replace(NUMBER_UNIT, '$1$2')
    .replace(DECIMAL_UNIT, '$1p$2')
    .split(/[^a-z0-9]+/)
    .filter(Boolean);
}

// Words a technician uses for a technology that its names and descriptions (read in every
// language, whatever the page shows) leave out: the other genders and the Portuguese spellings.
const TECH_WORDS = {
  INTERACTIVO: 'interactivo interactiva interativo interativa',
  'INT-SINU': 'interactivo interactiva interativo interativa senoidal',
  ONLINE: 'monofasico monofasica',
  'ONLINE-TRI': 'trifasico trifasica',
};

// How a rating is written: the name gives "30000VA / 30000W"; "30 kVA" and "30 kW" (and
// "1,5 kVA" for 1500 VA) are added.
function ratingWords(model) {
  const words = [];
  for (const [value, unit] of [
    [model.va, 'va'],
    [model.w, 'w'],
  ]) {
    if (!Number.isInteger(value) || value <= 0) continue;
    words.push(value + unit);
    if (value % 100 === 0) words.push(String(value / 1000).replace('.', 'p') + 'k' + unit);
  }
  return words;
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

// The words that find a model: as its title its reference, name, rating and technology (in every
// language, since the technicians' words for it cross languages); beside them its family's name.
function modelWords(data, lang, model, famId) {
  const tech = hasOwn(data.tecnologias, model.tec) ? data.tecnologias[model.tec] : null;
  const techTexts = tech ? LANGS.flatMap((l) => [fieldIn(l, tech, 'nombre'), fieldIn(l, tech, 'desc')]) : [];
  const title = [model.ref, fieldIn(lang, model, 'nombre'), ...ratingWords(model), ...techTexts, TECH_WORDS[model.tec] || ''];
  return { title: wordsOf(title.join(' ')), other: wordsOf(fieldIn(lang, data.familias_fallos[famId], 'nombre')) };
}

// Every model that can be diagnosed, then every diagnosable row, in the language, and for each
// word the entries that hold it in their title (with the code) or anywhere. Entries are numbered
// in that order, which breaks ties. `tables` lists the query types as { type, table }. An entry's
// `refs` are the models it can open with, `familyRefs` all of its family's; a model's entry has the
// type "model" and its reference as key.
export function buildSearchIndex(data, lang, tables) {
  const rows = [];
  const vocab = new Map();
  const families = catalogueFamilies(data);
  for (const model of data.modelos || []) {
    if (!families.has(model.familia_fallos)) continue;
    const id = rows.length;
    const familyRefs = families.get(model.familia_fallos);
    rows.push({ id, famId: model.familia_fallos, refs: [model.ref], familyRefs, type: 'model', key: model.ref, row: model, code: '' });
    const words = modelWords(data, lang, model, model.familia_fallos);
    addPostings(vocab, words.title, id, 'title');
    addPostings(vocab, words.other, id, 'other');
  }
  for (const [famId, refs] of families) {
    const fam = data.familias_fallos[famId];
    for (const q of tables) {
      const table = Array.isArray(fam[q.table]) ? fam[q.table] : [];
      table.forEach((row, i) => {
        const id = rows.length;
        const code = isPresent(row.cod) ? String(row.cod) : '';
        rows.push({ id, famId, refs, familyRefs: refs, type: q.type, key: rowKey(row, i), row, code: foldText(code) });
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

// An error code as some panels and service sheets write it, "E14", "F14" or "Err 14": the letters
// say it is an error code, the rest is the code that the knowledge base keeps.
const PREFIXED_CODE = /^(?:e|f|er|err)(\d[0-9a-z]?)$/;

// What a query word finds: the words it begins (typing is still going on) and, from five letters,
// the words it begins with one typo. A word with digits is a number, a code or a rating: a
// one-digit change is another one, so it forgives no typo, and a number ends where a digit would
// follow ("30" finds "30" and "30kva", never "300w").
function matcherOf(q) {
  if (/\d/.test(q)) {
    const endsInDigit = /\d$/.test(q);
    return (word) => word.startsWith(q) && !(endsInDigit && /\d/.test(word.charAt(q.length)));
  }
  return (word) => {
    if (word.startsWith(q)) return true;
    if (q.length < SEARCH_TYPO_MIN) return false;
    for (let n = q.length - 1; n <= q.length + 1 && n <= word.length; n += 1) {
      if (withinOneEdit(q, word.slice(0, n))) return true;
    }
    return false;
  };
}

function postingsOf(index, q) {
  const title = new Set();
  const any = new Set();
  const matches = matcherOf(q);
  index.vocab.forEach((posting, word) => {
    if (!matches(word)) return;
    posting.title.forEach((id) => title.add(id));
    posting.any.forEach((id) => any.add(id));
  });
  const prefixed = PREFIXED_CODE.exec(q);
  const codeRows = prefixed && index.vocab.get(prefixed[1]);
  for (const id of codeRows ? codeRows.title : []) {
    if (index.rows[id].type !== 'error' || index.rows[id].code !== prefixed[1]) continue;
    title.add(id);
    any.add(id);
  }
  return { title, any };
}

// Entries that hold every word of the query, best first by how well the query matches them: an
// exact code, then entries whose title holds every word, then the rest. Among equals the home
// family (that of the chosen model, or null) comes first, then catalogue order.
export function rankRows(index, query, home) {
  const folded = foldText(boundedQuery(query)).trim();
  const compact = folded.replace(/[\s-]+/g, '');
  const prefixed = PREFIXED_CODE.exec(compact);
  const words = prefixed ? [compact] : [...new Set(wordsOf(folded))];
  if (words.length === 0) return [];
  const code = prefixed ? prefixed[1] : folded.replace(/\s+/g, '');
  const isCode = (entry) => entry.code !== '' && entry.code === code && (!prefixed || entry.type === 'error');
  const hits = words.map((q) => postingsOf(index, q));
  const found = [];
  for (const id of hits[0].any) {
    if (!hits.every((h) => h.any.has(id))) continue;
    const entry = index.rows[id];
    const tier = isCode(entry) ? 0 : hits.every((h) => h.title.has(id)) ? 1 : 2;
    found.push({ entry, tier, elsewhere: home !== null && entry.famId !== home });
  }
  return found.sort((a, b) => a.tier - b.tier || a.elsewhere - b.elsewhere || a.entry.id - b.entry.id);
}
