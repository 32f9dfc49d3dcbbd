// Front-panel LED vocabulary shared by the result view and the technical sheet, and the sheet's
// drawn mock-ups of panels without a picture.
import { beepPlayButton } from './beeps.js';
import { hasOwn, isNonEmptyList, rowKey } from './fields.js';
import { t, tField, tHtml } from './i18n.js';
import { html } from './markup.js';
import { severityPill, sevOf } from './severity.js';
import { LED_COLOURS, LED_STATES } from './vocabulary.js';

// Colour word of the knowledge base -> colour part of the lit-dot class (on-green, ...).
// Null prototype: a colour word such as "constructor" must find nothing here.
const LED_COLOR_CSS = Object.freeze(Object.assign(Object.create(null), Object.fromEntries(LED_COLOURS.map((c) => [c.word, c.css]))));

// Colour word -> its label in the current language. Getters, so that every read follows
// the language in force; a word outside the table has no entry and is shown as it is.
const LED_LABEL = Object.freeze(
  Object.create(null, Object.fromEntries(LED_COLOURS.map((c) => [c.word, { enumerable: true, get: () => t('led.label.' + c.word) }]))),
);

// State of one LED colour in a row: its led_<colour> field, or 'apagado' when that is missing or empty.
export function ledEstadoDe(row, colour) {
  const v = row ? row['led_' + colour] : undefined;
  return v === undefined || v === null || v === '' ? 'apagado' : v;
}

const LED_BLINK_CLASS = Object.freeze(Object.fromEntries(LED_STATES.filter((s) => s.blink).map((s) => [s.id, s.blink])));

// Classes a .led-dot receives for a state in a style colour; '' draws the dot unlit.
export function ledClass(state, cssColour) {
  if (state === 'fijo') return 'on-' + cssColour;
  if (Object.prototype.hasOwnProperty.call(LED_BLINK_CLASS, state)) return 'on-' + cssColour + ' ' + LED_BLINK_CLASS[state];
  return '';
}

// LEDs of a family's front panel, in panel order; green and red when the family lists none.
export function familyLedList(fam) {
  return fam && isNonEmptyList(fam.leds_config) ? fam.leds_config : ['verde', 'rojo'];
}

export function ledCssColour(word) {
  return hasOwn(LED_COLOR_CSS, word) ? LED_COLOR_CSS[word] : String(word);
}

export function ledLabel(word) {
  return hasOwn(LED_LABEL, word) ? LED_LABEL[word] : String(word);
}

// Colour word of the knowledge base in the current language; a word outside the table as it is.
export function ledColourName(word) {
  return hasOwn(LED_COLOR_CSS, word) ? t('led.colour.' + word) : String(word);
}

// An LED state in words of the current language (the stored word when it is not one we know).
export function ledStateText(state) {
  return state === 'fijo' || state === 'apagado' || Object.prototype.hasOwnProperty.call(LED_BLINK_CLASS, state)
    ? t('led.state.' + state)
    : String(state);
}

// Beside anything that blinks: shown only where motion is reduced and in print, where the part
// is drawn lit, so that the blinking is still said.
export function blinkWord() {
  return html`<span class="blink-word">${t('a11y.blinking')}</span>`;
}

// One section of the technical sheet: an optional title over its body.
export function fichaSection(title, body) {
  return html`<div class="ficha-section">${title && html`<h4 class="ficha-section-title">${title}</h4>`}${body}</div>`;
}

function lcdReading(caption, value) {
  return html`<div class="lcd-reading"><div class="lcd-reading-cap">${caption}</div><span class="lcd" data-ghost="888" style="font-size:28px">${value}</span></div>`;
}

// Alphanumeric LCD in normal operation: fixed readings, not data of the model.
export function mockLcdAlpha() {
  return fichaSection(
    t('mock.title.lcd'),
    html`<div class="lcd-screen lcd-alpha-mock"><div class="lcd-readings">${[
      lcdReading(t('mock.label.input') + ' · VAC', '230'),
      lcdReading(t('mock.label.output') + ' · VAC', '230'),
      lcdReading(t('mock.label.load') + ' · %', '042'),
      lcdReading(t('mock.label.batt') + ' · %', '100'),
    ]}</div><p class="lcd-status">${t('mock.lcd_normal_status')}</p></div>`,
  );
}

function lcdBars(levels) {
  return html`<span class="lcd-bars">${levels.map((lvl) => html`<span class="lcd-bar${lvl === 1 ? ' lit' : ''}" style="opacity:${lvl}"></span>`)}</span>`;
}

