// Localisation: current language, UI strings, translated knowledge-base fields, language switch.
const LANGS = ['es', 'en', 'pt'];
const LANG_STORAGE_KEY = 'orvane-sai-lang';
const NUMBER_LOCALES = { es: 'es-ES', en: 'en-US', pt: 'pt-PT' };
let CURRENT_LANG = 'es';

function readStoredLang() {
  try {
    return window.localStorage.getItem(LANG_STORAGE_KEY) || 'es';
  } catch {
    return 'es';
  }
}

function t(key) {
  const entry = Object.prototype.hasOwnProperty.call(I18N, key) ? I18N[key] : null;
  if (!entry) return key;
  return entry[CURRENT_LANG] || entry.es || key;
}

// Absent, null, '', 0 and false count as missing; an empty list counts as present.
function isPresent(v) {
  return v !== undefined && v !== null && v !== '' && v !== 0 && v !== false;
}

function pickField(record, base) {
  if (record === undefined || record === null) return undefined;
  const own = record[base + '_' + CURRENT_LANG];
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
  const locale = NUMBER_LOCALES[CURRENT_LANG] || 'es-ES';
  const format = NUMBER_FORMATS[locale] || (NUMBER_FORMATS[locale] = new Intl.NumberFormat(locale, { maximumFractionDigits: 0 }));
  return format.format(Number(n));
}

function applyLang(code) {
  const lang = LANGS.includes(code) ? code : 'es';
  CURRENT_LANG = lang;
  try {
    window.localStorage.setItem(LANG_STORAGE_KEY, lang);
  } catch {
    // Storage unavailable or full: the switch still holds until the page closes.
  }
  document.documentElement.setAttribute('lang', lang);
  $$('.lang-btn').forEach((b) => b.classList.toggle('active', b.dataset.lang === lang));
  $$('[data-i18n]').forEach((el) => { el.textContent = t(el.getAttribute('data-i18n')); });
  $$('[data-i18n-html]').forEach((el) => { el.innerHTML = t(el.getAttribute('data-i18n-html')); });
  $$('[data-i18n-placeholder]').forEach((el) => el.setAttribute('placeholder', t(el.getAttribute('data-i18n-placeholder'))));
  $$('[data-i18n-aria]').forEach((el) => el.setAttribute('aria-label', t(el.getAttribute('data-i18n-aria'))));
  populateModels();
  updateModelSidebar();
  renderFicha();
  renderNotasInstalador();
  renderGuiaRapida();
  rebuildTechSelectLabels();
  renderHelp();
  populateValues();
  if (state.lastResult) renderResult(state.lastResult);
}
