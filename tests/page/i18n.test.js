// Localisation: remembered language, lookups, the switch and what it redraws.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { createHarness, LANG_KEY } = require('./harness');
const { chooseModel, chooseQuery, chooseValue, diagnose } = require('./drive');

const FIXTURE = path.join(__dirname, 'fixtures', 'core-kb.json');

function storedLang(page) {
  return page.evaluate((k) => localStorage.getItem(k), LANG_KEY);
}

function langView(page) {
  return page.evaluate(() => ({
    lang: document.documentElement.lang,
    active: Array.from(document.querySelectorAll('.lang-btn.active'), (b) => b.dataset.lang),
    title: document.querySelector('#step-select .step-title').textContent,
    placeholder: document.getElementById('model-search').placeholder,
    hero: document.querySelector('.hero h1').innerHTML,
  }));
}

describe('localisation', () => {
  let h;
  before(async () => {
    h = await createHarness({ data: FIXTURE, inspect: true });
  });
  after(() => h.close());

  test('the stored language is applied at start and written back valid', async () => {
    const cases = [
      ['en', 'en', 'Select your UPS model', 'Filter by reference or power…'],
      ['pt', 'pt', 'Selecione o seu modelo de SAI', 'Filtrar por referência ou potência…'],
      ['fr', 'es', 'Selecciona tu modelo de SAI', 'Filtrar por referencia o potencia…'],
      [null, 'es', 'Selecciona tu modelo de SAI', 'Filtrar por referencia o potencia…'],
    ];
    for (const [stored, lang, title, placeholder] of cases) {
      const page = await h.open({ storage: stored });
      const v = await langView(page);
      assert.deepEqual([v.lang, v.active, v.title, v.placeholder], [lang, [lang], title, placeholder], String(stored));
      assert.equal(await storedLang(page), lang, String(stored));
    }
    const page = await h.open({ lang: 'en' });
    assert.equal((await langView(page)).hero, 'Identify the fault on your <em>Uninterruptible Power Supply</em> in seconds.');
    assert.equal(await page.textContent('.foot-brand'), '© 2026 Orvane · SAI Velquor — Smart diagnostics · Todos los derechos reservados.');
  });

  test('a click on a language button is remembered across a reload', async () => {
    const page = await h.open();
    await page.click('.lang-btn[data-lang="pt"]');
    assert.equal(await storedLang(page), 'pt');
    await page.reload();
    assert.deepEqual((await langView(page)).active, ['pt']);
    assert.equal(await page.textContent('#filter-hint'), '7 de 7 modelos mostrados · ● 6 com tabela de avarias documentada');
  });

  test('without working storage the page opens in Spanish and still switches', async () => {
    const page = await h.open();
    await page.context().addInitScript(() => {
      Storage.prototype.getItem = () => {
        throw new Error('denied');
      };
      Storage.prototype.setItem = () => {
        throw new Error('denied');
      };
    });
    await page.reload();
    assert.equal((await langView(page)).lang, 'es');
    await page.click('.lang-btn[data-lang="en"]');
    assert.equal((await langView(page)).title, 'Select your UPS model');
    assert.deepEqual(page.pageErrors, []);
  });

  test('a missing translation falls back to Spanish in the result; an empty translated list hides the block', async () => {
    const page = await h.open({ lang: 'en' });
    await diagnose(page, 'AX-1000', 'error', '5');
    const view = await page.$eval('#result-section', (s) => ({
      title: s.querySelector('.result-title').textContent,
      heads: Array.from(s.querySelectorAll('.res-block-head'), (e) => e.textContent),
      note: s.querySelector('.alert-box.info p').textContent,
    }));
    assert.deepEqual(view, { title: 'Fila sin clave', heads: ['Description'], note: 'Nota en español' });
    await page.click('.lang-btn[data-lang="pt"]');
    assert.equal(await page.textContent('#result-section .alert-box.info p'), 'Nota em português');
  });

  test('a switch keeps every selection, re-texts the lists and redraws the shown result', async () => {
    const page = await h.open();
    await page.selectOption('#tech-select', 'ALPHA');
    await chooseModel(page, 'AX-1000');
    await chooseQuery(page, 'error');
    await chooseValue(page, '01');
    await page.click('#btn-diag');
    await page.click('.tab-btn[data-tab="info"]');
    await page.click('.lang-btn[data-lang="en"]');
    const view = await page.evaluate(() => ({
      tech: [document.getElementById('tech-select').value, document.getElementById('tech-select').selectedOptions[0].textContent],
      model: document.getElementById('model-select').value,
      value: [document.getElementById('value-select').value, document.getElementById('value-select').selectedOptions[0].textContent],
      label: document.getElementById('value-label').textContent,
      desc: document.getElementById('step3-desc').textContent,
      diag: document.getElementById('btn-diag').disabled,
      checked: document.getElementById('qt-err').checked,
      tab: document.querySelector('.tab-panel.active').id,
      hint: document.getElementById('filter-hint').textContent,
      title: document.querySelector('#result-section .result-title').textContent,
      badge: document.querySelector('#result-section .sev-badge').textContent,
      banner: document.querySelector('#result-section .service-banner p').textContent,
    }));
    assert.deepEqual(view, {
      tech: ['ALPHA', 'Alpha Online · 3 models'],
      model: 'AX-1000',
      value: ['01', '01 — Bus fault'],
      label: 'Numeric error code *',
      desc: 'Look for the numeric code shown on the LCD screen (next to the ⚠ icon) while the alarm sounds.',
      diag: false,
      checked: true,
      tab: 'tab-info',
      hint: '3 of 7 models shown · filtered by Alpha Online · ● 6 with documented fault table',
      title: 'Bus fault',
      badge: 'Critical',
      banner: 'Contact Orvane or your authorised distributor. Have the equipment reference (AX-1000) and fault code at hand.',
    });
    // Pressing the active language again redraws the result too.
    await page.$eval('#result-section .result-title', (e) => {
      e.textContent = 'stale';
    });
    await page.click('.lang-btn[data-lang="en"]');
    assert.equal(await page.textContent('#result-section .result-title'), 'Bus fault');
  });

  test('a switch names the model groups in the new language and lists the models whose names match the filter in it', async () => {
    const page = await h.open();
    const list = () =>
      page.evaluate(() => {
        const sel = document.getElementById('model-select');
        return {
          first: sel.options[0].textContent,
          groups: Array.from(sel.querySelectorAll('optgroup'), (g) => [g.label, Array.from(g.children, (o) => o.value)]),
        };
      });
    const all = (alpha, beta) => [
      [alpha, ['AX-1000', 'AX-10K', 'AX-2000']],
      [beta, ['BX-650', 'BX-500', 'BX-400']],
      ['GAMMA', ['GX-25']],
    ];
    await page.click('.lang-btn[data-lang="en"]');
    assert.deepEqual(await list(), { first: '— Select a model —', groups: all('ALPHA ONLINE', 'BETA INTERACTIVE') });
    await page.click('.lang-btn[data-lang="pt"]');
    assert.deepEqual(await list(), { first: '— Selecione um modelo —', groups: all('ALFA ONLINE', 'BETA INTERATIVA') });
    // Only the English names say "UPS".
    await page.click('.lang-btn[data-lang="en"]');
    await page.fill('#model-search', 'ups');
    const ups = { first: '— Select a model —', groups: all('ALPHA ONLINE', 'BETA INTERACTIVE').slice(0, 2) };
    assert.deepEqual(await list(), ups);
    await page.click('.lang-btn[data-lang="es"]');
    assert.deepEqual(await list(), { first: '— Sin resultados con el filtro aplicado —', groups: [] });
    await page.click('.lang-btn[data-lang="en"]');
    assert.deepEqual(await list(), ups);
  });

  test('power figures use the digit grouping of the language', async () => {
    const page = await h.open();
    const out = {};
    for (const lang of ['es', 'en', 'pt']) {
      await page.click(`.lang-btn[data-lang="${lang}"]`);
      out[lang] = await page.evaluate(() => [window.pageInternals.formatNumber(1000), window.pageInternals.formatNumber(10000)]);
    }
    assert.deepEqual(out, { es: ['1000', '10.000'], en: ['1,000', '10,000'], pt: ['1000', '10\u00a0000'] });
  });
});
