// Keyboard, screen reader and low vision: axe-core over every state and language, the keyboard
// walk with focus visible and clear of the top bar, reduced motion, and the printed diagnosis.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { createHarness, ROOT } = require('./harness');
const { chooseModel, chooseQuery, chooseValue, diagnose, scrollSettled } = require('./drive');
const { SERVERS_KEY, SITE, standInHost, NORMAL, OVERLOADED, LOW_BATTERY, MYSTERY, SITE_UNITS } = require('./nut-stand-in');

const AXE = path.join(ROOT, 'node_modules', 'axe-core', 'axe.min.js');
const AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'];
const LANGS = ['es', 'en', 'pt'];

let h;
before(async () => {
  h = await createHarness();
});
after(() => h.close());

// Violations of the page as it stands, with every animation frozen at the given fraction of its
// cycle (0: lit, 0.5: the dim phase of a blink). Null when the phase is asked for and nothing
// blinks, as the page then looks as at phase 0. Every endless animation of the page changes a
// colour alone (mockups.test.js holds it so), so in the dim phase only the contrast can change and
// only the contrast is checked again.
async function axeViolations(page, phase) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ path: AXE });
  const blinks = await page.evaluate(
    (p) =>
      document.getAnimations().filter((a) => {
        // A transition or an entrance in flight is a state change, not a phase: let it end.
        const timing = a.effect && a.effect.getComputedTiming();
        if ((typeof CSSTransition === 'function' && a instanceof CSSTransition) || !timing || timing.iterations !== Infinity) {
          a.finish();
          return false;
        }
        a.pause();
        a.currentTime = typeof timing.duration === 'number' ? timing.duration * p : 0;
        return true;
      }).length,
    phase,
  );
  if (phase !== 0 && blinks === 0) return null;
  const only = phase === 0 ? { type: 'tag', values: AXE_TAGS } : { type: 'rule', values: ['color-contrast'] };
  const result = await page.evaluate((runOnly) => window.axe.run(document, { runOnly }), only);
  return result.violations.map(
    (v) =>
      `${v.id}: ${v.nodes
        .slice(0, 3)
        .map((n) => n.target.join(' '))
        .join(' | ')}`,
  );
}

async function assertClean(page, what) {
  for (const phase of [0, 0.5]) {
    const found = await axeViolations(page, phase);
    if (found) assert.deepEqual(found, [], `${what} (phase ${phase})`);
  }
}

// On paper too: the whole page, and the result alone as its print button prints it.
async function assertPrintsClean(page, what, resultOnly) {
  await page.emulateMedia({ media: 'print' });
  if (resultOnly)
    await page.evaluate(() => {
      window.dispatchEvent(new Event('beforeprint'));
      document.body.classList.add('print-result-only');
    });
  assert.deepEqual(await axeViolations(page, 0), [], `${what}, printed${resultOnly ? ', result alone' : ''}`);
  if (resultOnly) await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
  await page.emulateMedia({ media: 'screen' });
}

const VF = 'OV-VF3113-10K-V.10';
const RESULTS = [
  [VF, 'error', '14'],
  ['OV-MRV-900RG', 'led', 'led-lowbat'],
  [VF, 'alert', '01'],
  [VF, 'symptom', 's-epo'],
];

async function openTab(page, ref, tab) {
  if ((await page.inputValue('#model-select')) !== ref) await chooseModel(page, ref);
  await page.click(`.tab-btn[data-tab="${tab}"]`);
}

// The main states, in the order one session reaches them on one page. print: checked on paper
// too ('result': also the result printed alone).
const STATES = [
  { name: 'start', print: true },
  { name: 'model chosen', go: (p) => chooseModel(p, VF) },
  ...['error', 'alert', 'beep', 'symptom'].map((type) => ({ name: `step 3, ${type}`, go: (p) => chooseQuery(p, type) })),
  {
    name: 'step 3, led',
    go: async (p) => {
      await chooseModel(p, 'OV-MRV-900RG');
      await chooseQuery(p, 'led');
    },
  },
  ...RESULTS.map(([ref, type, key], i) => ({
    name: `diagnosis ${ref} ${type} ${key}`,
    go: (p) => diagnose(p, ref, type, key),
    print: i === 0 ? 'result' : false,
  })),
  ...[
    [VF, 'info'],
    [VF, 'guia'],
    ['OV-MRV-900RG', 'info'],
    ['OV-VF-DC', 'notas'],
    ['OV-MRV-1000LCD', 'info'],
  ].map(([ref, tab]) => ({ name: `${ref} tab ${tab}`, go: (p) => openTab(p, ref, tab), print: tab === 'info' && ref === VF })),
  { name: 'recent diagnoses after a restart', go: (p) => p.reload({ waitUntil: 'domcontentloaded' }) },
  {
    name: 'search pop-up',
    go: async (p) => {
      await p.fill('#search-input', 'bater');
      await p.waitForSelector('#search-pop:not([hidden]) .search-list li');
    },
  },
  { name: 'search pop-up closed', go: (p) => p.keyboard.press('Escape') },
  ...['intro', 'howto', 'cases', 'glossary', 'faq'].map((tab) => ({
    name: `help ${tab}`,
    go: async (p) => {
      if (!(await p.isVisible('#help-root'))) await p.click('#section-tab-ayuda');
      await p.click(`.help-tab[data-help-tab="${tab}"]`);
    },
    print: tab === 'intro',
  })),
  {
    name: 'connected units',
    go: async (p) => {
      await p.evaluate(([k, v]) => localStorage.setItem(k, v), [SERVERS_KEY, JSON.stringify([SITE])]);
      await p.reload({ waitUntil: 'domcontentloaded' });
      await p.click('#section-tab-conectados');
      await p.waitForFunction(() => window.nutTest.reading());
      await p.evaluate((events) => window.nutTest.push(events), [SITE_UNITS, NORMAL, OVERLOADED, LOW_BATTERY, MYSTERY]);
      await p.waitForFunction(() => document.querySelectorAll('#nut-units .nut-open').length === 2);
    },
    print: true,
  },
];

