// The five ways a fault shows (step 2), the family table each one reads, and how a row of that
// table is named in step 3's list.
import { tField, t } from './i18n.js';

const codeAndTitle = (r) => r.cod + ' — ' + tField(r, 'titulo');
const titleAndMeaning = (r) => tField(r, 'titulo') + ' — ' + tField(r, 'significado');

export const QUERY_TYPES = Object.freeze([
  { type: 'error', radio: 'qt-err', table: 'codigos_error', name: 'step.2.opt_error_t', text: codeAndTitle },
  { type: 'alert', radio: 'qt-alert', table: 'codigos_alerta', name: 'step.2.opt_alert_t', text: codeAndTitle },
  { type: 'led', radio: 'qt-led', table: 'patrones_led', name: 'step.2.opt_led_t', text: titleAndMeaning },
  { type: 'beep', radio: 'qt-beep', table: 'patrones_pitido', name: 'step.2.opt_beep_t', text: titleAndMeaning },
  { type: 'symptom', radio: 'qt-sym', table: 'escenarios_combinados', name: 'step.2.opt_sym_t', text: (r) => tField(r, 'titulo') },
]);

export const QUERY_TABLE = Object.freeze(Object.fromEntries(QUERY_TYPES.map((q) => [q.type, q.table])));

export function queryTypeOf(type) {
  return QUERY_TYPES.find((x) => x.type === type) || null;
}

// A query type by the name step 2 gives it, in the current language; an unknown type as it is.
export function queryTypeLabel(type) {
  const q = queryTypeOf(type);
  return q ? t(q.name) : String(type);
}
