// Localisation: UI strings, translated knowledge-base fields, numbers and dates in the language of
// `state`. The UI strings come from the document's strings element, which the build fills from
// src/i18n/strings.json.
import { readDataElement } from './dom.js';
import { fieldIn, fieldListIn, hasOwn, stringIn } from './fields.js';
import {
  LANGS,
  formatClockIn,
  formatLongDateIn,
  formatMeasureIn,
  formatNumberIn,
  formatShortTimeIn,
  formatTicketDateIn,
  pluralIn,
} from './locales.js';
import { html, trustedMarkup } from './markup.js';
import { state } from './state.js';
import { readStored } from './storage.js';

const I18N = readDataElement('strings');
export const LANG_STORAGE_KEY = 'orvane-sai-lang';

export function currentLang() {
  return state.lang;
}

export function readStoredLang() {
  const lang = readStored(LANG_STORAGE_KEY);
  return LANGS.includes(lang) ? lang : 'es';
}

export function hasString(key) {
  return hasOwn(I18N, key);
}

export function t(key) {
  return stringIn(I18N, currentLang(), key);
}

// A UI string that carries its own tags (the help, the hero title): the page's markup, not data.
export function tHtml(key) {
  return trustedMarkup(t(key));
}

// A control's label whose leading or trailing symbol ("🖨 Print", "← Back", "Diagnose →") is
// drawn but not read: screen readers otherwise speak it as part of the name.
const LEADING_SYMBOL = /^([^\p{L}\p{N}\s¿¡«"(]+)\s+(.*)$/su;

const TRAILING_SYMBOL = /^(.*[\p{L}\p{N}])\s+([^\p{L}\p{N}\s]+)$/su;
export function tLabel(key) {
  const text = t(key);
  const m = LEADING_SYMBOL.exec(text);
  if (m) return html`<span aria-hidden="true">${m[1]}</span> ${m[2]}`;
  const end = TRAILING_SYMBOL.exec(text);
  return end ? html`${end[1]} <span aria-hidden="true">${end[2]}</span>` : html`${text}`;
}

// The form of a counted word for n: the key's ".one" or ".other" string by the language's rules.
export function tPlural(key, n) {
  const form = key + '.' + pluralIn(currentLang(), n);
  return hasString(form) ? t(form) : t(key + '.other');
}

export function tField(record, base) {
  return fieldIn(currentLang(), record, base);
}

export function tFieldList(record, base) {
  return fieldListIn(currentLang(), record, base);
}

export function formatNumber(n) {
  return formatNumberIn(currentLang(), n);
}

export function formatMeasure(n, digits) {
  return formatMeasureIn(currentLang(), n, digits);
}

export function formatClock(date) {
  return formatClockIn(currentLang(), date);
}

export function formatTicketDate(date) {
  return formatTicketDateIn(currentLang(), date);
}

export function formatShortTime(date) {
  return formatShortTimeIn(currentLang(), date);
}

export function formatLongDate(date) {
  return formatLongDateIn(currentLang(), date);
}
