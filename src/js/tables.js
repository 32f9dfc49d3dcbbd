// The family tables a diagnosis can read, with the query type (step 2) that reads each, its radio
// and the UI string that names it. Pure data, shared by the page and the search index.
export const QUERY_TABLES = Object.freeze([
  { type: 'error', radio: 'qt-err', table: 'codigos_error', name: 'step.2.opt_error_t' },
  { type: 'alert', radio: 'qt-alert', table: 'codigos_alerta', name: 'step.2.opt_alert_t' },
  { type: 'led', radio: 'qt-led', table: 'patrones_led', name: 'step.2.opt_led_t' },
  { type: 'beep', radio: 'qt-beep', table: 'patrones_pitido', name: 'step.2.opt_beep_t' },
  { type: 'symptom', radio: 'qt-sym', table: 'escenarios_combinados', name: 'step.2.opt_sym_t' },
]);