for (const lang of LANGS) {
  for (const [width, height] of [
    [800, 600],
    [1280, 900],
  ]) {
    test(`axe finds nothing in the main states, lit and dim, on screen and paper (${lang}, ${width} x ${height})`, async () => {
      // With motion: the blinking parts are checked in their dim phase too.
      const page = await h.open({ lang, width, height, motion: true, init: standInHost });
      for (const { name, go, print } of STATES) {
        if (go) await go(page);
        await assertClean(page, name);
        if (print) await assertPrintsClean(page, name, print === 'result');
      }
      assert.deepEqual(page.pageErrors, []);
    });
  }
}

// Where the focused element is, against the bottom of the top bar while the bar sticks.
function focusBox(page) {
  return page.evaluate(() => {
    const el = document.activeElement;
    const bar = document.querySelector('.topbar');
    const sticky = getComputedStyle(bar).position === 'sticky';
    const box = (el.matches('input[type="radio"]') ? el.nextElementSibling : el).getBoundingClientRect();
    const style = getComputedStyle(el.matches('input[type="radio"]') ? el.nextElementSibling : el);
    return {
      id: el.id || el.className,
      top: box.top,
      bottom: box.bottom,
      barBottom: sticky ? bar.getBoundingClientRect().bottom : 0,
      outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
      viewport: window.innerHeight,
    };
  });
}

async function tabTo(page, predicate, limit = 60) {
  for (let i = 0; i < limit; i++) {
    await page.keyboard.press('Tab');
    if (await page.evaluate(predicate)) return;
  }
  throw new Error('not reached by Tab: ' + predicate);
}

for (const [width, height] of [
  [800, 600],
  [1280, 900],
]) {
  test(`the keyboard walk keeps focus visible and below the top bar at ${width} x ${height}`, async () => {
    const page = await h.open({ lang: 'es', width, height });
    const check = async (what) => {
      const f = await focusBox(page);
      assert.ok(f.outline, `${what}: focus indicator on ${f.id}`);
      assert.ok(f.top >= f.barBottom - 1 && f.bottom <= f.viewport + 1, `${what}: ${JSON.stringify(f)}`);
    };
    await tabTo(page, () => document.activeElement.id === 'model-select');
    await check('model list');
    await page.keyboard.press('End');
    await page.selectOption('#model-select', 'OV-VF3113-10K-V.10');
    // A user reads what the choice opened before pressing Tab; the glide there has ended.
    await scrollSettled(page);
    await tabTo(page, () => document.activeElement.name === 'qtype');
    await check('query type');
    await page.keyboard.press('Space');
    await scrollSettled(page);
    await tabTo(page, () => document.activeElement.id === 'value-select');
    await check('value list');
    await page.selectOption('#value-select', '14');
    await scrollSettled(page);
    await tabTo(page, () => document.activeElement.id === 'btn-diag');
    await check('diagnose button');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'result-article');
    await page.waitForFunction(() => document.getElementById('announcer').textContent.includes('Cortocircuito'));
    await tabTo(page, () => document.activeElement.id === 'btn-new');
    await check('new diagnosis');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.name), 'qtype', 'focus after a reset');
    // Tab rows: arrows move the selection, Home and End jump to the ends.
    await page.focus('.tab-btn[data-tab="diag"]');
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(
      await page.evaluate(() => [document.activeElement.dataset.tab, document.activeElement.getAttribute('aria-selected')]),
      ['info', 'true'],
    );
    await check('inner tab');
    await page.keyboard.press('End');
    await page.keyboard.press('Home');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.tab), 'diag');
    await page.focus('.topbar-tab[data-section="diagnostico"]');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.isVisible('#section-conectados .nut-view'), true);
    await page.keyboard.press('End');
    assert.equal(await page.isVisible('#help-root .help-section'), true);
    await page.focus('.help-tab[data-help-tab="intro"]');
    await page.keyboard.press('End');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.helpTab), 'faq');
    await page.focus('.lang-btn[data-lang="en"]');
    await page.keyboard.press('Enter');
    assert.equal(await page.getAttribute('.lang-btn[data-lang="en"]', 'aria-pressed'), 'true');
    await page.waitForFunction(() => document.getElementById('announcer').textContent === 'Language: English');
    assert.deepEqual(page.pageErrors, []);
  });
}

