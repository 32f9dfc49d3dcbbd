// Beep cadences: the scheduler as rendered audio, and the play buttons of the result, the sheet and
// step 3 (one sound at a time, stopped by leaving the view, pulse, no audio output).
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { createHarness } = require('./harness');
const { chooseModel, chooseQuery, chooseValue, diagnose, scrollSettled } = require('./drive');

// Model of a family whose beep cards are, in order: p-bat, p-lowbat, p-ovr, p-bypass (one beep,
// not repeating), p-fault (continuous).
const SH = 'OV-VF-1K-SH-V.09';
const CARD = { bat: 0, lowbat: 1, ovr: 2, bypass: 3, fault: 4 };

// Stretches [start, end] in ms of a cadence repeating every `period` ms, cut at 10 s.
function every(period, on) {
  return Array.from({ length: Math.ceil(10000 / period) }, (_, i) => [i * period, Math.min(i * period + on, 10000)]);
}

// Renders each cadence offline and measures where the tone is above half its peak, in 0.5 ms
// blocks; also its peak, its largest sample-to-sample step and its frequency.
function renderAndMeasure(page, cadences) {
  return page.evaluate(async (list) => {
    const rate = 48000;
    const lead = 0.05;
    const block = 24;
    const out = [];
    for (const cadencia of list) {
      const ctx = new OfflineAudioContext(1, Math.ceil(rate * (10 + 2 * lead)), rate);
      const { scheduleBeeps, cadenceSegments } = window.pageInternals;
      scheduleBeeps(ctx, ctx.destination, cadenceSegments(cadencia, 10000), lead);
      const data = (await ctx.startRendering()).getChannelData(0);
      let peak = 0;
      let step = 0;
      for (let i = 0; i < data.length; i += 1) {
        peak = Math.max(peak, Math.abs(data[i]));
        if (i) step = Math.max(step, Math.abs(data[i] - data[i - 1]));
      }
      const segs = [];
      let open = null;
      let crossings = 0;
      let sounding = 0;
      for (let b = 0; b * block < data.length; b += 1) {
        const from = b * block;
        const to = Math.min(data.length, from + block);
        let m = 0;
        for (let i = from; i < to; i += 1) m = Math.max(m, Math.abs(data[i]));
        const ms = (from * 1000) / rate - lead * 1000;
        if (m >= peak / 2) {
          sounding += to - from;
          for (let i = Math.max(1, from); i < to; i += 1) if (data[i - 1] < 0 && data[i] >= 0) crossings += 1;
        }
        if (m >= peak / 2 && open === null) open = ms;
        if (m < peak / 2 && open !== null) {
          segs.push([open, ms]);
          open = null;
        }
      }
      if (open !== null) segs.push([open, (data.length * 1000) / rate - lead * 1000]);
      out.push({ segs, peak, step, hz: (crossings * rate) / sounding });
    }
    return out;
  }, cadences);
}

function pressed(page) {
  return page.$$eval('.beep-play[aria-pressed="true"]', (bs) => bs.map((b) => b.getAttribute('data-beep')));
}

// Every oscillator the page makes on a real AudioContext, and whether it has ended.
function spyOnTones() {
  window.toneSpy = [];
  const make = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function createOscillator() {
    const osc = make.call(this);
    const rec = { ended: false };
    window.toneSpy.push(rec);
    osc.addEventListener('ended', () => {
      rec.ended = true;
    });
    return osc;
  };
}

function tones(page) {
  return page.evaluate(() => window.toneSpy.map((r) => (r.ended ? 'ended' : 'sounding')));
}

// Waits until tone n has ended: a continuous cadence lasts 10 s, so an end within 3 s is a stop.
function toneEnded(page, n) {
  return page.waitForFunction((i) => window.toneSpy[i] && window.toneSpy[i].ended, n, { timeout: 3000 });
}

