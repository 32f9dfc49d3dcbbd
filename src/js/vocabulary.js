// The knowledge base's vocabulary, kept once in src/data/vocabulary.json and read by the checker
// too: severity levels, LED colours and states, and the family tables with their key field and
// query type. Pure data.
import VOCABULARY from '../data/vocabulary.json' with { type: 'json' };

export const LEVELS = Object.freeze(VOCABULARY.levels);
export const LED_COLOURS = Object.freeze(VOCABULARY.led_colours);
export const LED_STATES = Object.freeze(VOCABULARY.led_states);
export const TABLES = Object.freeze(VOCABULARY.tables);