// Icon LCD: input and output voltage on the sides, the mode boxes in the middle, level bars below.
export function mockLcdIcons() {
  const volts = html`<div class="lcdi-volts"><span class="lcd" data-ghost="888">230</span><span class="lcdi-unit">VAC</span></div>`;
  const left = html`<div class="lcdi-side lcdi-left">${volts}<div class="lcdi-cap">${t('mock.label.input')}</div><div class="lcdi-bars"><span class="lcdi-sign">±</span>${lcdBars([1, 1, 1, 1])}</div><div class="lcdi-cap2">${t('mock.label.batt')}</div></div>`;
  const centre = html`<div class="lcdi-center"><div class="lcdi-mode on">⚡ AC MODE</div><div class="lcdi-mode off">🔋 Batt. MODE</div></div>`;
  const right = html`<div class="lcdi-side lcdi-right">${volts}<div class="lcdi-cap">${t('mock.label.output')}</div><div class="lcdi-bars">${lcdBars([1, 1, 0.3, 0.18])}<span class="lcdi-sign lcdi-bulb">💡</span></div><div class="lcdi-cap2">${t('mock.label.load')}</div></div>`;
  return fichaSection(
    t('mock.title.lcdicons'),
    html`<div class="lcd-screen lcdi-screen"><div class="lcdi-grid">${left}${centre}${right}</div></div><p class="mock-note">${tHtml('mock.lcdicons_explanation')}</p>`,
  );
}

// LED panel as in normal operation: only the green LED lit.
export function mockLedPanel(fam) {
  const leds = familyLedList(fam);
  const items = leds.map(
    (w) =>
      html`<div class="panel-mock-item"><span class="led-dot${w === 'verde' ? ' on-green' : ''}"></span><span class="lbl">${ledLabel(w)}</span></div>`,
  );
  const sentence =
    leds.length === 1
      ? tHtml('mock.leds_one')
      : html`${t('mock.leds_many_pre')} <strong>${leds.length} ${t('mock.leds_many_label')}</strong> ${t('mock.leds_many_post')} (${leds.map(ledColourName).join(' / ')}). ${t('mock.leds_many_diagnosis')}`;
  return fichaSection(t('mock.title.panel'), html`<div class="panel-mock">${items}</div><p class="mock-note">${sentence}</p>`);
}

export function beepSection(fam) {
  const cards = fam.patrones_pitido.map(
    (r, i) =>
      html`<div class="beep-card ${sevOf(r.criticidad).cls}"><div class="beep-card-pattern">♪ ${tField(r, 'titulo')}</div><div class="beep-card-desc">${tField(r, 'significado')}</div>${beepPlayButton(r, rowKey(r, i))}</div>`,
  );
  return fichaSection(t('ficha.beep_section'), html`<div class="beep-grid">${cards}</div>`);
}

export function ledTableSection(fam) {
  const rows = isNonEmptyList(fam.patrones_led) ? fam.patrones_led : [];
  if (!rows.length) return '';
  const leds = familyLedList(fam);
  const n = leds.length;
  const width = n <= 1 ? 70 : n === 2 ? 110 : 140;
  const head = n === 1 ? t('ficha.led_singular') : t('ficha.led_plural');
  const dots = (row) =>
    leds.map((w) => {
      const st = ledEstadoDe(row, w);
      const cls = ledClass(st, ledCssColour(w));
      return html`<span class="led-dot${cls ? ' ' + cls : ''}" title="LED ${ledColourName(w)}: ${ledStateText(st)}"></span>`;
    });
  const body = rows.map((r) => {
    const alarma = tField(r, 'alarma');
    return html`<tr><td style="width:${width}px"><span class="led-pair">${dots(r)}</span></td><td class="title-cell">${tField(r, 'titulo')}<br><span class="cell-sub">${tField(r, 'significado')}</span></td><td class="audible-cell">${alarma || '—'}</td><td class="crit-cell">${severityPill(r.criticidad)}</td></tr>`;
  });
  return fichaSection(
    t('ficha.led_section'),
    html`<table class="code-table"><thead><tr><th style="width:${width}px">${head}</th><th>${t('ficha.led_th_state')}</th><th>${t('ficha.led_th_alarm')}</th><th class="crit-cell">${t('ficha.th_severity')}</th></tr></thead><tbody>${body}</tbody></table>`,
  );
}

export function lcdIconsSection(fam) {
  const body = fam.iconos_lcd.map((r) => {
    const blinks = r.intermitente ? html`<span class="pill warn">${tField(r, 'intermitente')}</span>` : '—';
    return html`<tr><td><span class="lcd lcd-icon-label" data-ghost="">${r.label}</span></td><td class="title-cell icon-name-cell">${tField(r, 'nombre')}<br><span class="cell-sub">${tField(r, 'desc')}</span></td><td>${blinks}</td></tr>`;
  });
  return fichaSection(
    t('ficha.icons_section'),
    html`<table class="code-table"><thead><tr><th style="width:140px">${t('ficha.th_indicator')}</th><th>${t('ficha.th_meaning')}</th><th style="width:150px">${t('ficha.th_blinks')}</th></tr></thead><tbody>${body}</tbody></table>`,
  );
}

export function lcdIndicSection(fam) {
  const items = fam.indicaciones_lcd.map((r) => {
    const cod = r.cod === null || r.cod === undefined ? '' : String(r.cod);
    return html`<div class="lcd-item"><span class="lcd" data-ghost="${'8'.repeat([...cod].length)}">${cod}</span><div class="meaning"><strong>${cod}</strong>${tField(r, 'desc')}</div></div>`;
  });
  return fichaSection(t('ficha.indic_section'), html`<div class="lcd-grid">${items}</div>`);
}