test('the top bar stops sticking on a short window and scroll targets stop below it on a tall one', async () => {
  const short = await h.open({ lang: 'es', width: 800, height: 600 });
  assert.equal(await short.$eval('.topbar', (e) => getComputedStyle(e).position), 'static');
  const tall = await h.open({ lang: 'es', width: 1280, height: 900 });
  assert.equal(await tall.$eval('.topbar', (e) => getComputedStyle(e).position), 'sticky');
  const [pad, bar] = await tall.evaluate(() => [
    parseFloat(getComputedStyle(document.documentElement).scrollPaddingTop),
    document.querySelector('.topbar').offsetHeight,
  ]);
  assert.ok(pad >= bar, `scroll-padding-top ${pad} under a bar of ${bar}`);
});

test('the top bar keeps its controls and texts apart at every width, text size and language', async () => {
  const parts = ['.orvane-logo', '.product-title', '.product-subtitle', '.search-field', '.topbar-status > span:last-child'];
  parts.push('.text-size', '.lang-selector', '#section-tab-diagnostico', '#section-tab-conectados', '#section-tab-ayuda');
  // On a tall window, and on a short one, whose bar is compact.
  const cases = [770, 800, 1024, 1100, 1240, 1280, 1920].flatMap((w) => [
    [w, '100', 900],
    [w, '130', 900],
  ]);
  cases.push([770, '130', 600], [800, '100', 600], [800, '130', 600], [1024, '130', 600], [1920, '130', 600]);
  for (const [width, size, height] of cases) {
    const page = await h.open({ lang: 'es', width, height });
    await page.click(`.text-size-btn[data-text-size="${size}"]`);
    for (const lang of LANGS) {
      await page.click(`.lang-btn[data-lang="${lang}"]`);
      const clashes = await page.evaluate((sels) => {
        const boxes = sels.map((s) => [s, document.querySelector(s).getBoundingClientRect()]);
        const out = [];
        boxes.forEach(([a, r], i) =>
          boxes.slice(i + 1).forEach(([b, q]) => {
            if (r.left < q.right && q.left < r.right && r.top < q.bottom && q.top < r.bottom) out.push(`${a} / ${b}`);
          }),
        );
        return out;
      }, parts);
      assert.deepEqual(clashes, [], `${width} x ${height}, text at ${size} %, ${lang}`);
    }
  }
});

test('on the default window the top bar leaves the work area the first screen, every control shown and reached', async () => {
  const page = await h.open({ width: 800, height: 600 });
  for (const size of ['100', '115', '130']) {
    await page.click(`.text-size-btn[data-text-size="${size}"]`);
    for (const lang of LANGS) {
      await page.click(`.lang-btn[data-lang="${lang}"]`);
      await page.evaluate(() => window.scrollTo(0, 0));
      const seen = await page.evaluate(() => {
        const bar = document.querySelector('.topbar').getBoundingClientRect();
        const tabs = document.querySelector('.topbar-tabs').getBoundingClientRect();
        const controls = [...document.querySelectorAll('.topbar button, .topbar input')];
        // Within two pixels: a tab overlaps its row's bottom edge by one.
        const inside = (r, box) => r.left >= box.left - 2 && r.right <= box.right + 2 && r.top >= box.top - 2 && r.bottom <= box.bottom + 2;
        return {
          share: bar.height / window.innerHeight,
          step1: document.getElementById('step-select').getBoundingClientRect().top,
          // Shown whole: inside the bar, and a section tab inside its row, unscrolled.
          cut: controls
            .filter((c) => {
              const r = c.getBoundingClientRect();
              return !(r.width > 0 && inside(r, bar) && (!c.closest('.topbar-tabs') || inside(r, tabs)));
            })
            .map((c) => c.id || c.textContent.trim()),
        };
      });
      const what = `text at ${size} %, ${lang}`;
      assert.ok(seen.share <= 0.3, `${what}: the bar takes ${Math.round(seen.share * 100)} % of the height`);
      assert.ok(seen.step1 < 600 - 40, `${what}: step 1 starts at ${seen.step1}`);
      assert.deepEqual(seen.cut, [], `${what}: ${JSON.stringify(seen)}`);
    }
  }
  // Every control of the bar is reached by Tab, in its order on screen.
  await page.click('.text-size-btn[data-text-size="100"]');
  await page.reload({ waitUntil: 'domcontentloaded' });
  const reached = [];
  for (let i = 0; i < 12; i++) {
    await page.keyboard.press('Tab');
    reached.push(
      await page.evaluate(
        () =>
          document.activeElement.closest('.topbar') &&
          (document.activeElement.id || document.activeElement.dataset.textSize || document.activeElement.dataset.lang),
      ),
    );
  }
  for (const id of ['search-input', 'section-tab-diagnostico', '100', '115', '130', 'es', 'en', 'pt'])
    assert.ok(reached.includes(id), `${id} in ${reached}`);
});

