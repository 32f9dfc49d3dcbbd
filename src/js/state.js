// What the page shows, kept in one place: handlers change `state`, then views redraw from it.
let state = null;

// What the page keeps across runs lives in the web view's local storage. Storage may be
// unavailable or full: a read then gives null and a write is lost, and the page carries on.
function readStored(key) {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

// Stores the text, or forgets the key when the text is null.
function writeStored(key, text) {
  try {
    if (text === null) window.localStorage.removeItem(key);
    else window.localStorage.setItem(key, text);
  } catch {
    // Unavailable or full: the value holds until the page closes.
  }
}

function createState(lang) {
  return {
    lang, // language of every text on screen
    section: 'diagnostico', // top-level section shown: 'diagnostico' or 'ayuda'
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
}
