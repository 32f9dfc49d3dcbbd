// The page's engine-sensitive flows in WebKitGTK, inside the application's own shell and start-up
// (the engine harness) on the private origin, with the shipped knowledge base: start-up and the stored
// language, filtering, a diagnosis of each query type, a language switch with a result shown,
// number formatting in the three locales, the sheet's panel tabs, help tabs, the print layout and
// local storage across a restart. The same flows run in Chromium in tests/page.
// Run under xvfb-run, after the build (scripts/test does both).
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { makeProfile, removeProfile, startHarness } = require('./engine');
const { PAGE_DATA } = require('../page-data');

// Helpers defined in the page before each call: user-level actions on the workspace.
const UI = `
  const $ = (s) => document.querySelector(s);
  const $$ = (s) => [...document.querySelectorAll(s)];
  const fire = (el, type) => el.dispatchEvent(new Event(type, { bubbles: true }));
  const RADIO = { error: 'qt-err', alert: 'qt-alert', led: 'qt-led', beep: 'qt-beep', symptom: 'qt-sym' };
  const TABLE = { error: 'codigos_error', alert: 'codigos_alerta', led: 'patrones_led', beep: 'patrones_pitido', symptom: 'escenarios_combinados' };
  const select = (sel, value) => { const s = $(sel); s.value = value; fire(s, 'change'); return s.value === value; };
  const filter = (text) => { const s = $('#model-search'); s.value = text; fire(s, 'input'); return $$('#model-select option').map((o) => o.value).filter(Boolean); };
  const chooseQuery = (type) => $('label[for="' + RADIO[type] + '"]').click();
  const shown = (sel) => { const e = $(sel); return !!(e && e.getClientRects().length); };
  const DATA = ${PAGE_DATA};
  const family = (ref) => DATA.familias_fallos[DATA.modelos.find((m) => m.ref === ref).familia_fallos];
`;