// Controls on screen that overlap another one (neither inside the other): a query type's radio is
// drawn by its label.
function overlappingControls(page) {
  return page.evaluate(() => {
    const sel = 'a[href], button, input:not([type="radio"]), select, textarea, summary, [tabindex="0"], .seg-opt label';
    const boxes = [...document.querySelectorAll(sel)]
      // A part the engine skips until it nears the window (content-visibility) has no layout yet.
      .filter((e) => e.checkVisibility({ visibilityProperty: true, contentVisibilityAuto: true }))
      .map((e) => [e, e.getBoundingClientRect()])
      .filter(([, r]) => r.width > 1 && r.height > 1);
    const name = (e) => e.id || e.className || `${e.tagName} «${e.textContent.trim().slice(0, 30)}»`;
    const out = [];
    boxes.forEach(([a, r], i) =>
      boxes.slice(i + 1).forEach(([b, q]) => {
        if (a.contains(b) || b.contains(a)) return;
        if (r.left < q.right - 0.5 && q.left < r.right - 0.5 && r.top < q.bottom - 0.5 && q.top < r.bottom - 0.5)
          out.push(`${name(a)} / ${name(b)}`);
      }),
    );
    return out;
  });
}

test('at 320px wide the page reflows: nothing scrolls sideways and no two controls overlap', async () => {
  const states = [
    ['start', async () => {}],
    ['a diagnosis', (p) => diagnose(p, VF, 'alert', '01')],
    ['the technical sheet', (p) => openTab(p, VF, 'info')],
    ['help', (p) => p.click('#section-tab-ayuda')],
    [
      'connected units',
      async (p) => {
        await p.click('#section-tab-conectados');
        await p.waitForFunction(() => window.nutTest.reading());
        // The units of the server on this computer, which the page tries at start.
        const local = [SITE_UNITS, NORMAL, OVERLOADED, LOW_BATTERY, MYSTERY].map((e) => ({ ...e, server: 'localhost:3493' }));
        await p.evaluate((events) => window.nutTest.push(events), local);
        await p.waitForFunction(() => document.querySelectorAll('#nut-units .nut-open').length === 2);
      },
    ],
  ];
  for (const lang of LANGS) {
    const page = await h.open({ lang, width: 320, height: 640, init: standInHost });
    for (const [name, go] of states) {
      await go(page);
      const what = `${name} (${lang})`;
      const wide = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(wide <= 0, `${what}: ${wide}px wider than the window`);
      assert.deepEqual(await overlappingControls(page), [], what);
    }
    assert.deepEqual(page.pageErrors, []);
  }
});

test('under forced colours the top bar, the logo and the LED mock-ups stay visible', async () => {
  for (const scheme of ['light', 'dark']) {
    const page = await h.open({ lang: 'es', width: 800, height: 600 });
    await page.emulateMedia({ forcedColors: 'active', colorScheme: scheme });
    await diagnose(page, 'OV-MRV-900RG', 'led', 'led-lowbat');
    const seen = await page.evaluate(() => {
      const probe = document.createElement('div');
      probe.style.cssText = 'color: CanvasText; background-color: Canvas';
      document.body.append(probe);
      const canvas = getComputedStyle(probe).backgroundColor;
      const text = getComputedStyle(probe).color;
      probe.remove();
      const bar = getComputedStyle(document.querySelector('.topbar'));
      const logo = getComputedStyle(document.querySelector('.orvane-logo'));
      const leds = [...document.querySelectorAll('.result-hero .led-dot')].map((d) => {
        const s = getComputedStyle(d);
        return [s.outlineStyle, s.outlineColor === text, s.backgroundColor !== canvas || s.backgroundImage !== 'none'];
      });
      return {
        barEdge: [bar.borderBottomStyle, parseFloat(bar.borderBottomWidth) >= 1, bar.borderBottomColor === text],
        // The logo is white artwork: it keeps its own dark plate, whatever the theme's ground.
        logo: [logo.forcedColorAdjust, logo.backgroundColor],
        leds,
        lit: [...document.querySelectorAll('.result-hero .led-dot')].filter((d) => getComputedStyle(d).backgroundImage.includes('gradient'))
          .length,
      };
    });
    assert.deepEqual(seen.barEdge, ['solid', true, true], scheme);
    assert.deepEqual(seen.logo, ['none', 'rgb(15, 36, 90)'], scheme);
    assert.ok(seen.leds.length >= 3, scheme);
    for (const led of seen.leds) assert.deepEqual(led, ['solid', true, true], scheme);
    assert.equal(seen.lit, 1, `${scheme}: the lit LED keeps its colour`);
  }
});

