// What the diagnosis page shows, kept in one place: handlers change `state`, then views redraw
// from it; renders only read it. Features with state of their own (the search box, the sound,
// the deferred views) keep it in one exported object of their module.
export const state = {
  lang: 'es', // language of every text on screen; start-up sets the remembered one
  section: 'diagnostico', // top-level section shown: 'diagnostico', 'conectados' or 'ayuda'
  tech: '', // technology filter of step 1
  filter: '', // model filter text of step 1
  model: null, // chosen model record
  tab: 'diag', // inner tab of the chosen model
  panelTab: 'interactive', // front-panel picture tab of the sheet
  queryType: '',
  value: '',
  ledPick: {}, // LED states set in step 3's picker, by colour word
  lastResult: null,
  helpTab: 'intro', // shown help tab; survives every rebuild of the help
  search: { query: '', open: false, active: -1, choosing: null }, // whole-range search box
};