describe('the page in WebKitGTK', () => {
  const profile = makeProfile();
  let host;
  const run = (body) => host.eval(UI + body);
  before(async () => {
    host = startHarness(profile);
    await host.loaded();
  });
  after(async () => {
    if (host) await host.close();
    removeProfile(profile);
  });

  test('start-up fills the lists from the private origin in Spanish, then a stored language survives a restart', async () => {
    const fresh = await run(`return {
      uri: location.href, lang: document.documentElement.lang, stored: localStorage.getItem('orvane-sai-lang'),
      models: $$('#model-select option').filter((o) => o.value).length, groups: $$('#model-select optgroup').length,
      hint: $('#filter-hint').textContent, marked: performance.getEntriesByName('startup-end').length };`);
    assert.deepEqual(fresh, {
      uri: 'app://localhost/index.html',
      lang: 'es',
      stored: 'es',
      models: 31,
      groups: 6,
      hint: '31 de 31 modelos mostrados · ● 31 con tabla de fallos documentada',
      marked: 1,
    });
    assert.equal(await run(`$('.lang-btn[data-lang="pt"]').click(); return localStorage.getItem('orvane-sai-lang');`), 'pt');
    assert.equal(await host.close(), 0);

    host = startHarness(profile);
    const again = await host.loaded();
    assert.notEqual(again.startupEnd, null, 'start-up ran to its end');
    assert.deepEqual(
      await run(`return [document.documentElement.lang, $('#filter-hint').textContent.startsWith('31 '),
      $('.lang-btn.active').dataset.lang, document.title.length > 0];`),
      ['pt', true, 'pt', true],
    );
    await run(`$('.lang-btn[data-lang="es"]').click(); return null;`);
  });

  test('the filter matches reference, name, VA and W, trimmed and case-blind, and combines with a technology', async () => {
    const got = await run(`
      const out = { rack: filter('rack'), rackUpper: filter('  RACK  '), k1000: filter('1000'), dc: filter('25').includes('OV-VF-DC'),
        none: filter('zzz-nothing'), noneText: $('#model-select option').textContent };
      filter(''); select('#tech-select', 'OFFLINE');
      out.offline = [$$('#model-select optgroup').length, filter('')];
      out.offlineAnd650 = filter('650');
      select('#tech-select', ''); out.all = filter('').length;
      return out;`);
    const rack = ['OV-VF-1K-RACK-V.10', 'OV-VF-2K-RACK-V.10', 'OV-VF-3K-RACK-V.10', 'OV-VF-6K-RACK-V.10', 'OV-VF-10K-RACK-V.10'];
    assert.deepEqual(got.rack, rack);
    assert.deepEqual(got.rackUpper, rack);
    for (const ref of ['OV-MRV-1000LCD', 'OV-VF-1K-RACK-V.10', 'OV-VF-10K-LCD-V.10']) assert.ok(got.k1000.includes(ref), ref);
    assert.ok(!got.k1000.includes('OV-VF-6K-LCD-V.10'));
    assert.equal(got.dc, true);
    assert.deepEqual([got.none, got.noneText], [[], '— Sin resultados con el filtro aplicado —']);
    assert.deepEqual(got.offline, [0, ['OV-KBX-600']]);
    assert.deepEqual(got.offlineAnd650, []);
    assert.equal(got.all, 31);
  });

  test('a diagnosis of each query type, redrawn by a language switch', async () => {
    for (const [type, ref] of [
      ['error', 'OV-VF-6K-LCD-V.10'],
      ['alert', 'OV-VF-6K-LCD-V.10'],
      ['led', 'OV-KBX-600'],
      ['beep', 'OV-MRV-650'],
      ['symptom', 'OV-VF-DC'],
    ]) {
      const r = await run(`
        const row = family(${JSON.stringify(ref)})[TABLE[${JSON.stringify(type)}]].at(-1);
        const key = row.cod || row.id;
        select('#model-select', ${JSON.stringify(ref)}); chooseQuery(${JSON.stringify(type)});
        const picked = select('#value-select', key);
        const enabled = !$('#btn-diag').disabled;
        $('#btn-diag').click();
        const es = [$('#result-section .result-title').textContent, row.titulo];
        $('.lang-btn[data-lang="en"]').click();
        const en = [$('#result-section .result-title').textContent, row.titulo_en, $('#value-select').value, !$('#btn-diag').disabled];
        $('.lang-btn[data-lang="es"]').click();
        return { picked, enabled, es, en, key, steps: $$('.step-num').map((s) => s.className) };`);
      assert.equal(r.picked && r.enabled, true, `${type}: value ${r.key} chosen, Diagnose enabled`);
      assert.equal(r.es[0], r.es[1], `${type} in Spanish`);
      assert.deepEqual(r.en, [r.en[1], r.en[1], r.key, true], `${type} in English keeps the value and the result`);
      assert.deepEqual(r.steps, ['step-num done', 'step-num done', 'step-num done'], type);
    }
  });

  test('power figures use the digit grouping of es-ES, en-GB and pt-PT', async () => {
    const r = await run(`
      const figures = { es: [], en: [], pt: [] };
      for (const ref of ['OV-VF3113-10K-V.10', 'OV-MRV-1500LCD', 'OV-VF-DC']) {
        select('#model-select', ref);
        // The sheet on screen, as a reader of its figures has it: a hidden tab catches up after the frame.
        $('.tab-btn[data-tab="info"]').click();
        for (const lang of ['es', 'en', 'pt']) {
          $('.lang-btn[data-lang="' + lang + '"]').click();
          figures[lang].push($$('.spec-cell .v')[0].textContent);
        }
      }
      $('.lang-btn[data-lang="es"]').click();
      return figures;`);
    assert.deepEqual(r, { es: ['10.000', '1500', '25'], en: ['10,000', '1,500', '25'], pt: ['10\u00a0000', '1500', '25'] });
  });

  test("the sheet's panel tabs and the help tabs show one pane at a time", async () => {
    const r = await run(`
      select('#model-select', 'OV-VF-6K-LCD-V.10');
      $('.tab-btn[data-tab="info"]').click();
      const view = () => [$('.panel-tab.active').dataset.panelTab, shown('[data-panel-pane="interactive"] img'), shown('[data-panel-pane="zones"] img')];
      const panel = [view()];
      $('.panel-tab[data-panel-tab="zones"]').click(); panel.push(view());
      $('.panel-tab[data-panel-tab="interactive"]').click(); panel.push(view());
      $('.topbar-tab[data-section="ayuda"]').click();
      const help = [];
      for (const b of $$('.help-tab')) {
        b.click();
        help.push([b.dataset.helpTab, $$('.help-content').filter((p) => p.getClientRects().length).map((p) => p.id)]);
      }
      $('.help-tab[data-help-tab="intro"]').click();
      $('.topbar-tab[data-section="diagnostico"]').click();
      $('.tab-btn[data-tab="diag"]').click();
      return { panel, help };`);
    assert.deepEqual(r.panel, [
      ['interactive', true, false],
      ['zones', false, true],
      ['interactive', true, false],
    ]);
    assert.deepEqual(
      r.help,
      ['intro', 'howto', 'cases', 'glossary', 'faq'].map((t) => [t, ['help-content-' + t]]),
    );
  });

  // WebKitGTK offers no media emulation, so the print rules are applied as screen rules: the
  // engine's own cascade then decides what a printed page holds.
  test('the print layout shows the result and the sheet without controls, frame or card', async () => {
    const r = await run(`
      select('#model-select', 'OV-VF-6K-LCD-V.10'); chooseQuery('error'); select('#value-select', $$('#value-select option')[1].value);
      $('#btn-diag').click();
      const ghost = () => getComputedStyle($('.result-ref .lcd'), '::before').content;
      const screenGhost = ghost();
      const rules = [];
      for (const sheet of document.styleSheets) for (const rule of sheet.cssRules) {
        if (rule instanceof CSSMediaRule && rule.media.mediaText === 'print') rules.push(...[...rule.cssRules].map((x) => x.cssText));
      }
      const style = document.createElement('style');
      style.textContent = rules.join('\\n');
      document.head.append(style);
      const hidden = ['.topbar', '.sidebar', '.foot', '.tabs', '#step-select', '#step-query', '#step-input', '#result-section .actions-row']
        .filter((s) => shown(s));
      // The page's heading stays for assistive technology, in a box that takes no room.
      const hero = $('.hero').getBoundingClientRect();
      if (hero.width > 1 || hero.height > 1) hidden.push('.hero takes room');
      const visible = ['#result-section .result', '#tab-info', '#tab-notas', '#tab-guia'].filter((s) => shown(s));
      const order = $('#result-section .result').getBoundingClientRect().top < $('#ficha-content').getBoundingClientRect().top;
      const shadow = getComputedStyle($('.result')).boxShadow;
      const printGhost = ghost();
      style.remove();
      return { rules: rules.length, hidden, visible, order, shadow, screenGhost, printGhost };`);
    assert.ok(r.rules > 0, 'the document has print rules');
    assert.deepEqual(r.hidden, [], 'nothing of the frame or controls prints');
    assert.deepEqual(r.visible, ['#result-section .result', '#tab-info', '#tab-notas', '#tab-guia']);
    assert.equal(r.order, true, 'the result comes before the sheet');
    assert.equal(r.shadow, 'none');
    // The unlit segments: drawn on screen with an empty alternative text, so that they are not
    // read, and left off the paper.
    assert.equal(r.screenGhost, '"88" / ""');
    assert.equal(r.printGhost, 'none');
  });
});