test('the recent diagnoses are reached from the top of the page, by keyboard and by pointer', async () => {
  const page = await h.open({ lang: 'es', width: 800, height: 600 });
  assert.equal(await page.isVisible('#recent-jump'), false, 'no link before any diagnosis');
  await diagnose(page, VF, 'error', '14');
  await diagnose(page, VF, 'alert', '01');
  await page.reload({ waitUntil: 'domcontentloaded' });
  await page.evaluate(() => window.scrollTo(0, 0));
  const link = await page.$eval('#recent-jump', (a) => [a.textContent, a.getBoundingClientRect().bottom <= window.innerHeight]);
  assert.deepEqual(link, ['↓ Ir a los diagnósticos recientes (2)', true]);
  // Before step 1 in the Tab order; Enter takes the focus to the list, the next Tab into it.
  await tabTo(page, () => document.activeElement.id === 'recent-jump' || document.activeElement.id === 'model-select');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'recent-jump');
  const historyLength = await page.evaluate(() => history.length);
  await page.keyboard.press('Enter');
  const there = () =>
    page.evaluate(() => {
      const r = document.activeElement.getBoundingClientRect();
      return [document.activeElement.id, r.top >= 0 && r.bottom <= window.innerHeight];
    });
  assert.deepEqual(await there(), ['recent-title', true]);
  await tabTo(page, () => document.activeElement.classList.contains('recent-open'));
  assert.equal(await page.evaluate(() => history.length), historyLength, 'no history entry');
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.click('#recent-jump');
  assert.deepEqual(await there(), ['recent-title', true]);
  await page.click('.lang-btn[data-lang="en"]');
  assert.equal(await page.textContent('#recent-jump'), '↓ Go to the recent diagnostics (2)');
});

// Contrast of every text inside the given parts, on screen, against each colour its ground can
// take: a gradient behind it counts with each of its colours. With blinking parts frozen in their
// dim phase when asked.
// The colour arithmetic of the contrast checks below, put into the page once: a CSS colour as
// [r, g, b, a], a colour laid over its ground, and relative luminance.
function installColourMath(page) {
  return page.evaluate(() => {
    if (window.colourMath) return;
    const rgba = (c) => {
      const [r, g, b, a = 1] = c
        .match(/rgba?\(([^)]+)\)/)[1]
        .split(/[ ,/]+/)
        .filter(Boolean)
        .map(Number);
      return [r, g, b, a];
    };
    const over = ([r, g, b, a], [R, G, B]) => [r * a + R * (1 - a), g * a + G * (1 - a), b * a + B * (1 - a)];
    const lum = (rgb) =>
      rgb
        .map((v) => v / 255)
        .map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4))
        .reduce((s, v, i) => s + v * [0.2126, 0.7152, 0.0722][i], 0);
    window.colourMath = { rgba, over, lum };
  });
}

async function screenContrasts(page, roots, phase) {
  await installColourMath(page);
  return page.evaluate(
    ([list, p]) => {
      document.getAnimations().forEach((a) => {
        const timing = a.effect && a.effect.getComputedTiming();
        // An entrance in flight fades the text in: let it end.
        if (!timing || timing.iterations !== Infinity) {
          a.finish();
          return;
        }
        a.pause();
        a.currentTime = timing.duration * p;
      });
      const { rgba, over, lum } = window.colourMath;
      const ratio = (x, y) => {
        const [hi, lo] = [lum(x), lum(y)].sort((m, n) => n - m);
        return (hi + 0.05) / (lo + 0.05);
      };
      const out = [];
      for (const root of list.flatMap((sel) => [...document.querySelectorAll(sel)])) {
        const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
        for (let n = walker.nextNode(); n; n = walker.nextNode()) {
          const el = n.parentElement;
          if (!n.textContent.trim() || !el.checkVisibility({ visibilityProperty: true }) || el.closest('.sr-only')) continue;
          let grounds = [[255, 255, 255]];
          let opacity = 1;
          const layers = [];
          for (let e = el; e; e = e.parentElement) {
            const s = getComputedStyle(e);
            opacity *= Number(s.opacity);
            const colours = (s.backgroundImage.match(/rgba?\([^)]+\)/g) || []).map(rgba);
            const bg = rgba(s.backgroundColor);
            if (colours.length || bg[3] > 0) layers.unshift([bg, colours]);
          }
          for (const [bg, colours] of layers) {
            grounds = grounds.map((g) => over(bg, g));
            if (colours.length) grounds = grounds.flatMap((g) => colours.map((c) => over(c, g)));
          }
          const s = getComputedStyle(el);
          const [r, g, b, a] = rgba(s.color);
          const size = parseFloat(s.fontSize);
          const large = size >= 24 || (Number(s.fontWeight) >= 700 && size >= 18.66);
          const worst = Math.min(...grounds.map((gr) => ratio(over([r, g, b, a * opacity], gr), gr)));
          if (worst < (large ? 3 : 4.5))
            out.push(`${el.className || el.tagName} «${n.textContent.trim().slice(0, 24)}» ${worst.toFixed(2)}`);
        }
      }
      return out;
    },
    [roots, phase],
  );
}

