// Skeleton, breakpoints and print layout.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { createHarness } = require('./harness');
const { diagnose, isShown } = require('./drive');

const FIXTURE = path.join(__dirname, 'fixtures', 'core-kb.json');

describe('layout', () => {
  let h;
  before(async () => {
    h = await createHarness({ data: FIXTURE });
  });
  after(() => h.close());

  test('the skeleton carries its markers and asks nothing outside the origin', async () => {
    const page = await h.open();
    const counts = await page.evaluate(() =>
      ['data-i18n', 'data-i18n-html', 'data-i18n-placeholder', 'data-i18n-label'].map(
        (a) => [...document.querySelectorAll(`[${a}]`)].filter((e) => !e.closest('#search')).length,
      ),
    );
    // Markers left after start-up: the skeleton's 50 plain texts, minus the placeholder that the
    // model list rebuilds (the value list keeps its own, with the same words), and the labels
    // whose symbols are drawn but not read. The search box in the top bar carries its own
    // (search.test.js).
    assert.deepEqual(counts, [49, 1, 1, 2]);
    assert.doesNotMatch(h.html.slice(0, h.html.indexOf('<body')), /https?:\/\/(?!www\.w3\.org)/, 'head links nothing remote');
    await diagnose(page, 'AX-10K', 'alert', 'NC');
    await page.click('.tab-btn[data-tab="info"]');
    assert.deepEqual(page.outsideRequests, []);
    assert.deepEqual(page.pageErrors, []);
  });

  test('the model card sits right of the work column down to 960px, then below it', async () => {
    const cases = [
      [1280, 'right'],
      [1000, 'right'],
      [900, 'below'],
    ];
    for (const [width, where] of cases) {
      const page = await h.open({ width });
      const [work, side] = await page.$$eval('.wrap > div, .wrap > .sidebar', (es) => es.map((e) => e.getBoundingClientRect().toJSON()));
      if (where === 'right') {
        assert.ok(side.left >= work.right, `${width}: beside`);
        assert.equal(Math.round(side.width), 360, `${width}: 360px wide`);
      } else {
        assert.ok(side.top >= work.bottom, `${width}: below`);
      }
    }
  });

  test('narrow widths hide the status line, let the tab bars scroll and stack the result facts', async () => {
    const cases = [
      // width, status shown, section tabs overflow, language selector top, facts columns
      [1000, true, 'visible', '64px', 3],
      [700, false, 'auto', '54px', 3],
      [500, false, 'auto', '54px', 1],
    ];
    for (const [width, status, overflow, langTop, cols] of cases) {
      const page = await h.open({ width });
      await diagnose(page, 'AX-1000', 'error', '01');
      const v = await page.evaluate(() => ({
        tabs: getComputedStyle(document.querySelector('.topbar-tabs')).overflowX,
        lang: getComputedStyle(document.querySelector('.lang-selector')).top,
        cols: getComputedStyle(document.querySelector('.res-meta')).gridTemplateColumns.split(' ').length,
      }));
      assert.equal(await isShown(page, '.topbar-status'), status, `${width}: status`);
      assert.deepEqual([v.tabs, v.lang, v.cols], [overflow, langTop, cols], String(width));
    }
  });

  test('a disabled query type looks unavailable', async () => {
    const page = await h.open();
    await page.selectOption('#model-select', 'BX-650');
    const look = await page.$eval('label[for="qt-err"]', (l) => {
      const s = getComputedStyle(l);
      return [s.backgroundColor, s.color, s.borderTopStyle, s.cursor];
    });
    assert.deepEqual(look, ['rgb(238, 241, 244)', 'rgb(168, 178, 189)', 'dashed', 'not-allowed']);
  });

  test('printing shows the result and every tab panel without controls, frame or card', async () => {
    const page = await h.open();
    await page.emulateMedia({ media: 'print' });
    assert.equal(await isShown(page, '#tabs-wrap'), false, 'before a model nothing of the work area prints');
    await page.emulateMedia({ media: 'screen' });
    await diagnose(page, 'AX-1000', 'error', '01');
    await page.$eval('#ficha-content', (e) => {
      if (!e.textContent.trim()) e.textContent = 'sheet';
    });
    await page.emulateMedia({ media: 'print' });
    const hidden = ['.topbar', '.sidebar', '.foot', '.tabs', '#step-select', '#step-query', '#step-input', '#result-section .actions-row'];
    for (const sel of hidden) assert.equal(await isShown(page, sel), false, sel);
    // The page's heading is kept for assistive technology, in a box that takes no room on paper.
    assert.deepEqual(
      await page.$eval('.hero', (e) => [
        e.querySelector('h1') !== null,
        e.getBoundingClientRect().width <= 1,
        e.getBoundingClientRect().height <= 1,
      ]),
      [true, true, true],
    );
    for (const sel of ['#result-section .result', '#tab-info', '#tab-notas', '#tab-guia'])
      assert.equal(await isShown(page, sel), true, sel);
    const order = await page.$$eval('#result-section .result, #ficha-content', (es) =>
      es.map((e) => Math.round(e.getBoundingClientRect().top)),
    );
    assert.ok(order[0] < order[1], 'result before the sheet');
    assert.equal(await page.$eval('.result', (e) => getComputedStyle(e).boxShadow), 'none');
  });
});
