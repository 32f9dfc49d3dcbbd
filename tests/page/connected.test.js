// Connected units in the page, against a stand-in for the host's nut plug-in that answers as the
// host does: servers added by address, events handed over when the test pushes them. The real
// host and a real NUT server are exercised by the engine suite.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { createHarness } = require('./harness');

const path = require('node:path');
const { ROOT } = require('./harness');

const AXE = path.join(ROOT, 'node_modules', 'axe-core', 'axe.min.js');
const AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'];
const { SERVERS_KEY, SITE, standInHost, OVERLOADED, LOW_BATTERY, NORMAL, MYSTERY, SITE_UNITS, LOCAL_DOWN } = require('./nut-stand-in');

async function openConnected(h, lang, storedServers) {
  const page = await h.open({ lang, init: standInHost });
  if (storedServers) {
    await page.evaluate(([k, v]) => localStorage.setItem(k, v), [SERVERS_KEY, storedServers]);
    await page.reload();
  }
  await page.click('#section-tab-conectados');
  await page.waitForFunction(() => window.nutTest.reading());
  return page;
}

function cardNames(page) {
  return page.$$eval('#nut-units > li:not([hidden]) .nut-unit-name', (hs) => hs.map((h) => h.firstChild.textContent));
}

describe('connected units', () => {
  let h;
  before(async () => {
    h = await createHarness({ inspect: true });
  });
  after(() => h.close());

  test('no server on this computer: said in each language, with the way to the help on setting one up', async () => {
    const expected = {
      es: ['Equipos conectados', 'No hay ningún servidor NUT funcionando en este ordenador'],
      en: ['Connected units', 'No NUT server runs on this computer'],
      pt: ['Equipamentos ligados', 'Não há nenhum servidor NUT a funcionar neste computador'],
    };
    for (const [lang, [tab, notice]] of Object.entries(expected)) {
      const page = await openConnected(h, lang);
      assert.equal((await page.textContent('#section-tab-conectados')).trim(), tab);
      const added = await page.evaluate(() =>
        window.nutTest.calls.filter(([c]) => c === 'plugin:nut|add_server').map(([, a]) => a.address),
      );
      assert.deepEqual(added, ['localhost:3493'], 'this computer is tried without being asked');
      await page.evaluate((e) => window.nutTest.push([e]), LOCAL_DOWN);
      await page.waitForSelector('#nut-local:not([hidden])');
      assert.ok((await page.textContent('#nut-local')).includes(notice), lang);
      assert.equal(await page.locator('#nut-server-list li').count(), 0, 'the quiet try is not listed as a failing server');
      await page.click('#nut-local .nut-help-link');
      await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'help-nut');
      assert.ok((await page.textContent('#help-nut')).length > 10);
      assert.ok((await page.textContent('#help-content-howto')).includes('nut-server'));
      assert.deepEqual(page.pageErrors, []);
    }
  });

  test('servers are added by keyboard, checked, kept across starts and removed; a stored list that is not one is dropped', async () => {
    const page = await openConnected(h, 'en');
    await page.focus('#nut-address');
    for (const [typed, message] of [
      ['', "Type the server's address."],
      ['<img src=x onerror=alert(1)>', 'That is not a valid address'],
      ['host:70000', 'That is not a valid address'],
    ]) {
      await page.fill('#nut-address', typed);
      await page.keyboard.press('Enter');
      assert.ok((await page.textContent('#nut-address-error')).includes(message), typed);
      assert.equal(await page.getAttribute('#nut-address', 'aria-invalid'), 'true');
    }
    await page.fill('#nut-address', ' Site.Example ');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#nut-server-list li');
    assert.equal(await page.isHidden('#nut-address-error'), true);
    assert.equal((await page.textContent('#nut-server-list .nut-server-name')).trim(), SITE);
    assert.deepEqual(JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SERVERS_KEY)), [SITE]);
    await page.fill('#nut-address', 'site.example:3493');
    await page.keyboard.press('Enter');
    assert.ok((await page.textContent('#nut-address-error')).includes('already in the list'));

    const again = await openConnected(h, 'en', JSON.stringify([SITE, 42, '<b>x</b>', 'other.example:4000']));
    const added = await again.evaluate(() => window.nutTest.calls.filter(([c]) => c === 'plugin:nut|add_server').map(([, a]) => a.address));
    assert.deepEqual(added.sort(), ['localhost:3493', 'other.example:4000', SITE].sort());
    await again.click(`#nut-server-list .nut-remove[data-server="${SITE}"]`);
    await again.waitForFunction((s) => !document.querySelector(`.nut-remove[data-server="${s}"]`), SITE);
    assert.deepEqual(JSON.parse(await again.evaluate((k) => localStorage.getItem(k), SERVERS_KEY)), ['other.example:4000']);
    assert.equal(await again.evaluate(() => document.activeElement.id), 'nut-address');
    assert.deepEqual([...page.pageErrors, ...again.pageErrors], []);
  });

  test('the fleet: worst first, readings in the locale, flags and diagnoses in words, and a diagnosis opened from its card', async () => {
    const page = await openConnected(h, 'es', JSON.stringify([SITE]));
    await page.evaluate((events) => window.nutTest.push(events), [SITE_UNITS, NORMAL, OVERLOADED, LOW_BATTERY, MYSTERY]);
    await page.waitForFunction(() => document.querySelectorAll('#nut-units .nut-part-state dl').length >= 3);
    assert.deepEqual(await cardNames(page), ['oficina', 'sala-tri', 'recepcion', 'almacen']);
    const tri = page.locator('#nut-units > li[data-unit="site.example:3493/sala-tri"]');
    const text = await tri.textContent();
    for (const words of ['en red, sobrecarga', '231,4 V', '128 %', '21 min', 'Orvane', '09 — ', 'Advertencia']) {
      assert.ok(text.includes(words), `${words} in: ${text}`);
    }
    assert.equal(await tri.getAttribute('class'), 'nut-unit nut-warn');
    const mystery = page.locator('#nut-units > li[data-unit="site.example:3493/almacen"]');
    assert.ok((await mystery.textContent()).includes('Mystery 3000'));
    assert.equal(await mystery.locator('select.nut-model-select').count(), 1);

    // A language switch redraws the view at once.
    await page.click('.lang-btn[data-lang="en"]');
    await page.waitForFunction(() => document.querySelector('#nut-units').textContent.includes('on mains, overload'));
    assert.ok((await tri.textContent()).includes('231.4 V'));
    const told = await page.evaluate(() => window.nutTest.calls.filter(([c]) => c === 'plugin:nut|set_language').map(([, a]) => a.lang));
    assert.deepEqual(told, ['es', 'en']);

    await tri.locator('.nut-open').focus();
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.pageInternals.state.lastResult !== null);
    const shown = await page.evaluate(() => [
      window.pageInternals.state.section,
      window.pageInternals.state.model.ref,
      window.pageInternals.state.value,
    ]);
    assert.deepEqual(shown, ['diagnostico', 'OV-VF3113-20K-V.10', '09']);
    assert.deepEqual(page.pageErrors, []);
  });

  test('live updates keep the focus and the place on screen, say a change of level, filter and mark stale units', async () => {
    const page = await h.open({ lang: 'en', init: standInHost, height: 600 });
    await page.evaluate(([k, v]) => localStorage.setItem(k, v), [SERVERS_KEY, JSON.stringify([SITE])]);
    await page.reload();
    await page.click('#section-tab-conectados');
    await page.waitForFunction(() => window.nutTest.reading());
    await page.evaluate((events) => window.nutTest.push(events), [SITE_UNITS, NORMAL, OVERLOADED, LOW_BATTERY, MYSTERY]);
    await page.waitForFunction(() => document.querySelectorAll('#nut-units .nut-open').length === 2);
    const select = page.locator('#nut-units select.nut-model-select');
    await select.scrollIntoViewIfNeeded();
    await select.focus();
    const before = await select.evaluate((s) => s.getBoundingClientRect().top);

    // The normal unit turns critical and moves to the top; the focused control stays put on screen.
    const critical = {
      ...NORMAL,
      flags: ['OB', 'LB'],
      diagnoses: [{ ref: 'codigos_alerta/BL', title: 'x', severity: 'CRITICO', service: true, because: 'LB' }],
      worst: 'CRITICO',
    };
    await page.evaluate((events) => window.nutTest.push(events), [critical, { ...OVERLOADED, readings: { 'ups.load': '131' } }]);
    await page.waitForFunction(() => document.querySelector('#nut-units > li .nut-unit-name').firstChild.textContent === 'recepcion');
    assert.deepEqual(await cardNames(page), ['recepcion', 'oficina', 'sala-tri', 'almacen']);
    assert.equal(await page.evaluate(() => document.activeElement.classList.contains('nut-model-select')), true);
    assert.equal(await select.evaluate((s) => s.getBoundingClientRect().top), before);
    // The live region is filled a moment after it is emptied: wait for the words, not the clock.
    await page.waitForFunction(() => document.getElementById('announcer').textContent.includes('recepcion: Critical'));

    await page.fill('#nut-filter', 'low battery');
    await page.waitForFunction(() => document.querySelectorAll('#nut-units > li:not([hidden])').length === 2);
    assert.deepEqual(await cardNames(page), ['recepcion', 'oficina']);
    assert.equal((await page.textContent('#nut-count')).trim(), '(2 / 4)');
    await page.fill('#nut-filter', 'zzz');
    await page.waitForFunction(() => document.getElementById('nut-empty').textContent === 'No unit matches the filter.');
    await page.fill('#nut-filter', '');

    await page.evaluate((e) => window.nutTest.push([e]), { type: 'nut.unit', server: SITE, unit: 'sala-tri', stale: true });
    await page.waitForSelector('#nut-units > li.nut-stale');
    assert.ok((await page.textContent('#nut-units > li.nut-stale')).includes('Stale'));
    assert.ok((await page.textContent('#nut-units > li.nut-stale')).includes('131 %'), 'the last reading stays, marked');

    // Each poll reports the server again: its row, unchanged, keeps the focus on its remove button.
    await page.focus('#nut-server-list .nut-remove');
    await page.evaluate(() => (window.focusedRemove = document.activeElement));
    await page.evaluate((events) => window.nutTest.push(events), [SITE_UNITS, { ...OVERLOADED, readings: { 'ups.load': '127' } }]);
    await page.waitForFunction(() => document.getElementById('nut-units').textContent.includes('127 %'));
    assert.equal(await page.evaluate(() => document.activeElement === window.focusedRemove), true);
    assert.deepEqual(page.pageErrors, []);
  });

  test('units that come and go leave nothing behind: their cards, ids and levels go; the others keep their ids', async () => {
    const page = await openConnected(h, 'en', JSON.stringify([SITE]));
    const kept = () =>
      page.evaluate(() => {
        const c = window.pageInternals.connected;
        return { units: c.fleet.units.size, cards: c.cards.size, ids: c.ids.size, levels: c.levels.size };
      });
    const cardIds = () =>
      page.$$eval('#nut-units > li', (lis) =>
        Object.fromEntries(lis.map((li) => [li.dataset.unit, li.querySelector('.nut-unit-name').id])),
      );
    await page.evaluate((events) => window.nutTest.push(events), [SITE_UNITS, NORMAL, OVERLOADED, LOW_BATTERY, MYSTERY]);
    await page.waitForFunction(() => document.querySelectorAll('#nut-units > li').length === 4);
    const triKey = SITE + '/sala-tri';
    const triId = (await cardIds())[triKey];
    const given = new Set(Object.values(await cardIds()));
    for (const round of [1, 2, 3]) {
      const name = 'passing-' + round;
      const units = {
        ...SITE_UNITS,
        units: [
          { name: 'sala-tri', description: '' },
          { name, description: '' },
        ],
      };
      await page.evaluate((events) => window.nutTest.push(events), [units, { ...NORMAL, unit: name }]);
      await page.waitForFunction(
        (n) => document.querySelector(`#nut-units > li[data-unit$="/${n}"]`) && document.querySelectorAll('#nut-units > li').length === 2,
        name,
      );
      const ids = await cardIds();
      assert.equal(ids[triKey], triId, `round ${round}: a unit that stays keeps its id`);
      const fresh = ids[SITE + '/' + name];
      assert.ok(!given.has(fresh), `round ${round}: ${fresh} was given before`);
      given.add(fresh);
      assert.deepEqual(await kept(), { units: 2, cards: 2, ids: 2, levels: 2 }, `round ${round}`);
      assert.equal((await page.textContent('#nut-count')).trim(), '(2)', `round ${round}`);
    }
    await page.click(`#nut-server-list .nut-remove[data-server="${SITE}"]`);
    await page.waitForFunction(() => document.querySelectorAll('#nut-units > li').length === 0);
    assert.deepEqual(await kept(), { units: 0, cards: 0, ids: 0, levels: 0 });
    assert.equal((await page.textContent('#nut-count')).trim(), '');
    assert.deepEqual(page.pageErrors, []);
  });

  test("several servers' polls in one batch: each in a frame of its own while the view is shown, all at once while it is not", async () => {
    const OTHER = 'other.example:3493';
    const page = await openConnected(h, 'en', JSON.stringify([SITE, OTHER]));
    const otherPoll = (flags) => [
      { ...SITE_UNITS, server: OTHER, units: [{ name: 'cpd', description: '' }] },
      { ...NORMAL, server: OTHER, unit: 'cpd', flags },
    ];
    // The cards there are when each frame's callbacks run: the second server's poll waits for one.
    await page.evaluate(() => {
      window.cardsAtFrames = [];
      const ask = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (cb) =>
        ask((t) => (window.cardsAtFrames.push(document.querySelectorAll('#nut-units > li').length), cb(t)));
    });
    await page.evaluate(
      (events) => window.nutTest.push(events),
      [SITE_UNITS, NORMAL, OVERLOADED, LOW_BATTERY, MYSTERY, ...otherPoll(['OL'])],
    );
    await page.waitForFunction(() => document.querySelectorAll('#nut-units > li').length === 5);
    assert.ok((await page.evaluate(() => window.cardsAtFrames)).includes(4), 'a frame came between the two polls');

    // Another view shown: a batch is folded in at once, with nothing left waiting for a frame.
    await page.click('#section-tab-diagnostico');
    const after = await page.evaluate(
      async (events) => {
        window.nutTest.push(events);
        await new Promise((resolve) => setTimeout(resolve));
        const c = window.pageInternals.connected;
        return {
          waiting: c.polls.length,
          flags: c.fleet.units.get('other.example:3493/cpd').read.flags,
          load: c.fleet.units.get('site.example:3493/sala-tri').read.readings['ups.load'],
        };
      },
      [SITE_UNITS, { ...OVERLOADED, readings: { 'ups.load': '99' } }, ...otherPoll(['OB'])],
    );
    assert.deepEqual(after, { waiting: 0, flags: ['OB'], load: '99' });
    // Shown again, the view draws what came meanwhile.
    await page.click('#section-tab-conectados');
    await page.waitForFunction(() => document.getElementById('nut-units').textContent.includes('99 %'));
    assert.deepEqual(page.pageErrors, []);
  });

  test('a model not recognised is picked once from the model list and sent for that unit', async () => {
    const page = await openConnected(h, 'pt', JSON.stringify([SITE]));
    await page.evaluate((events) => window.nutTest.push(events), [SITE_UNITS, MYSTERY]);
    const card = page.locator('#nut-units > li[data-unit="site.example:3493/almacen"]');
    await card.locator('select').selectOption('OV-MRV-850LCD');
    await card.locator('.nut-model-keep').click();
    await page.waitForFunction(() => window.nutTest.calls.some(([c]) => c === 'plugin:nut|set_model'));
    const sent = await page.evaluate(() => window.nutTest.calls.find(([c]) => c === 'plugin:nut|set_model')[1]);
    assert.deepEqual(sent, { server: SITE, unit: 'almacen', model: 'OV-MRV-850LCD' });
    await page.evaluate((e) => window.nutTest.push([e]), { ...MYSTERY, model: 'OV-MRV-850LCD', model_chosen: true });
    await card.locator('.nut-model-forget').waitFor();
    assert.ok((await card.textContent()).includes('escolhido por si'));
    assert.ok((await card.textContent()).includes('Mystery 3000'), 'what the unit reported is still shown');
    assert.deepEqual(page.pageErrors, []);
  });

  test('axe finds nothing in the view: servers, a failing one, the fleet, an address refused, a model to pick (es, en, pt)', async () => {
    for (const lang of ['es', 'en', 'pt']) {
      const page = await openConnected(h, lang, JSON.stringify([SITE, 'down.example:3493']));
      await page.evaluate(
        (events) => window.nutTest.push(events),
        [
          SITE_UNITS,
          NORMAL,
          OVERLOADED,
          LOW_BATTERY,
          MYSTERY,
          { ...LOCAL_DOWN, server: 'down.example:3493', reason: 'timeout', detail: '5 s' },
        ],
      );
      await page.waitForFunction(
        () => document.querySelectorAll('#nut-units .nut-open').length === 2 && document.querySelector('.nut-server-failed'),
      );
      await page.fill('#nut-address', 'a b');
      await page.keyboard.press('Enter');
      await page.addScriptTag({ path: AXE });
      const result = await page.evaluate((tags) => window.axe.run(document, { runOnly: { type: 'tag', values: tags } }), AXE_TAGS);
      assert.deepEqual(
        result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(' | ')}`),
        [],
        lang,
      );
      assert.deepEqual(page.pageErrors, []);
    }
  });

  test('without the desktop host the view says it cannot connect', async () => {
    const page = await h.open({ lang: 'en' });
    await page.click('#section-tab-conectados');
    await page.waitForSelector('#nut-no-host:not([hidden])');
    assert.ok((await page.textContent('#nut-no-host')).includes('needs the desktop application'));
    assert.deepEqual(page.pageErrors, []);
  });
});