test('texts on coloured grounds keep their contrast against every colour of the ground, blinking codes in their dim phase too', async () => {
  const page = await h.open({ lang: 'pt', width: 1280, height: 900, motion: true });
  const parts = ['.result-hero', '.res-meta', '.model-card-hero', '.ficha-hero', '.lcd', '.lcd-screen', '.icon-chip', '.guia-step-num'];
  const states = [
    ['OV-VF-1K-LCD-V.10 alert OL', (p) => diagnose(p, 'OV-VF-1K-LCD-V.10', 'alert', 'OL')],
    ['OV-VF-1K-LCD-V.10 alert NC', (p) => diagnose(p, 'OV-VF-1K-LCD-V.10', 'alert', 'NC')],
    ['OV-MRV-900RG led', (p) => diagnose(p, 'OV-MRV-900RG', 'led', 'led-lowbat')],
    ['symptom', (p) => diagnose(p, VF, 'symptom', 's-epo')],
    ['error', (p) => diagnose(p, VF, 'error', '14')],
    ['sheet', (p) => openTab(p, VF, 'info')],
    ['sheet with LCD icons', (p) => openTab(p, 'OV-MRV-1000LCD', 'info')],
    ['guide', (p) => openTab(p, 'OV-MRV-1000LCD', 'guia')],
  ];
  for (const [name, go] of states) {
    await go(page);
    for (const phase of [0, 0.5]) assert.deepEqual(await screenContrasts(page, parts, phase), [], `${name}, phase ${phase}`);
  }
});

test('under reduced motion nothing animates and blinking parts say so in words', async () => {
  const page = await h.open({ lang: 'en', width: 1280, height: 900 });
  await page.emulateMedia({ reducedMotion: 'reduce' });
  await diagnose(page, 'OV-VF3113-10K-V.10', 'error', '14');
  const seen = await page.evaluate(() => ({
    running: document.getAnimations().filter((a) => a.playState === 'running').length,
    word: getComputedStyle(document.querySelector('.result-hero .blink-word')).display !== 'none',
    text: document.querySelector('.result-hero .blink-word').textContent,
    opacity: getComputedStyle(document.querySelector('.result-hero .lcd')).opacity,
  }));
  assert.deepEqual(seen, { running: 0, word: true, text: 'blinking', opacity: '1' });
});

test('the page takes the result to the top of the window, gliding or, under reduced motion, at once', async () => {
  for (const [motion, jumps] of [
    ['no-preference', false],
    ['reduce', true],
  ]) {
    const page = await h.open({ lang: 'en', width: 1280, height: 900 });
    await page.emulateMedia({ reducedMotion: motion });
    await chooseModel(page, 'OV-VF3113-10K-V.10');
    await chooseQuery(page, 'error');
    await chooseValue(page, '14');
    const atOnce = await page.evaluate(() => {
      document.getElementById('btn-diag').click();
      return window.scrollY;
    });
    await scrollSettled(page);
    const end = await page.evaluate(() => ({
      y: window.scrollY,
      top: Math.round(document.getElementById('result-section').getBoundingClientRect().top),
      bar: Math.round(document.querySelector('.topbar').getBoundingClientRect().bottom),
      focused: document.activeElement.id,
    }));
    assert.equal(atOnce === end.y, jumps, `${motion}: scrolled to ${atOnce} at the click, ${end.y} in the end`);
    assert.ok(end.top >= end.bar && end.top <= end.bar + 16, `${motion}: result at ${end.top}, under a bar ending at ${end.bar}`);
    assert.equal(end.focused, 'result-article', motion);
  }
});

