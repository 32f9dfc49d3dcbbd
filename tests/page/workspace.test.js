// Step 1 lists and filter, step markers, inner tabs, sections and resets, as a user drives them.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { createHarness } = require('./harness');
const { chooseModel, chooseQuery, chooseValue, markers, optionValues, isShown } = require('./drive');

const FIXTURE = path.join(__dirname, 'fixtures', 'core-kb.json');

function modelGroups(page) {
  return page.$$eval('#model-select optgroup', (gs) => gs.map((g) => [g.label, Array.from(g.children, (o) => o.value)]));
}

describe('with the shipped catalogue', () => {
  let h;
  before(async () => {
    h = await createHarness();
  });
  after(() => h.close());

  test('start-up fills the lists and shows only step 1 and the card placeholder', async () => {
    const page = await h.open();
    const techs = await page.$$eval('#tech-select option', (os) => os.map((o) => o.value));
    assert.deepEqual(techs, ['', 'OFFLINE', 'INTERACTIVO', 'INT-SINU', 'DC', 'ONLINE', 'ONLINE-TRI']);
    const groups = await modelGroups(page);
    assert.equal(groups.length, 6);
    assert.equal(groups[0][0], 'OFFLINE');
    assert.deepEqual(groups[0][1], ['OV-KBX-600']);
    assert.equal(groups.flatMap((g) => g[1]).length, 31);
    assert.equal(await page.$eval('#model-select', (s) => s.value), '');
    assert.equal(await page.textContent('#filter-hint'), '31 de 31 modelos mostrados · ● 31 con tabla de fallos documentada');
    assert.deepEqual(await markers(page), ['step-num active', 'step-num', 'step-num']);
    for (const sel of ['#tabs-wrap', '#step-input', '[data-section-content="ayuda"]']) {
      assert.equal(await isShown(page, sel), false, sel);
    }
    assert.equal(await isShown(page, '#step-select'), true);
    assert.equal(await page.$eval('#btn-diag', (b) => b.disabled), true);
    assert.deepEqual(page.pageErrors, []);
    assert.deepEqual(page.outsideRequests, []);
  });

  test('the filter text matches reference, name, VA and W by substring, trimmed and case-blind', async () => {
    const page = await h.open();
    const listed = async (text) => {
      await page.fill('#model-search', text);
      return (await optionValues(page, '#model-select')).filter(Boolean);
    };
    const k1000 = await listed('1000');
    for (const ref of ['OV-MRV-1000LCD', 'OV-VF-1K-RACK-V.10', 'OV-VF-10K-LCD-V.10', 'OV-VF3113-10K-V.10'])
      assert.ok(k1000.includes(ref), ref);
    assert.ok(!k1000.includes('OV-VF-6K-LCD-V.10'));
    assert.ok((await listed('25')).includes('OV-VF-DC'));
    const rack = await listed('rack');
    assert.deepEqual(rack, ['OV-VF-1K-RACK-V.10', 'OV-VF-2K-RACK-V.10', 'OV-VF-3K-RACK-V.10', 'OV-VF-6K-RACK-V.10', 'OV-VF-10K-RACK-V.10']);
    assert.deepEqual(await listed('  RACK  '), rack);
    assert.deepEqual(await listed('zzz-nothing'), []);
    assert.equal(await page.$eval('#model-select option', (o) => o.textContent), '— Sin resultados con el filtro aplicado —');
    assert.match(await page.textContent('#filter-hint'), /^0 de 31 /);
  });
});

