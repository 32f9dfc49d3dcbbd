// The page's languages and the one locale each uses for numbers and dates, with the formatters
// made once per locale (building one costs more than a whole redraw of what it formats).
export const LANGS = ['es', 'en', 'pt'];

const LOCALES = Object.freeze({ es: 'es-ES', en: 'en-GB', pt: 'pt-PT' });

const FORMATTERS = new Map();

function formatter(lang, kind, make) {
  const locale = LOCALES[lang] || LOCALES.es;
  const key = locale + ' ' + kind;
  if (!FORMATTERS.has(key)) FORMATTERS.set(key, make(locale));
  return FORMATTERS.get(key);
}

// Texts formatted lately, by language, kind and value. The units of a site report the same few
// values, read in the same second, at every poll; formatting each again is slow in WebKit's engine.
// Emptied when full.
const FORMATTED = new Map();
const FORMATTED_MAX = 2048;

function remembered(key, format) {
  let text = FORMATTED.get(key);
  if (text === undefined) {
    if (FORMATTED.size >= FORMATTED_MAX) FORMATTED.clear();
    text = format();
    FORMATTED.set(key, text);
  }
  return text;
}

// Power figures: the language's digit grouping, no decimals.
export function formatNumberIn(lang, n) {
  return formatter(lang, 'number', (l) => new Intl.NumberFormat(l, { maximumFractionDigits: 0 })).format(Number(n));
}

// A measured value with at most `digits` decimals (a unit's readings).
export function formatMeasureIn(lang, n, digits) {
  return remembered(lang + ' measure' + digits + ' ' + n, () =>
    formatter(lang, 'measure' + digits, (l) => new Intl.NumberFormat(l, { maximumFractionDigits: digits })).format(Number(n)),
  );
}

// The time of day to the second, as a unit read every few seconds is stamped.
export function formatClockIn(lang, date) {
  return remembered(lang + ' clock ' + Math.floor(date.getTime() / 1000), () =>
    formatter(
      lang,
      'clock',
      (l) => new Intl.DateTimeFormat(l, { hour: '2-digit', minute: '2-digit', second: '2-digit', hourCycle: 'h23' }),
    ).format(date),
  );
}

// Day, month and year in the language's order, then a 24-hour time. Long styles are avoided: their
// wording ("a las", "at", a comma) changes with the engine's locale data, and a ticket should read
// the same from either engine.
export function formatTicketDateIn(lang, date) {
  const day = formatter(lang, 'day', (l) => new Intl.DateTimeFormat(l, { day: '2-digit', month: '2-digit', year: 'numeric' }));
  const time = formatter(lang, 'time', (l) => new Intl.DateTimeFormat(l, { hour: '2-digit', minute: '2-digit', hourCycle: 'h23' }));
  return day.format(date) + ' ' + time.format(date);
}

// Day and short month with the time, as the recent list shows when a diagnosis was made.
export function formatShortTimeIn(lang, date) {
  return formatter(
    lang,
    'short',
    (l) => new Intl.DateTimeFormat(l, { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' }),
  ).format(date);
}

// The long date and time of a printout's header.
export function formatLongDateIn(lang, date) {
  return formatter(lang, 'long', (l) => new Intl.DateTimeFormat(l, { dateStyle: 'long', timeStyle: 'short' })).format(date);
}

// The plural category of n in the language ('one', 'other', ...).
export function pluralIn(lang, n) {
  return formatter(lang, 'plural', (l) => new Intl.PluralRules(l)).select(n);
}

// Alternatives joined as the language joins them ("a, b or c").
export function formatChoicesIn(lang, items) {
  return formatter(lang, 'choices', (l) => new Intl.ListFormat(l, { style: 'long', type: 'disjunction' })).format(items);
}