test('the text size control enlarges the page without sideways scrolling and is remembered', async () => {
  const page = await h.open({ lang: 'es', width: 800, height: 600 });
  await page.click('.text-size-btn[data-text-size="130"]');
  const [zoom, overflow, stored] = await page.evaluate(() => [
    getComputedStyle(document.body).zoom,
    document.documentElement.scrollWidth - document.documentElement.clientWidth,
    localStorage.getItem('orvane-sai-text-size'),
  ]);
  assert.deepEqual([zoom, overflow <= 0, stored], ['1.3', true, '130']);
  await page.reload({ waitUntil: 'domcontentloaded' });
  assert.equal(await page.getAttribute('.text-size-btn[data-text-size="130"]', 'aria-pressed'), 'true');
  // A stored size the control does not offer reads as the normal size.
  for (const bad of ['999', '', 'NaN', '{"a":1}']) {
    await page.evaluate((v) => localStorage.setItem('orvane-sai-text-size', v), bad);
    await page.reload({ waitUntil: 'domcontentloaded' });
    const seen = await page.evaluate(() => [getComputedStyle(document.body).zoom, performance.getEntriesByName('startup-end').length]);
    assert.deepEqual(seen, ['1', 1], bad);
    assert.equal(await page.getAttribute('.text-size-btn[data-text-size="100"]', 'aria-pressed'), 'true', bad);
  }
});

test('the status dot pulses a few times and then rests, so an idle window costs no CPU', async () => {
  const page = await h.open({ lang: 'es', motion: true });
  const iterations = await page.$eval('.topbar-status .pulse', (dot) => dot.getAnimations().map((a) => a.effect.getTiming().iterations));
  assert.equal(iterations.length, 1);
  assert.ok(Number.isFinite(iterations[0]) && iterations[0] <= 5, String(iterations[0]));
});

test('the filter hint names the model chosen now, after every model change and language switch', async () => {
  const page = await h.open({ lang: 'en' });
  const hint = () => page.textContent('#filter-hint');
  await chooseModel(page, 'OV-MRV-650');
  await page.fill('#model-search', 'VF33');
  assert.match(await hint(), /The filter hides the chosen model, OV-MRV-650, which stays selected\./);
  // Another model taken from the filtered list: the hint no longer speaks of the one left.
  await chooseModel(page, 'OV-VF33-30K-V.10');
  assert.doesNotMatch(await hint(), /hides|OV-MRV-650/);
  await page.fill('#model-search', 'MRV');
  assert.match(await hint(), /The filter hides the chosen model, OV-VF33-30K-V\.10, which stays selected\./);
  await page.click('.lang-btn[data-lang="pt"]');
  assert.match(await hint(), /O filtro oculta o modelo escolhido, OV-VF33-30K-V\.10, que continua selecionado\./);
  // Back to no model: nothing is said hidden.
  await page.selectOption('#model-select', '');
  assert.doesNotMatch(await hint(), /oculta/);
});

