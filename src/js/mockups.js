// Front-panel LED vocabulary, shared by the result view and the technical sheet.

// Colour word of the knowledge base -> colour part of the lit-dot class (on-green, ...).
const LED_COLOR_CSS = Object.freeze({ verde: 'green', amarillo: 'amber', rojo: 'red' });

// Colour word -> its label in the current language. Getters, so that every read follows
// the language in force; a word outside the table has no entry and is shown as it is.
const LED_LABEL_ES = Object.freeze({
  get verde() { return t('led.label.verde'); },
  get amarillo() { return t('led.label.amarillo'); },
  get rojo() { return t('led.label.rojo'); },
});

// State of one LED colour in a row: its led_<colour> field, or 'apagado' when that is missing or empty.
function ledEstadoDe(row, colour) {
  const v = row ? row['led_' + colour] : undefined;
  return v === undefined || v === null || v === '' ? 'apagado' : v;
}

const LED_BLINK_CLASS = Object.freeze({ parpadeo_10s: 'blink-10s', parpadeo_1s: 'blink-1s', parpadeo_05s: 'blink-05s' });

// Classes a .led-dot receives for a state in a style colour; '' draws the dot unlit.
function ledClass(state, cssColour) {
  if (state === 'fijo') return 'on-' + cssColour;
  if (Object.prototype.hasOwnProperty.call(LED_BLINK_CLASS, state)) return 'on-' + cssColour + ' ' + LED_BLINK_CLASS[state];
  return '';
}
