// The timed user actions of the benchmark, as the body of an async function that runs inside the
// page in either engine. Each sample is performance.now() around the handler, dispatched the way
// a user's action dispatches it; "layout" samples also force the style and layout that follow.
// Returns { name: { handler: [ms...], layout: [ms...] } }.

const { PAGE_DATA } = require('../page-data');

function interactionScript(reps) {
  return `
    const REPS = ${Number(reps)};
    const $ = (s) => document.querySelector(s);
    const fire = (el, type) => el.dispatchEvent(new Event(type, { bubbles: true }));
    const out = {};
    const sample = (name, prepare, act) => {
      const r = out[name] || (out[name] = { handler: [], layout: [] });
      for (const withLayout of [false, true]) {
        for (let i = 0; i < REPS; i++) {
          prepare(i);
          document.body.getBoundingClientRect();
          const t0 = performance.now();
          act(i);
          if (withLayout) document.body.getBoundingClientRect();
          (withLayout ? r.layout : r.handler).push(performance.now() - t0);
        }
      }
    };
    const setModel = (ref) => { $('#model-select').value = ref; fire($('#model-select'), 'change'); };
    if (!Array.isArray(globalThis.kbFamilies))
      await new Promise((resolve) => document.getElementById('families').addEventListener('load', resolve));
    const DATA = ${PAGE_DATA};
    const withErrors = DATA.modelos.filter((m) => {
      const f = DATA.familias_fallos[m.familia_fallos];
      return f && Array.isArray(f.codigos_error) && f.codigos_error.length > 0;
    }).map((m) => m.ref);
    const models = [withErrors[0], withErrors[withErrors.length - 1]];
    const search = $('#model-search');
    const typed = ['1', '10', '100', '1000', 'r', 'ra', 'rac', 'rack'];
    sample('filter keystroke', (i) => { search.value = typed[i % typed.length].slice(0, -1); fire(search, 'input'); },
      (i) => { search.value = typed[i % typed.length]; fire(search, 'input'); });
    search.value = ''; fire(search, 'input');
    sample('model choice', () => {}, (i) => setModel(models[i % 2]));
    const diagnoseReady = (i) => {
      setModel(models[i % 2]);
      $('#qt-err').click();
      const v = $('#value-select');
      v.value = v.options[1 + (i % (v.options.length - 1))].value;
      fire(v, 'change');
    };
    sample('diagnosis', diagnoseReady, () => $('#btn-diag').click());
    const langs = ['en', 'pt', 'es'];
    const langButton = (i) => $('.lang-btn[data-lang="' + langs[i % 3] + '"]');
    // A click with the mouse or a key focuses the button before its handler runs.
    sample('language switch with a result', (i) => {
      if (i === 0) { diagnoseReady(0); $('#btn-diag').click(); }
      langButton(i).focus({ preventScroll: true });
    }, (i) => langButton(i).click());
    const shownBySwitch = !!$('#result-section .result');
    $('.lang-btn[data-lang="es"]').click();
    // The engine's share of the switch: the root's lang alone, flipped as the switch flips it, on
    // the same screen; the page's own language is put back for the rows that follow.
    const root = document.documentElement;
    const pageLang = root.getAttribute('lang');
    sample('setting lang alone', () => {}, (i) => root.setAttribute('lang', langs[i % 3]));
    out.resultShown = shownBySwitch && !!$('#result-section .result');
    root.setAttribute('lang', pageLang);
    // The bundled page keeps its modules to itself; only a page that offers the builder is timed.
    if (typeof buildSearchIndex === 'function') sample('search index build', () => {}, () => buildSearchIndex());
    const box = $('#search-input');
    const query = ['b', 'ba', 'bat', 'bate', 'bater', 'batera', 'baterai', 'baterai ', 'baterai b', 'baterai baj'];
    const typeQuery = (text) => { box.value = text; fire(box, 'input'); };
    typeQuery('o');
    sample('search keystroke', (i) => typeQuery(query[i % query.length].slice(0, -1)), (i) => typeQuery(query[i % query.length]));
    typeQuery('');
    return out;
  `;
}

module.exports = { interactionScript };