test('the printed diagnosis starts with what was asked, shows its pictures and fits on two pages', async () => {
  const page = await h.open({ lang: 'en', width: 1280, height: 900 });
  await diagnose(page, 'OV-VF-1K-LCD-V.10', 'alert', 'NC');
  await page.evaluate(() => document.fonts.ready);
  await page.emulateMedia({ media: 'print' });
  // What the print buttons trigger before the dialog; headless printing goes through page.pdf.
  await page.evaluate(() => {
    window.dispatchEvent(new Event('beforeprint'));
    document.body.classList.add('print-result-only');
  });
  await page.waitForFunction(() => [...document.querySelectorAll('#result-section img')].every((i) => i.complete && i.naturalWidth > 0));
  const header = await page.textContent('#print-header');
  assert.match(header, /^OV-VF-1K-LCD-V\.10 · .+ — Query: LCD alert · NC — .+ — Diagnosis printed on .+\d/);
  const pdf = await page.pdf({ format: 'A4', printBackground: false });
  const pages = (pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
  assert.ok(pages >= 1 && pages <= 2, `${pages} pages`);
  assert.match(pdf.toString('latin1'), /\/Subtype\s*\/Image/);
});

// Contrast of every text of the printed result against the ground it prints on: its own colour
// over the first background colour behind it, in print media, with the opacities on the way.
// A background picture or gradient on the way is reported, as its ground cannot be told.
async function printedContrasts(page, selectors) {
  await installColourMath(page);
  return page.evaluate((list) => {
    const { rgba, over, lum } = window.colourMath;
    const out = [];
    for (const sel of list) {
      for (const el of document.querySelectorAll(`#result-section ${sel}`)) {
        let ground = [255, 255, 255];
        let opacity = 1;
        const layers = [];
        for (let e = el; e; e = e.parentElement) {
          const s = getComputedStyle(e);
          opacity *= Number(s.opacity);
          if (s.backgroundImage !== 'none') out.push(`${sel}: a picture behind the text`);
          const bg = rgba(s.backgroundColor);
          if (bg[3] > 0) layers.unshift(bg);
        }
        for (const layer of layers) ground = over(layer, ground);
        const [r, g, b, a] = rgba(getComputedStyle(el).color);
        const ink = over([r, g, b, a * opacity], ground);
        const [hi, lo] = [lum(ink), lum(ground)].sort((x, y) => y - x);
        out.push([sel, Math.round(((hi + 0.05) / (lo + 0.05)) * 10) / 10]);
      }
    }
    return out;
  }, selectors);
}

function pdfPages(pdf) {
  return (pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
}

test('printed alone, a typical diagnosis fits one A4 page, every severity and the service box at 4.5:1', async () => {
  // Each severity, with and without the service box, with a picture, in the longer languages too.
  const cases = [
    ['OV-VF-1K-LCD-V.10', 'error', '02', 'es'],
    ['OV-VF-1K-LCD-V.10', 'alert', 'NC', 'pt'],
    ['OV-VF-1K-LCD-V.10', 'alert', 'OL', 'en'],
    ['OV-VF-1K-LCD-V.10', 'alert', 'FU', 'pt'],
    ['OV-VF33-30K-V.10', 'error', '12', 'es'],
    ['OV-MRV-900RG', 'led', 'led-lowbat', 'en'],
    ['OV-VF3113-10K-V.10', 'symptom', 's-epo', 'es'],
  ];
  const texts = [
    '.sev-badge',
    '.result-title',
    '.result-ref .lcd',
    '.res-meta-item *',
    '.alert-box strong',
    '.alert-box p',
    '.service-banner strong',
    '.service-banner p',
  ];
  for (const [ref, type, key, lang] of cases) {
    const what = `${ref} ${type} ${key} (${lang})`;
    const page = await h.open({ lang, width: 1280, height: 900 });
    await diagnose(page, ref, type, key);
    await page.evaluate(() => document.fonts.ready);
    await page.emulateMedia({ media: 'print' });
    // What the button does before the dialog; each PDF ends with an afterprint, which puts the
    // page back as it was.
    const printResultOnly = () =>
      page.evaluate(() => {
        window.dispatchEvent(new Event('beforeprint'));
        document.body.classList.add('print-result-only');
      });
    await printResultOnly();
    await page.waitForFunction(() => [...document.querySelectorAll('#result-section img')].every((i) => i.complete && i.naturalWidth > 0));
    const low = (await printedContrasts(page, texts)).filter((c) => typeof c === 'string' || c[1] < 4.5);
    assert.deepEqual(low, [], what);
    for (const printBackground of [false, true]) {
      await printResultOnly();
      assert.equal(pdfPages(await page.pdf({ format: 'A4', printBackground })), 1, `${what}, backgrounds ${printBackground}`);
    }
  }
});

test('the LCD code is read and printed without its unlit segments, which the screen still draws', async () => {
  const page = await h.open({ lang: 'en', width: 1280, height: 900 });
  await diagnose(page, 'OV-VF-1K-LCD-V.10', 'error', '27');
  const code = page.locator('.result-ref');
  const snapshot = await code.ariaSnapshot();
  assert.match(snapshot, /\b27\b/);
  assert.doesNotMatch(snapshot, /88/);
  const ghost = () => page.$eval('.result-ref .lcd', (e) => getComputedStyle(e, '::before').content);
  assert.match(await ghost(), /88/, 'the unlit segments are drawn on screen');
  await page.emulateMedia({ media: 'print' });
  assert.equal(await ghost(), 'none', 'and left off the paper');
  // The sheet's tables of codes read the same way.
  await page.emulateMedia({ media: 'screen' });
  await page.click('.tab-btn[data-tab="info"]');
  const table = await page.locator('.lcd-grid').first().ariaSnapshot();
  assert.doesNotMatch(table, /88/);
});

test('a print button names the file after the model and the code, and waits for the open print', async () => {
  for (const [lang, title] of [
    ['en', 'OV-VF-1K-LCD-V.10 - Error code 02'],
    ['es', 'OV-VF-1K-LCD-V.10 - Código de error 02'],
  ]) {
    // A print dialog that stays open until the test closes it, as a dialog that does not block
    // the page would.
    const init = () => {
      window.printed = [];
      window.print = () => {
        window.dispatchEvent(new Event('beforeprint'));
        window.printed.push([document.title, document.body.classList.contains('print-result-only')]);
      };
    };
    const page = await h.open({ lang, init });
    const original = await page.title();
    await diagnose(page, 'OV-VF-1K-LCD-V.10', 'error', '02');
    await page.click('#btn-print-result');
    await page.click('#btn-print-result');
    await page.click('#result-section .actions-row .btn-ghost >> nth=0');
    assert.deepEqual(await page.evaluate(() => window.printed), [[title, true]], lang);
    assert.equal(await page.title(), title, lang);

    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    assert.equal(await page.title(), original, lang);
    assert.equal(await page.evaluate(() => document.body.classList.contains('print-result-only')), false, lang);
    await page.click('#result-section .actions-row .btn-ghost >> nth=0');
    assert.deepEqual(await page.evaluate(() => window.printed), [
      [title, true],
      [title, false],
    ]);
  }
});