// A fresh page in Spanish with `init` run before the page's own script.
function openSpied(h, init = spyOnTones, { motion = false } = {}) {
  return h.open({ init, motion });
}

async function openSheet(page, ref) {
  await chooseModel(page, ref);
  await page.click('.tab-btn[data-tab="info"]');
}

function card(page, name) {
  return page.locator('.beep-card .beep-play').nth(CARD[name]);
}

// Presses a play button from the keyboard: a mouse click on a busy machine can go down on the
// button and up elsewhere when a picture or a redraw moves the page in between, and click neither.
function press(button) {
  return button.press('Enter');
}

describe('beep cadences', () => {
  let h;
  before(async () => {
    h = await createHarness({ inspect: true });
  });
  after(() => h.close());

  test('the scheduled tone sounds each stretch of the cadence within 5 ms, at 2.7 kHz, without clicks', async () => {
    const cases = [
      ['once a second', { pares: [[200, 800]], repite: true }, every(1000, 200)],
      ['twice a second', { pares: [[150, 350]], repite: true }, every(500, 150)],
      ['continuous', { pares: [[1000, 0]], repite: true }, [[0, 10000]]],
      ['every 10 s: one beep in the window', { pares: [[200, 9800]], repite: true }, [[0, 200]]],
      ['every 2 minutes: once, no trailing wait', { pares: [[200, 30000]], repite: false }, [[0, 200]]],
      [
        'two beeps then silence',
        {
          pares: [
            [150, 150],
            [150, 4550],
          ],
          repite: true,
        },
        [
          [0, 150],
          [300, 450],
          [5000, 5150],
          [5300, 5450],
        ],
      ],
      [
        'two beeps, once',
        {
          pares: [
            [150, 150],
            [150, 4550],
          ],
          repite: false,
        },
        [
          [0, 150],
          [300, 450],
        ],
      ],
      [
        'a pair without silence runs into the next',
        {
          pares: [
            [300, 0],
            [100, 600],
          ],
          repite: true,
        },
        every(1000, 400),
      ],
      [
        'a long beep cut at 10 s',
        { pares: [[4000, 3000]], repite: true },
        [
          [0, 4000],
          [7000, 10000],
        ],
      ],
    ];
    const page = await h.open();
    const measured = await renderAndMeasure(
      page,
      cases.map(([, c]) => c),
    );
    cases.forEach(([name, , expected], i) => {
      const { segs, peak, step, hz } = measured[i];
      assert.equal(segs.length, expected.length, `${name}: ${JSON.stringify(segs.slice(0, 4))}`);
      segs.forEach(([s, e], j) => {
        assert.ok(
          Math.abs(s - expected[j][0]) <= 5 && Math.abs(e - expected[j][1]) <= 5,
          `${name}: stretch ${j} measured ${s}–${e}, written ${expected[j]}`,
        );
      });
      assert.ok(peak > 0.1 && peak <= 0.25, `${name}: a moderate level, peak ${peak}`);
      assert.ok(Math.abs(hz - 2700) < 30, `${name}: ${hz} Hz`);
      // A sine at this level and rate never steps more than 2π·2700/48000·peak between samples;
      // a tone switched on or off without a ramp would.
      assert.ok(step <= 2 * Math.PI * (2700 / 48000) * peak * 1.05, `${name}: step ${step}`);
    });
  });

  test('one sound at a time: another play stops the first, a second press stops it, a single cadence ends by itself', async () => {
    // With motion, so that the pulse of the playing button runs.
    const page = await openSpied(h, spyOnTones, { motion: true });
    await openSheet(page, SH);
    await press(card(page, 'fault'));
    await page.waitForFunction(() => window.toneSpy.length === 1);
    assert.deepEqual(await pressed(page), ['p-fault']);
    assert.equal(await card(page, 'fault').getAttribute('aria-label'), 'Escuchar: Pitido continuo');
    const pulse = await card(page, 'fault')
      .locator('.beep-pulse')
      .evaluate((d) => d.getAnimations().map((a) => a.playState));
    assert.deepEqual(pulse, ['running']);

    await press(card(page, 'bat'));
    await toneEnded(page, 0);
    await page.waitForFunction(() => window.toneSpy.length === 2);
    assert.deepEqual(await tones(page), ['ended', 'sounding']);
    assert.deepEqual(await pressed(page), ['p-bat']);

    await press(card(page, 'bat'));
    await toneEnded(page, 1);
    assert.deepEqual(await pressed(page), []);

    await press(card(page, 'bypass'));
    await toneEnded(page, 2);
    await page.waitForFunction(() => !document.querySelector('.beep-play[aria-pressed="true"]'));
    assert.deepEqual(page.pageErrors, []);
  });

  test('leaving the view, changing the model or the language stops the sound', async () => {
    const fromSheet = (p) => openSheet(p, SH).then(() => press(card(p, 'fault')));
    const fromResult = async (p) => {
      await diagnose(p, SH, 'beep', 'p-fault');
      await press(p.locator('.result-ref .beep-play'));
    };
    const fromStep3 = async (p) => {
      await chooseModel(p, SH);
      await chooseQuery(p, 'beep');
      await chooseValue(p, 'p-fault');
      await press(p.locator('#value-play .beep-play'));
    };
    const cases = [
      ['language switch', fromResult, (p) => p.click('.lang-btn[data-lang="en"]')],
      ['inner tab', fromSheet, (p) => p.click('.tab-btn[data-tab="diag"]')],
      ['help section', fromStep3, (p) => p.click('.topbar-tab[data-section="ayuda"]')],
      ['model change', fromSheet, (p) => chooseModel(p, 'OV-TNS-1100-LCD-V.09')],
      ['another value', fromStep3, (p) => chooseValue(p, 'p-bat')],
      ['new diagnosis', fromResult, (p) => p.click('#btn-new')],
    ];
    const page = await openSpied(h);
    for (const [n, [name, start, leave]] of cases.entries()) {
      await page.click('.topbar-tab[data-section="diagnostico"]');
      await scrollSettled(page);
      await start(page);
      await page
        .waitForFunction((i) => window.toneSpy.length > i, n)
        .catch(async () => {
          const seen = await page.evaluate(() => ({
            tones: window.toneSpy.length,
            pressed: [...document.querySelectorAll('.beep-play[aria-pressed="true"]')].map((b) => b.dataset.beep),
            noAudio: document.querySelectorAll('.beep-play.no-audio').length,
            lang: document.documentElement.lang,
            scrollY: window.scrollY,
          }));
          assert.fail(`${name}: no tone started ${JSON.stringify(seen)}`);
        });
      assert.equal(await page.evaluate(() => window.toneSpy.length), n + 1, `${name}: one tone per press`);
      assert.equal((await tones(page))[n], 'sounding', name);
      await leave(page);
      await toneEnded(page, n).catch(() => assert.fail(`${name} left the tone sounding`));
      assert.deepEqual(await pressed(page), [], name);
    }
    assert.deepEqual(page.pageErrors, []);
  });

  test('the language switch redraws the buttons in the new language, stopped', async () => {
    const page = await openSpied(h);
    await diagnose(page, SH, 'beep', 'p-ovr');
    await press(page.locator('.result-ref .beep-play'));
    await page.click('.lang-btn[data-lang="pt"]');
    await toneEnded(page, 0);
    const btn = page.locator('.result-ref .beep-play');
    assert.deepEqual(
      [await btn.textContent(), await btn.getAttribute('aria-label'), await btn.getAttribute('aria-pressed')],
      ['Ouvir', 'Ouvir: Dois avisos sonoros por segundo', 'false'],
    );
  });

  test('under reduced motion the playing button is marked without a pulse', async () => {
    const page = await openSpied(h);
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await openSheet(page, SH);
    await press(card(page, 'fault'));
    await page.waitForFunction(() => window.toneSpy.length === 1);
    const dot = await card(page, 'fault')
      .locator('.beep-pulse')
      .evaluate((d) => ({
        animations: d.getAnimations().length,
        opacity: getComputedStyle(d).opacity,
      }));
    assert.deepEqual(dot, { animations: 0, opacity: '1' });
    assert.deepEqual(await pressed(page), ['p-fault']);
  });

  test('a computer that cannot play sound: the button goes back to rest and a note says why', async () => {
    const NOTE = {
      es: 'No se puede reproducir sonido en este ordenador. La cadencia escrita describe el patrón.',
      en: 'Sound cannot be played on this computer. The written cadence describes the pattern.',
      pt: 'Não é possível reproduzir som neste computador. A cadência escrita descreve o padrão.',
    };
    const LISTEN = { es: 'Escuchar', en: 'Listen', pt: 'Ouvir' };
    // Each engine as the page meets it; every one is told apart without a tone ever being made.
    const cases = [
      [
        'no AudioContext',
        'en',
        () => {
          delete window.AudioContext;
          delete window.webkitAudioContext;
        },
      ],
      [
        'the context cannot be made',
        'es',
        () => {
          window.AudioContext = class {
            constructor() {
              throw new Error('no device');
            }
          };
        },
      ],
      [
        'resume is refused',
        'pt',
        () => {
          window.AudioContext = class extends AudioContext {
            get state() {
              return 'suspended';
            }
            resume() {
              return Promise.reject(new Error('no sink'));
            }
          };
        },
      ],
      [
        'resume settles but the context never runs',
        'en',
        () => {
          window.AudioContext = class extends AudioContext {
            get state() {
              return 'suspended';
            }
            resume() {
              return Promise.resolve();
            }
          };
        },
      ],
      [
        'resume never answers and no state change comes',
        'es',
        () => {
          window.AudioContext = class extends AudioContext {
            get state() {
              return 'suspended';
            }
            resume() {
              return new Promise(() => {});
            }
          };
        },
      ],
    ];
    for (const [name, lang, init] of cases) {
      const page = await h.open({ lang, init: `(${init})(); window.toneSpy = []; if (window.AudioContext) (${spyOnTones})();` });
      await openSheet(page, SH);
      // By keyboard, as a screen-reader user would.
      await card(page, 'bat').focus();
      await page.keyboard.press('Enter');
      const note = page.locator('.beep-card .beep-no-sound');
      await note.waitFor({ state: 'visible' });
      assert.equal(await note.textContent(), NOTE[lang], name);
      await page.waitForFunction((text) => document.querySelector('#announcer').textContent === text, NOTE[lang]);
      // The note sits with the pressed card, and every button is at rest and can be pressed again.
      assert.equal(await page.locator('.beep-card').nth(CARD.bat).locator('.beep-no-sound').count(), 1, name);
      const buttons = await page.$$eval('.beep-card .beep-play', (bs) =>
        bs.map((b) => [b.textContent, b.getAttribute('aria-pressed'), b.classList.contains('playing'), b.hasAttribute('aria-disabled')]),
      );
      assert.deepEqual(buttons, Array(5).fill([LISTEN[lang], 'false', false, false]), name);
      assert.deepEqual(await tones(page), [], name);

      // Another button moves the note to its own card once the engine has answered again.
      await press(card(page, 'fault'));
      await page.waitForFunction((i) => document.querySelectorAll('.beep-card')[i].querySelector('.beep-no-sound'), CARD.fault);
      assert.equal(await note.count(), 1, name);
      assert.deepEqual(await pressed(page), [], name);

      // The rest of the page still works, and the result offers the same button.
      await page.click('.tab-btn[data-tab="diag"]');
      await diagnose(page, SH, 'beep', 'p-bat');
      assert.equal(await page.textContent('.result-ref .beep-play'), LISTEN[lang], name);
      assert.deepEqual(page.pageErrors, [], name);
    }
  });
});
