// Localisation: UI strings, translated knowledge-base fields and numbers in the language of `state`.
const LANGS = ['es', 'en', 'pt'];
const LANG_STORAGE_KEY = 'orvane-sai-lang';
const NUMBER_LOCALES = { es: 'es-ES', en: 'en-US', pt: 'pt-PT' };

function currentLang() {
  return state ? state.lang : 'es';
}

function readStoredLang() {
  const lang = readStored(LANG_STORAGE_KEY);
  return LANGS.includes(lang) ? lang : 'es';
}

function t(key) {
  const entry = Object.prototype.hasOwnProperty.call(I18N, key) ? I18N[key] : null;
  if (!entry) return key;
  return entry[currentLang()] || entry.es || key;
}

// A UI string that carries its own tags (the help, the hero title): the page's markup, not data.
function tHtml(key) {
  return trustedMarkup(t(key));
}

// A few texts are fixed per language instead of living in I18N; Spanish serves any other code.
function pickLang(es, en, pt) {
  const lang = currentLang();
  if (lang === 'en') return en;
  if (lang === 'pt') return pt;
  return es;
}

// Absent, null, '', 0 and false count as missing; an empty list counts as present.
function isPresent(v) {
  return v !== undefined && v !== null && v !== '' && v !== 0 && v !== false;
}

function pickField(record, base) {
  if (record === undefined || record === null) return undefined;
  const own = record[base + '_' + currentLang()];
  if (isPresent(own)) return own;
  return isPresent(record[base]) ? record[base] : undefined;
}

function tField(record, base) {
  const v = pickField(record, base);
  return v === undefined ? '' : String(v);
}

function tFieldList(record, base) {
  const v = pickField(record, base);
  return Array.isArray(v) ? v : [];
}

// Power figures: locale digit grouping of the current language, no decimals.
// One formatter per locale, made on first use: toLocaleString builds a new one on every call, and
// that cost about a millisecond of each redraw.
const NUMBER_FORMATS = {};

function formatNumber(n) {
  const locale = NUMBER_LOCALES[currentLang()] || 'es-ES';
  const format = NUMBER_FORMATS[locale] || (NUMBER_FORMATS[locale] = new Intl.NumberFormat(locale, { maximumFractionDigits: 0 }));
  return format.format(Number(n));
}
