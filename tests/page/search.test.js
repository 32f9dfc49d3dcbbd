// The whole-range search: matching and ranking, the combobox by keyboard, a chosen result opening
// its diagnosis with and without a model, recent diagnoses in local storage, the copied report and
// the printed header. Shipped knowledge base, where "2A" and "2a" are codes of two families.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { createHarness } = require('./harness');
const { chooseModel } = require('./drive');

const RECENT_KEY = 'orvane-sai-recent';

// The combobox once an open list is drawn whole: the first options come at once, the rest a frame later.
async function comboState(page) {
  await page.waitForFunction(
    () =>
      !window.pageInternals.state.search.open ||
      document.querySelectorAll('#search-list [role="option"]').length === Math.min(window.pageInternals.currentResults().length, 50),
  );
  return page.evaluate(() => {
    const input = document.getElementById('search-input');
    const active = input.getAttribute('aria-activedescendant');
    return {
      focused: document.activeElement === input,
      expanded: input.getAttribute('aria-expanded'),
      active,
      selected: [...document.querySelectorAll('#search-list [aria-selected="true"]')].map((o) => o.id),
      options: document.querySelectorAll('#search-list [role="option"]').length,
      status: document.getElementById('search-status').textContent,
    };
  });
}

function shownDiagnosis(page) {
  return page.evaluate(() => ({
    model: document.getElementById('model-select').value,
    type: [...document.querySelectorAll('input[name="qtype"]')].filter((r) => r.checked).map((r) => r.value),
    value: document.getElementById('value-select').value,
    title: (document.querySelector('#result-section .result-title') || {}).textContent,
    state: ((s) => [s.model && s.model.ref, s.queryType, s.value, s.lastResult && s.lastResult.titulo])(window.pageInternals.state),
  }));
}

function storedRecent(page) {
  return page.evaluate((k) => JSON.parse(localStorage.getItem(k) || 'null'), RECENT_KEY);
}