describe('with a fixture catalogue', () => {
  let h;
  before(async () => {
    h = await createHarness({ data: FIXTURE });
  });
  after(() => h.close());

  test('technologies come from the models in order of first appearance; a tec without record shows its id', async () => {
    const page = await h.open();
    const techs = await page.$$eval('#tech-select option', (os) => os.map((o) => o.textContent));
    assert.deepEqual(techs, ['Mostrar todas las familias', 'Alfa Online · 3 modelos', 'Beta Interactiva · 3 modelos', 'GAMMA · 1 modelo']);
    assert.deepEqual(await modelGroups(page), [
      ['ALFA ONLINE', ['AX-1000', 'AX-10K', 'AX-2000']],
      ['BETA INTERACTIVA', ['BX-650', 'BX-500', 'BX-400']],
      ['GAMMA', ['GX-25']],
    ]);
    const texts = await page.$$eval('#model-select option', (os) => os.map((o) => o.textContent));
    assert.ok(texts.includes('AX-1000  (1000 VA / 800 W)  ●'));
    assert.ok(texts.includes('GX-25  (25 VA / 25 W)  ○'));
    assert.equal(await page.textContent('#filter-hint'), '7 de 7 modelos mostrados · ● 6 con tabla de fallos documentada');
  });

  test('a technology filter lists plain options and combines with the filter text; clearing it brings back the groups', async () => {
    const page = await h.open();
    await page.selectOption('#tech-select', 'BETA');
    assert.deepEqual(await modelGroups(page), []);
    assert.deepEqual(await optionValues(page, '#model-select'), ['', 'BX-650', 'BX-500', 'BX-400']);
    assert.equal(
      await page.textContent('#filter-hint'),
      '3 de 7 modelos mostrados · filtrados por Beta Interactiva · ● 6 con tabla de fallos documentada',
    );
    await page.fill('#model-search', '650');
    assert.deepEqual(await optionValues(page, '#model-select'), ['', 'BX-650']);
    await page.fill('#model-search', '');
    await page.selectOption('#tech-select', '');
    assert.equal((await modelGroups(page)).length, 3);
  });

  test('the step markers follow model, query type and value', async () => {
    const page = await h.open();
    await chooseModel(page, 'AX-1000');
    assert.deepEqual(await markers(page), ['step-num done', 'step-num active', 'step-num']);
    assert.equal(await isShown(page, '#tabs-wrap'), true);
    assert.equal(await isShown(page, '#step-input'), false);
    await chooseQuery(page, 'error');
    assert.deepEqual(await markers(page), ['step-num done', 'step-num done', 'step-num active']);
    assert.equal(await isShown(page, '#step-input'), true);
    await chooseValue(page, '01');
    assert.deepEqual(await markers(page), ['step-num done', 'step-num done', 'step-num done']);
    assert.equal(await page.$eval('#btn-diag', (b) => b.disabled), false);
    await chooseValue(page, '');
    assert.deepEqual(await markers(page), ['step-num done', 'step-num done', 'step-num active']);
    assert.equal(await page.$eval('#btn-diag', (b) => b.disabled), true);
    await chooseModel(page, '');
    assert.deepEqual(await markers(page), ['step-num active', 'step-num', 'step-num']);
    assert.equal(await isShown(page, '#tabs-wrap'), false);
    assert.equal(await isShown(page, '#model-info .model-placeholder'), true);
  });

  test('a technology filter keeps the chosen model even when it hides it', async () => {
    const page = await h.open();
    await chooseModel(page, 'AX-1000');
    await chooseQuery(page, 'error');
    await page.selectOption('#tech-select', 'BETA');
    assert.equal(await page.$eval('#model-select', (s) => s.value), '');
    assert.equal(await isShown(page, '#tabs-wrap'), true);
    assert.equal(await page.$eval('#qt-err', (r) => r.checked), true);
    await page.selectOption('#tech-select', 'ALPHA');
    assert.equal(await page.$eval('#model-select', (s) => s.value), 'AX-1000');
  });

  test('reset and a new model choice clear steps 2 and 3 and the result; reset keeps the model', async () => {
    const page = await h.open();
    await chooseModel(page, 'AX-1000');
    await chooseQuery(page, 'error');
    await chooseValue(page, '01');
    await page.click('#btn-diag');
    assert.equal(await page.locator('#result-section .result').count(), 1);
    await page.click('#btn-reset');
    assert.equal(await page.innerHTML('#result-section'), '');
    assert.equal(await isShown(page, '#step-input'), false);
    assert.deepEqual(await optionValues(page, '#value-select'), ['']);
    assert.equal(await page.$eval('#qt-err', (r) => r.checked), false);
    assert.equal(await page.$eval('#model-select', (s) => s.value), 'AX-1000');
    assert.deepEqual(await markers(page), ['step-num done', 'step-num active', 'step-num']);

    await chooseQuery(page, 'error');
    await chooseValue(page, '01');
    await page.click('#btn-diag');
    await page.click('.tab-btn[data-tab="info"]');
    await chooseModel(page, 'AX-10K');
    assert.equal(await page.innerHTML('#result-section'), '');
    assert.equal(await page.$eval('.tab-panel.active', (p) => p.id), 'tab-diag');
    await page.click('.lang-btn[data-lang="en"]');
    assert.equal(await page.innerHTML('#result-section'), '', 'a language switch must not bring the old result back');
  });

  test('inner tabs and the help section switch views without touching the workspace', async () => {
    const page = await h.open();
    await chooseModel(page, 'AX-1000');
    await chooseQuery(page, 'error');
    await chooseValue(page, '01');
    await page.click('#btn-diag');
    await page.click('.tab-btn[data-tab="info"]');
    assert.deepEqual(await page.$$eval('.tab-panel.active, .tab-btn.active', (es) => es.map((e) => e.id || e.dataset.tab)), [
      'tab-btn-info',
      'tab-info',
    ]);
    await page.click('.topbar-tab[data-section="ayuda"]');
    assert.equal(await isShown(page, '[data-section-content="diagnostico"]'), false);
    assert.equal(await isShown(page, '#help-root'), true);
    assert.deepEqual(await page.$$eval('.topbar-tab', (bs) => bs.map((b) => b.getAttribute('aria-selected'))), ['false', 'false', 'true']);
    await page.click('.topbar-tab[data-section="diagnostico"]');
    await page.click('.tab-btn[data-tab="diag"]');
    assert.equal(await page.locator('#result-section .result').count(), 1);
    assert.equal(await page.$eval('#value-select', (s) => s.value), '01');
  });
});
