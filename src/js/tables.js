// The family tables a diagnosis can read, with the query type (step 2) that reads each, its radio
// and the UI string that names it. Pure data, shared by the page and the search index.
import { TABLES } from './vocabulary.js';

const STEP_2 = {
  error: { radio: 'qt-err', name: 'step.2.opt_error_t' },
  alert: { radio: 'qt-alert', name: 'step.2.opt_alert_t' },
  led: { radio: 'qt-led', name: 'step.2.opt_led_t' },
  beep: { radio: 'qt-beep', name: 'step.2.opt_beep_t' },
  symptom: { radio: 'qt-sym', name: 'step.2.opt_sym_t' },
};

export const QUERY_TABLES = Object.freeze(
  TABLES.filter((t) => t.query !== null).map((t) => Object.freeze({ type: t.query, table: t.table, ...STEP_2[t.query] })),
);