describe('whole-range search', () => {
  let h;
  before(async () => {
    h = await createHarness({ inspect: true });
  });
  after(() => h.close());

  test('the results show kind, code, title, severity label and family, and "not defined" for other families', async () => {
    const page = await h.open({ lang: 'en' });
    await chooseModel(page, 'OV-VF-6K-LCD-V.10');
    await page.fill('#search-input', '2a');
    const options = await page.$$eval('#search-list [role="option"]', (os) =>
      os.slice(0, 2).map((o) => ({
        kind: o.querySelector('.search-kind').textContent,
        code: o.querySelector('.lcd').textContent,
        title: o.querySelector('.search-title').textContent,
        badge: [o.querySelector('.pill').className, o.querySelector('.pill').textContent],
        family: o.querySelector('.search-fam').textContent,
        note: (o.querySelector('.search-note') || {}).textContent || null,
        refs: o.querySelector('.search-refs').textContent,
      })),
    );
    const fam = await page.evaluate(() => [
      window.pageInternals.DATA.familias_fallos['OV-VF-6K-10K'].nombre_en,
      window.pageInternals.DATA.familias_fallos['OV-VF-V10-SMALL'].nombre_en,
    ]);
    assert.deepEqual(options, [
      {
        kind: 'Error code',
        code: '2a',
        title: 'Battery fault',
        badge: ['pill grave', 'Major'],
        family: `${fam[0]} · 4 models`,
        note: null,
        refs: 'OV-VF-6K-LCD-V.10, OV-VF-10K-LCD-V.10, OV-VF-6K-RACK-V.10, OV-VF-10K-RACK-V.10',
      },
      {
        kind: 'Error code',
        code: '2A',
        title: 'Battery fault',
        badge: ['pill grave', 'Major'],
        family: `${fam[1]} · 6 models`,
        note: `Not defined for the selected model · defined in ${fam[1]}`,
        refs: 'OV-VF-1K-LCD-V.10, OV-VF-2K-LCD-V.10, OV-VF-3K-LCD-V.10, OV-VF-1K-RACK-V.10, OV-VF-2K-RACK-V.10, OV-VF-3K-RACK-V.10',
      },
    ]);
    // The refs appear on demand: only on the active option, the first until an arrow moves.
    const refsShown = () => page.$$eval('#search-list .search-refs', (rs) => rs.map((r) => r.getClientRects().length > 0));
    assert.deepEqual((await refsShown()).slice(0, 2), [true, false]);
    await page.keyboard.press('ArrowDown');
    assert.deepEqual((await refsShown()).slice(0, 2), [false, true]);
    // A broad word is cut at 50 and says how many there are. The first options come with the
    // keystroke, the rest after the frame; each says where it stands among the 50.
    await page.fill('#search-input', 'b');
    await page.waitForFunction(() => document.querySelectorAll('#search-list [role="option"]').length === 50);
    const c = await comboState(page);
    assert.match(c.status, /^50 of \d+ results\. Press Enter to open the highlighted result$/);
    const order = await page.$$eval('#search-list [role="option"]', (os) =>
      os.map((o, i) => [o.id, o.getAttribute('aria-posinset'), o.getAttribute('aria-setsize')].join() === `search-opt-${i},${i + 1},50`),
    );
    assert.deepEqual(order, Array(50).fill(true));
    // Moving up from the top, before the rest is drawn, reaches the last option at once.
    const wrap = await page.evaluate(() => {
      const input = document.getElementById('search-input');
      const count = () => document.querySelectorAll('#search-list [role="option"]').length;
      input.value = 'ba';
      input.dispatchEvent(new Event('input', { bubbles: true }));
      const drawn = count();
      input.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowUp', bubbles: true }));
      return {
        drawn,
        after: count(),
        active: input.getAttribute('aria-activedescendant'),
        n: Math.min(window.pageInternals.currentResults().length, 50),
      };
    });
    assert.ok(wrap.n > 12, `'ba' finds ${wrap.n}`);
    assert.deepEqual(wrap, { drawn: 12, after: wrap.n, active: `search-opt-${wrap.n - 1}`, n: wrap.n });
  });

  test('a query with markup is shown as text, and no result suggests the query types', async () => {
    const page = await h.open({ lang: 'es' });
    const evil = '<img src=x onerror="window.__pwned=1">';
    await page.fill('#search-input', evil);
    const got = await page.evaluate(() => ({
      none: document.querySelector('#search-extra .search-none').textContent,
      hint: document.querySelector('#search-extra .search-hint').textContent,
      status: document.getElementById('search-status').textContent,
      elements: document.querySelectorAll('#search img, #search-pop [onerror]').length,
      pwned: window.__pwned,
    }));
    assert.deepEqual(got, {
      none: `Sin resultados para «${evil}»`,
      hint: 'Pruebe con un código de error (01, 27…), una alerta LCD (BL, OL), un indicador LED, un patrón de pitido o un síntoma (no enciende, batería…).',
      status: `Sin resultados para «${evil}»`,
      elements: 0,
      pwned: undefined,
    });
    assert.deepEqual(page.pageErrors, []);
  });

  test('the combobox works by keyboard alone: / and Ctrl+K open it, arrows move, Escape closes, Enter opens a chooser of the models', async () => {
    const page = await h.open({ lang: 'es' });
    await page.keyboard.press('/');
    assert.equal((await comboState(page)).focused, true);
    await page.keyboard.type('ol');
    // The first option is active as soon as there are results.
    let c = await comboState(page);
    assert.deepEqual([c.expanded, c.active, c.selected], ['true', 'search-opt-0', ['search-opt-0']]);
    assert.ok(c.options > 3);
    await page.keyboard.press('ArrowDown');
    c = await comboState(page);
    assert.deepEqual([c.active, c.selected], ['search-opt-1', ['search-opt-1']]);
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    c = await comboState(page);
    assert.equal(c.active, `search-opt-${c.options - 1}`, 'moving up from the first wraps to the last');
    await page.keyboard.press('Escape');
    c = await comboState(page);
    assert.deepEqual([c.focused, c.expanded, await page.isHidden('#search-pop')], [true, 'false', true]);
    await page.keyboard.press('Escape');
    assert.equal(await page.inputValue('#search-input'), '', 'a second Escape empties the box');
    // Ctrl+K from the help section, then the OL alert of OV-VF-SH-V09, whose family has three models.
    await page.click('.topbar-tab[data-section="ayuda"]');
    await page.keyboard.press('Control+k');
    await page.keyboard.type('OL');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    const chooser = await page.evaluate(() => ({
      text: document.getElementById('search-choose').textContent,
      models: [...document.querySelectorAll('#search-extra .search-model')].map((b) => b.textContent),
      any: document.querySelector('#search-extra .search-any').textContent,
      focused: document.activeElement.textContent,
      expanded: document.getElementById('search-input').getAttribute('aria-expanded'),
    }));
    const famName = await page.evaluate(() => window.pageInternals.DATA.familias_fallos['OV-VF-SH-V09'].nombre);
    assert.deepEqual(chooser, {
      text: `${famName}: elija el modelo`,
      models: ['OV-VF-1K-SH-V.09', 'OV-VF-2K-SH-V.09', 'OV-VF-3K-SH-V0.9'],
      any: 'No sé cuál: cualquier modelo de la familia (se abre con OV-VF-1K-SH-V.09)',
      focused: 'OV-VF-1K-SH-V.09',
      expanded: 'false',
    });
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shownDiagnosis(page), {
      model: 'OV-VF-2K-SH-V.09',
      type: ['alert'],
      value: 'OL',
      title: 'Sobrecarga en la salida',
      state: ['OV-VF-2K-SH-V.09', 'alert', 'OL', 'Sobrecarga en la salida'],
    });
    assert.equal(await page.evaluate(() => window.pageInternals.state.section), 'diagnostico');
    assert.equal(await page.isHidden('#search-pop'), true);
    assert.deepEqual(page.pageErrors, []);
  });

  test('Enter opens the top result without an arrow key: a code typed as the panel shows it, a rating', async () => {
    const page = await h.open({ lang: 'en' });
    assert.equal(await page.getAttribute('#search-input', 'aria-autocomplete'), 'list');
    await chooseModel(page, 'OV-VF-2K-SH-V.09');
    await page.keyboard.press('/');
    await page.keyboard.type('F14');
    const c = await comboState(page);
    assert.deepEqual([c.active, c.selected], ['search-opt-0', ['search-opt-0']]);
    assert.match(c.status, /^\d+ results?\. Press Enter to open the highlighted result$/);
    await page.keyboard.press('Enter');
    let d = await shownDiagnosis(page);
    assert.deepEqual([...d.state.slice(0, 3), d.title], ['OV-VF-2K-SH-V.09', 'error', '14', 'Output short circuit']);
    // A rating finds its model, which is chosen as from the list, and the focus goes on to step 2.
    await page.fill('#search-input', '30 kVA');
    assert.equal(
      await page.textContent('#search-opt-0 .search-title'),
      await page.evaluate(() => window.pageInternals.DATA.modelos.find((m) => m.ref === 'OV-VF33-30K-V.10').nombre_en),
    );
    await page.keyboard.press('Enter');
    d = await shownDiagnosis(page);
    assert.deepEqual([d.model, d.state[0], d.type, await page.isHidden('#search-pop')], ['OV-VF33-30K-V.10', 'OV-VF33-30K-V.10', [], true]);
    assert.deepEqual(await page.evaluate(() => [document.activeElement.name, document.activeElement.disabled]), ['qtype', false]);
    assert.deepEqual(page.pageErrors, []);
  });

  test('"/" reaches the box from a closed list and a radio, but is typed into a text field', async () => {
    const page = await h.open({ lang: 'es' });
    for (const sel of ['#model-select', '#tech-select']) {
      await page.focus(sel);
      const before = await page.inputValue(sel);
      await page.keyboard.press('/');
      assert.deepEqual([(await comboState(page)).focused, await page.inputValue(sel)], [true, before], sel);
    }
    await chooseModel(page, 'OV-KBX-600');
    await page.focus('#qt-led');
    await page.keyboard.press('/');
    assert.equal((await comboState(page)).focused, true, 'from a radio');
    await page.focus('#model-search');
    await page.keyboard.press('/');
    assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.getElementById('model-search').value]), [
      'model-search',
      '/',
    ]);
  });

  test('a new query shows its results from the top of the list', async () => {
    const page = await h.open({ lang: 'es', width: 800, height: 600 });
    await page.keyboard.press('/');
    await page.keyboard.type('b');
    await page.keyboard.press('ArrowUp');
    await comboState(page);
    assert.ok((await page.$eval('#search-list', (p) => p.scrollTop)) > 0, 'the last option is scrolled to');
    await page.keyboard.type('a');
    const c = await comboState(page);
    assert.deepEqual([c.active, await page.$eval('#search-list', (p) => p.scrollTop)], ['search-opt-0', 0]);
  });

  test('at the default window the results stay inside it: the last option is reached without scrolling the page', async () => {
    for (const size of ['100', '130']) {
      const page = await h.open({ lang: 'pt', width: 800, height: 600 });
      await page.click(`.text-size-btn[data-text-size="${size}"]`);
      await page.keyboard.press('/');
      await page.keyboard.type('b');
      await page.keyboard.press('ArrowUp');
      const seen = await page.evaluate(() => {
        const rect = (sel) => document.querySelector(sel).getBoundingClientRect();
        const active = document.getElementById(document.getElementById('search-input').getAttribute('aria-activedescendant'));
        const [pop, opt, box] = [rect('#search-pop'), active.getBoundingClientRect(), rect('#search-input')];
        return {
          active: active.id,
          scroll: [window.scrollX, window.scrollY],
          popInWindow: pop.bottom <= window.innerHeight && pop.right <= window.innerWidth && pop.left >= 0,
          optionInPop: opt.top >= pop.top - 1 && opt.bottom <= pop.bottom + 1, // within a pixel: zoomed edges round
          boxInWindow: box.top >= 0,
        };
      });
      assert.deepEqual(
        seen,
        { active: 'search-opt-49', scroll: [0, 0], popInWindow: true, optionInPop: true, boxInWindow: true },
        `text at ${size} %`,
      );
      await page.close();
    }
  });

  test('a chosen result opens as steps 1 to 3 would, with and without a model chosen', async () => {
    const page = await h.open({ lang: 'es' });
    const pick = async (query, nth) => {
      await page.fill('#search-input', query);
      for (let i = 0; i < nth; i++) await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
    };
    // No model, a family of one model: set directly, even past a technology filter that hides it.
    await page.selectOption('#tech-select', 'INT-SINU');
    await pick('LED rojo fijo', 0);
    let d = await shownDiagnosis(page);
    assert.deepEqual([d.model, d.type, d.value, d.state[3]], ['OV-KBX-600', ['led'], 'led-fault', 'LED rojo fijo (fallo)']);
    assert.equal(await page.inputValue('#tech-select'), '');
    // A model chosen in the family of the result: kept.
    await chooseModel(page, 'OV-VF-10K-RACK-V.10');
    await pick('2a', 0);
    d = await shownDiagnosis(page);
    assert.deepEqual([d.model, d.type, d.value, d.title], ['OV-VF-10K-RACK-V.10', ['error'], '2a', 'Fallo de batería']);
    // The language switch and "new diagnosis" behave as after a diagnosis made by hand.
    await page.click('.lang-btn[data-lang="en"]');
    assert.equal(await page.textContent('#result-section .result-title'), 'Battery fault');
    await page.click('#btn-new');
    d = await shownDiagnosis(page);
    assert.deepEqual(
      [d.model, d.type, d.value, d.title, d.state],
      ['OV-VF-10K-RACK-V.10', [], '', undefined, ['OV-VF-10K-RACK-V.10', '', '', null]],
    );
    // A model of another family with several models: the chooser, by mouse this time.
    await pick('2A', 1);
    assert.equal(await page.locator('#search-extra .search-model').count(), 6);
    await page.click('#search-extra .search-model[data-ref="OV-VF-3K-LCD-V.10"]');
    d = await shownDiagnosis(page);
    assert.deepEqual([d.model, d.value, d.title], ['OV-VF-3K-LCD-V.10', '2A', 'Battery fault']);
    // Not knowing which model: the family, opened with its first model, as the button says.
    await chooseModel(page, 'OV-VF-10K-RACK-V.10');
    await pick('2A', 1);
    assert.equal(
      await page.textContent('#search-extra .search-any'),
      'Not sure which: any model of the family (opens with OV-VF-1K-LCD-V.10)',
    );
    await page.click('#search-extra .search-any');
    d = await shownDiagnosis(page);
    assert.deepEqual([d.model, d.value, d.title], ['OV-VF-1K-LCD-V.10', '2A', 'Battery fault']);
    assert.deepEqual(page.pageErrors, []);
  });

  test('recent diagnoses: kept newest first without repeats, at most ten, reopened in one click, cleared', async () => {
    const page = await h.open({ lang: 'es' });
    assert.equal(await page.isHidden('#recent-root'), true);
    const rows = await page.evaluate(() =>
      window.pageInternals.DATA.familias_fallos['OV-VF3113-V10'].codigos_error.slice(0, 12).map((r) => r.cod),
    );
    for (const cod of rows) {
      await page.evaluate((key) => window.pageInternals.openDiagnosis('OV-VF3113-20K-V.10', 'error', key), cod);
    }
    await page.evaluate((key) => window.pageInternals.openDiagnosis('OV-VF3113-20K-V.10', 'error', key), rows[5]);
    const stored = await storedRecent(page);
    assert.deepEqual(
      stored.map((e) => e.key),
      [
        rows[5],
        ...rows
          .slice(2)
          .reverse()
          .filter((k) => k !== rows[5]),
      ],
    );
    assert.ok(stored.every((e) => e.ref === 'OV-VF3113-20K-V.10' && e.type === 'error' && Number.isFinite(e.at)));
    assert.deepEqual(Object.keys(stored[0]).sort(), ['at', 'key', 'ref', 'type']);
    const items = await page.$$eval('#recent-root .recent-open', (bs) => bs.map((b) => b.querySelector('.recent-name').textContent));
    assert.equal(items.length, 10);
    // One click reopens; the list follows the language.
    await chooseModel(page, 'OV-KBX-600');
    await page.click('.lang-btn[data-lang="pt"]');
    await page.click('#recent-root .recent-open >> nth=1');
    const d = await shownDiagnosis(page);
    assert.deepEqual([d.model, d.value], ['OV-VF3113-20K-V.10', stored[1].key]);
    assert.equal(await page.textContent('#recent-root .recent-title'), 'Diagnósticos recentes');
    await page.click('#recent-root .recent-clear');
    assert.equal(await storedRecent(page), null);
    assert.equal(await page.isHidden('#recent-root'), true);
  });

  test('a stored entry whose time is out of range is dropped and start-up completes', async () => {
    const page = await h.open({ lang: 'es' });
    const good = { ref: 'OV-KBX-600', type: 'led', key: 'led-ac', at: Date.UTC(2026, 11, 1) };
    await page.evaluate(
      ([k, v]) => localStorage.setItem(k, v),
      [RECENT_KEY, JSON.stringify([{ ...good, key: 'led-fault', at: 1e20 }, good])],
    );
    await page.reload();
    assert.equal(await page.evaluate(() => performance.getEntriesByName('startup-end').length), 1);
    assert.equal(await page.locator('#recent-root .recent-open').count(), 1);
    await page.click('.topbar-tab[data-section="ayuda"]');
    assert.ok((await page.textContent('#help-root')).length > 100, 'the help is built');
    await page.click('.topbar-tab[data-section="diagnostico"]');
    await page.click('#recent-root .recent-open');
    assert.equal((await shownDiagnosis(page)).value, 'led-ac');
    assert.deepEqual(page.pageErrors, []);
  });

  test('the first screen comes before the fault families, and what needs them is completed when they come', async () => {
    const page = await h.open({ lang: 'es' });
    const entry = { ref: 'OV-KBX-600', type: 'led', key: 'led-ac', at: Date.UTC(2026, 11, 1) };
    await page.evaluate(([k, v]) => localStorage.setItem(k, v), [RECENT_KEY, JSON.stringify([entry])]);
    const held = {};
    const released = new Promise((resolve) => (held.release = resolve));
    await page.route('**/families.js', async (route) => {
      await released;
      await route.continue();
    });
    await page.reload({ waitUntil: 'commit' });
    await page.waitForFunction(() => performance.getEntriesByName('startup-end').length === 1);
    const before = await page.evaluate(() => ({
      families: Array.isArray(globalThis.kbFamilies),
      models: document.querySelectorAll('#model-select option[value]:not([value=""])').length,
      recent: document.querySelectorAll('#recent-root .recent-open').length,
    }));
    assert.deepEqual(before, { families: false, models: 31, recent: 0 });
    // A search typed meanwhile finds nothing yet, and is answered again once the families are read.
    await page.fill('#search-input', 'sobrecarga');
    assert.equal(await page.locator('#search-list [role="option"]').count(), 0);
    held.release();
    await page.waitForFunction(() => document.querySelectorAll('#search-list [role="option"]').length > 0);
    await page.waitForFunction(() => document.querySelectorAll('#recent-root .recent-open').length === 1);
    assert.ok((await page.textContent('#recent-root .recent-name')).length > 3);
    await page.fill('#search-input', '');
    await page.click('#recent-root .recent-open');
    assert.equal((await shownDiagnosis(page)).value, 'led-ac');
    assert.deepEqual(page.pageErrors, []);
  });

  test('a pasted text is searched by its first characters, and the box says the rest is ignored', async () => {
    const page = await h.open({ lang: 'en' });
    await page.fill('#search-input', 'overload');
    const typed = await comboState(page);
    await page.fill('#search-input', 'overload'.padEnd(60, ' ') + ' zzzz'.repeat(13000));
    const pasted = await comboState(page);
    assert.equal(pasted.options, typed.options);
    assert.ok(typed.options > 0);
    assert.ok(pasted.status.startsWith(typed.status) && pasted.status.includes('Only the first 60 characters are searched'), pasted.status);
    assert.ok((await page.textContent('#search-extra')).includes('the rest is ignored'));
    assert.deepEqual(page.pageErrors, []);
  });

  test('unreadable, malformed or full storage leaves an empty list and a working page', async () => {
    for (const bad of ['{not json', '"text"', '[{"ref":1}]', '[null]', '{"ref":"OV-KBX-600"}']) {
      const page = await h.open({ lang: 'es' });
      await page.evaluate(([k, v]) => localStorage.setItem(k, v), [RECENT_KEY, bad]);
      await page.reload();
      assert.equal(await page.isHidden('#recent-root'), true, bad);
      await page.evaluate(() => window.pageInternals.openDiagnosis('OV-KBX-600', 'led', 'led-ac'));
      assert.deepEqual(
        (await storedRecent(page)).map((e) => e.key),
        ['led-ac'],
        bad,
      );
      assert.deepEqual(page.pageErrors, [], bad);
    }
    const page = await h.open({ lang: 'es' });
    await page.context().addInitScript(() => {
      Storage.prototype.getItem = () => {
        throw new Error('denied');
      };
      Storage.prototype.setItem = () => {
        throw new DOMException('full', 'QuotaExceededError');
      };
    });
    await page.reload();
    await page.evaluate(() => window.pageInternals.openDiagnosis('OV-KBX-600', 'led', 'led-ac'));
    assert.equal(await page.textContent('#result-section .result-title'), 'LED verde fijo (modo red)');
    assert.equal(await page.isHidden('#recent-root'), true);
    assert.deepEqual(page.pageErrors, []);
  });

  test('the copied report is the whole diagnosis in the current language, and a refused clipboard offers the text', async () => {
    const expected = {
      es: `Diagnóstico de SAI Orvane
Modelo: OV-VF-6K-LCD-V.10 — NAME_ES
Consulta: Código de error · 14

Cortocircuito en la salida
Criticidad: Crítico
Servicio técnico: Requerido — Contacte con Orvane o con su distribuidor autorizado. Tenga a mano la referencia del equipo (OV-VF-6K-LCD-V.10) y el código de fallo.

Descripción:
DESC_ES

Causas probables:
CAUSES_ES

Soluciones recomendadas:
STEPS_ES

Fecha: 05/03/2026 10:30`,
    };
    const page = await h.open({ lang: 'es' });
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: h.origin });
    await page.clock.setFixedTime(new Date(2026, 2, 5, 10, 30));
    const reports = {};
    for (const lang of ['es', 'en', 'pt']) {
      await page.click(`.lang-btn[data-lang="${lang}"]`);
      if (lang === 'es') await page.evaluate(() => window.pageInternals.openDiagnosis('OV-VF-6K-LCD-V.10', 'error', '14'));
      await page.click('#btn-copy');
      await page.waitForFunction(() => document.getElementById('copy-status').textContent !== '');
      reports[lang] = { text: await page.evaluate(() => navigator.clipboard.readText()), status: await page.textContent('#copy-status') };
    }
    const texts = await page.evaluate(() => {
      const row = window.pageInternals.DATA.familias_fallos['OV-VF-6K-10K'].codigos_error.find((r) => r.cod === '14');
      const model = window.pageInternals.DATA.modelos.find((m) => m.ref === 'OV-VF-6K-LCD-V.10');
      const n = (list) => list.map((x, i) => `${i + 1}. ${x}`).join('\n');
      return Object.fromEntries(
        ['es', 'en', 'pt'].map((l) => {
          const f = (base) => row[l === 'es' ? base : `${base}_${l}`];
          return [
            l,
            { NAME: l === 'es' ? model.nombre : model['nombre_' + l], DESC: f('desc'), CAUSES: n(f('causas')), STEPS: n(f('soluciones')) },
          ];
        }),
      );
    });
    expected.en = `Orvane UPS diagnostic
Model: OV-VF-6K-LCD-V.10 — NAME_EN
Query: Error code · 14

Output short circuit
Severity: Critical
Technical service: Required — Contact Orvane or your authorised distributor. Have the equipment reference (OV-VF-6K-LCD-V.10) and fault code at hand.

Description:
DESC_EN

Probable causes:
CAUSES_EN

Recommended solutions:
STEPS_EN

Date: 05/03/2026 10:30`;
    expected.pt = `Diagnóstico de SAI Orvane
Modelo: OV-VF-6K-LCD-V.10 — NAME_PT
Consulta: Código de erro · 14

Curto-circuito na saída
Criticidade: Crítico
Assistência técnica: Necessária — Contacte a Orvane ou o seu distribuidor autorizado. Tenha à mão a referência do equipamento (OV-VF-6K-LCD-V.10) e o código de avaria.

Descrição:
DESC_PT

Causas prováveis:
CAUSES_PT

Soluções recomendadas:
STEPS_PT

Data: 05/03/2026 10:30`;
    for (const lang of ['es', 'en', 'pt']) {
      const fill = Object.entries(texts[lang]).reduce((s, [k, v]) => s.replace(`${k}_${lang.toUpperCase()}`, () => v), expected[lang]);
      assert.equal(reports[lang].text, fill, lang);
    }
    assert.deepEqual(
      ['es', 'en', 'pt'].map((l) => reports[l].status),
      ['Diagnóstico copiado al portapapeles.', 'Diagnostic copied to the clipboard.', 'Diagnóstico copiado para a área de transferência.'],
    );
    assert.equal(await page.getAttribute('#copy-status', 'role'), 'status');

    const refused = await h.open({ lang: 'en' });
    await refused.context().addInitScript(() => {
      Object.defineProperty(navigator, 'clipboard', {
        value: { writeText: () => Promise.reject(new DOMException('denied', 'NotAllowedError')) },
      });
    });
    await refused.reload();
    await refused.evaluate(() => window.pageInternals.openDiagnosis('OV-VF-6K-LCD-V.10', 'error', '14'));
    await refused.click('#btn-copy');
    await refused.waitForSelector('#copy-fallback textarea');
    const fallback = await refused.evaluate(() => {
      const area = document.querySelector('#copy-fallback textarea');
      return {
        status: document.getElementById('copy-status').textContent,
        focused: document.activeElement === area,
        selected: area.selectionEnd - area.selectionStart === area.value.length,
        head: area.value.split('\n').slice(0, 3),
      };
    });
    assert.deepEqual(fallback, {
      status: 'Could not copy. Select the text and copy it with Ctrl+C.',
      focused: true,
      selected: true,
      head: ['Orvane UPS diagnostic', `Model: OV-VF-6K-LCD-V.10 — ${texts.en.NAME}`, 'Query: Error code · 14'],
    });
    assert.deepEqual(refused.pageErrors, []);
  });

  test('the printed page carries the model and the date in its header; the help explains the search', async () => {
    const page = await h.open({ lang: 'en' });
    await page.clock.setFixedTime(new Date(2026, 2, 5, 10, 30));
    await chooseModel(page, 'OV-KBX-600');
    await page.emulateMedia({ media: 'print' });
    // What starting to print does before the dialog.
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    const head = await page.evaluate(() => ({
      text: document.getElementById('print-header').textContent,
      shown: document.getElementById('print-header').getClientRects().length > 0,
    }));
    const name = await page.evaluate(() => window.pageInternals.DATA.modelos.find((m) => m.ref === 'OV-KBX-600').nombre_en);
    assert.equal(head.shown, true);
    assert.ok(head.text.startsWith(`OV-KBX-600 · ${name} — Diagnosis printed on `) && /5 March 2026/.test(head.text), head.text);
    await page.emulateMedia({ media: 'screen' });
    assert.equal(await page.isHidden('#print-header'), true);
    for (const [lang, heading] of [
      ['es', 'Búsqueda en toda la gama'],
      ['en', 'Searching the whole range'],
      ['pt', 'Pesquisa em toda a gama'],
    ]) {
      await page.click(`.lang-btn[data-lang="${lang}"]`);
      await page.click('.topbar-tab[data-section="ayuda"]');
      await page.click('.help-tab[data-help-tab="howto"]');
      const text = await page.$eval(
        '#help-content-howto',
        (p, h) => {
          const head = [...p.querySelectorAll('h3')].find((e) => e.textContent === h);
          return head ? head.textContent + '|' + head.nextElementSibling.textContent : '';
        },
        heading,
      );
      assert.match(text, new RegExp(`^${heading}\\|.*Ctrl\\+K`), lang);
      await page.click('.topbar-tab[data-section="diagnostico"]');
    }
  });
});
