// Knowledge base: the catalogue parsed once from the document's data element, the fault families
// when first read; read-only afterwards.
import { readDataElement } from './dom.js';
import { hasOwn } from './fields.js';
import { currentLang, hasString, t, tField } from './i18n.js';
import { boundedQuery } from './search-index.js';

export const DATA = readDataElement('data');

// The fault families come as text from families.js, a script beside the document that the engine
// runs once the document is parsed, after the first screen is drawn. Each family is parsed the
// first time it is read and kept from then on; until the script has run, the catalogue has no
// families, and what needs them is drawn again when they come (onFamilies).
const families = { attached: false, waiting: [] };

function attachFamilies(data, texts) {
  if (!Array.isArray(texts)) return false;
  const target = data.familias_fallos || (data.familias_fallos = {});
  for (const [id, text] of texts) {
    Object.defineProperty(target, id, {
      configurable: true,
      enumerable: true,
      get() {
        const value = JSON.parse(text);
        Object.defineProperty(target, id, { value, configurable: true, enumerable: true, writable: true });
        return value;
      },
    });
  }
  families.attached = true;
  return true;
}

function familiesArrived() {
  if (!attachFamilies(DATA, globalThis.kbFamilies)) return;
  performance.mark('families-ready');
  for (const callback of families.waiting.splice(0)) callback();
}

// Runs the callback once the families are in the catalogue: now if they are already.
export function onFamilies(callback) {
  if (families.attached) callback();
  else families.waiting.push(callback);
}

if (!attachFamilies(DATA, globalThis.kbFamilies)) {
  const script = document.getElementById('families');
  if (script) {
    script.addEventListener('load', familiesArrived);
    script.addEventListener('error', () => console.error('families.js did not load: the fault families are missing'));
  }
}

// The models grouped by technology, in catalogue order: each technology where its first model
// stands, holding its models in their own order. Lists of models show them so.
export function modelsByTech(models) {
  const groups = new Map();
  for (const m of models) {
    if (!groups.has(m.tec)) groups.set(m.tec, []);
    groups.get(m.tec).push(m);
  }
  return Array.from(groups, ([tech, list]) => ({ tech, models: list }));
}

// Distinct technology ids of the models, in order of first appearance, with their model counts.
export function techsOffered() {
  return modelsByTech(DATA.modelos || []).map((g) => ({ id: g.tech, count: g.models.length }));
}

// Localised technology name; the bare id when the record or its name is missing.
export function techName(id) {
  const rec = hasOwn(DATA.tecnologias, id) ? DATA.tecnologias[id] : null;
  return (rec && tField(rec, 'nombre')) || String(id);
}

// Lookups over the catalogue, which never changes once read: models by reference, and each model's
// searchable text per language, made on first use.
const catalogue = { byRef: null, haystacks: new Map(), withData: null };

export function modelByRef(ref) {
  if (!ref) return null;
  if (!catalogue.byRef) {
    catalogue.byRef = new Map();
    for (const m of DATA.modelos || []) if (!catalogue.byRef.has(m.ref)) catalogue.byRef.set(m.ref, m);
  }
  return catalogue.byRef.get(ref) || null;
}

// Reference, localised name, VA and W of each model, lower-cased, in the current language.
function haystacks() {
  const key = currentLang();
  if (!catalogue.haystacks.has(key)) {
    const texts = new Map();
    for (const m of DATA.modelos || [])
      texts.set(m, [String(m.ref).toLowerCase(), tField(m, 'nombre').toLowerCase(), String(m.va), String(m.w)]);
    catalogue.haystacks.set(key, texts);
  }
  return catalogue.haystacks.get(key);
}

// Models of the technology filter (if any) whose reference, localised name, VA or W contains the text.
export function modelsMatching(tech, text) {
  const needle = boundedQuery(text || '')
    .trim()
    .toLowerCase();
  const models = DATA.modelos || [];
  if (!tech && !needle) return models.slice();
  const texts = needle ? haystacks() : null;
  return models.filter((m) => {
    if (tech && m.tec !== tech) return false;
    return !needle || texts.get(m).some((field) => field.includes(needle));
  });
}

export function techRecordOf(model) {
  return model && hasOwn(DATA.tecnologias, model.tec) ? DATA.tecnologias[model.tec] : null;
}

// A model's format (TORRE, RACK-TORRE, ...) in words of the current language; unknown ones as stored.
export function formatName(format) {
  const key = 'format.' + format;
  return hasString(key) ? t(key) : String(format);
}

export function familyOf(model) {
  const id = model && model.familia_fallos;
  return id && hasOwn(DATA.familias_fallos, id) ? DATA.familias_fallos[id] : null;
}

export function familyName(famId) {
  return tField(DATA.familias_fallos[famId], 'nombre');
}

export function modelsWithData() {
  if (catalogue.withData === null) catalogue.withData = (DATA.modelos || []).filter((m) => m.familia_fallos).length;
  return catalogue.withData;
}

// Shared picture and its localised caption, or null when the key names nothing.
export function mediaByRef(key) {
  const media = DATA.media;
  if (!key || !hasOwn(media, key) || !media[key]) return null;
  return { src: String(media[key]), caption: tField(media, key + '_caption') };
}
