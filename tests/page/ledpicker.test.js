// The LED picker of step 3: each LED family's lights cycled by keyboard through the states the
// model's patterns use (and said beside each LED), the list narrowing to the matching patterns, a
// unique match chosen and diagnosed at once, the nearest patterns offered with what differs when
// none matches, and the result drawn as the pattern with what the unit's panel shows otherwise.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { createHarness, ROOT } = require('./harness');
const { chooseModel, chooseQuery, chooseValue, scrollSettled } = require('./drive');

const ONE = 'Un patrón coincide y ya está elegido: pulse Diagnosticar.';
const NEAR = 'Ningún patrón coincide exactamente con estos estados; debajo están los más cercanos.';
const AXE = path.join(ROOT, 'node_modules', 'axe-core', 'axe.min.js');

// What step 3 shows: the state written beside each LED, the offered values, the chosen one,
// whether Diagnose is enabled, the count line, the LED that has the focus, and (when there are
// any) the nearest patterns offered, each with what differs.
function view(page) {
  return page.evaluate(() => {
    const near = Array.from(document.querySelectorAll('#led-picker-near .led-near'), (b) => [
      b.getAttribute('data-led-near'),
      b.querySelector('.led-near-diff').textContent,
    ]);
    return {
      leds: Array.from(document.querySelectorAll('#led-picker .led-pick-state'), (e) => e.textContent),
      options: Array.from(document.querySelectorAll('#value-select option'), (o) => o.value).filter(Boolean),
      value: document.getElementById('value-select').value,
      diag: !document.getElementById('btn-diag').disabled,
      status: document.getElementById('led-picker-status').textContent,
      focus: document.activeElement.getAttribute('data-led-pick'),
      ...(near.length ? { near } : {}),
    };
  });
}

async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ path: AXE });
  const result = await page.evaluate(() =>
    window.axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] } }),
  );
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(' | ')}`);
}

async function press(page, keys) {
  for (const key of keys) await page.keyboard.press(key);
}

// Per family: keys pressed from the focus on the first LED, and what step 3 shows after each run.
const FAMILIES = [
  [
    'OV-KBX-600',
    ['verde', 'rojo'],
    'LED rojo parpadeando rápido (sobretemperatura)',
    [
      [
        [],
        {
          leds: ['Sin indicar', 'Sin indicar'],
          options: ['led-ac', 'led-bat', 'led-lowbat', 'led-fault', 'led-hot', 'led-off'],
          value: '',
          diag: false,
          status: '6 patrones coinciden.',
          focus: 'verde',
        },
      ],
      [
        ['Enter'],
        {
          leds: ['Apagado', 'Sin indicar'],
          options: ['led-fault', 'led-hot', 'led-off'],
          value: '',
          diag: false,
          status: '3 patrones coinciden.',
          focus: 'verde',
        },
      ],
      [
        ['Tab', 'Space', 'Space'],
        { leds: ['Apagado', 'Encendido fijo'], options: ['led-fault'], value: 'led-fault', diag: true, status: ONE, focus: 'rojo' },
      ],
      [
        ['ArrowUp'],
        {
          leds: ['Apagado', 'Parpadeo rápido, dos por segundo'],
          options: ['led-hot'],
          value: 'led-hot',
          diag: true,
          status: ONE,
          focus: 'rojo',
        },
      ],
      [
        ['Shift+Tab', 'ArrowDown'],
        {
          leds: ['Sin indicar', 'Parpadeo rápido, dos por segundo'],
          options: ['led-hot'],
          value: 'led-hot',
          diag: true,
          status: ONE,
          focus: 'verde',
        },
      ],
    ],
  ],
  [
    'OV-MRV-650',
    ['verde'],
    'LED verde fijo (modo red)',
    [
      [
        ['ArrowUp', 'ArrowUp', 'ArrowUp'],
        { leds: ['Parpadeo cada segundo'], options: ['led-bat'], value: 'led-bat', diag: true, status: ONE, focus: 'verde' },
      ],
      [
        ['ArrowUp'],
        {
          leds: ['Sin indicar'],
          options: ['led-ac', 'led-bat', 'led-off'],
          value: 'led-bat',
          diag: true,
          status: '3 patrones coinciden.',
          focus: 'verde',
        },
      ],
      [
        ['ArrowDown', 'ArrowDown'],
        { leds: ['Encendido fijo'], options: ['led-ac'], value: 'led-ac', diag: true, status: ONE, focus: 'verde' },
      ],
    ],
  ],
  [
    'OV-MRV-900RG',
    ['verde', 'amarillo', 'rojo'],
    'LED amarillo parpadeando (modo batería)',
    [
      [
        ['Tab', 'Enter', 'Enter'],
        {
          leds: ['Sin indicar', 'Parpadeo cada segundo', 'Sin indicar'],
          options: ['led-bat'],
          value: 'led-bat',
          diag: true,
          status: ONE,
          focus: 'amarillo',
        },
      ],
      [
        ['Shift+Tab', 'Enter', 'Enter'],
        {
          leds: ['Encendido fijo', 'Parpadeo cada segundo', 'Sin indicar'],
          options: ['led-ac', 'led-bat'],
          value: '',
          diag: false,
          status: NEAR,
          focus: 'verde',
          near: [
            ['led-ac', 'amarillo: apagado en lugar de parpadeo cada segundo'],
            ['led-bat', 'verde: apagado en lugar de encendido fijo'],
          ],
        },
      ],
      [
        ['Enter'],
        {
          leds: ['Sin indicar', 'Parpadeo cada segundo', 'Sin indicar'],
          options: ['led-bat'],
          value: 'led-bat',
          diag: true,
          status: ONE,
          focus: 'verde',
        },
      ],
    ],
  ],
  [
    'OV-VF-DC',
    ['verde', 'rojo'],
    'LEDs verde y rojo fijos (batería en carga)',
    [
      [
        ['Space', 'Space'],
        {
          leds: ['Encendido fijo', 'Sin indicar'],
          options: ['led-normal', 'led-charging'],
          value: '',
          diag: false,
          status: '2 patrones coinciden.',
          focus: 'verde',
        },
      ],
      [
        ['Tab', 'Enter', 'Enter'],
        {
          leds: ['Encendido fijo', 'Encendido fijo'],
          options: ['led-charging'],
          value: 'led-charging',
          diag: true,
          status: ONE,
          focus: 'rojo',
        },
      ],
    ],
  ],
];

describe('LED picker', () => {
  let h;
  before(async () => {
    h = await createHarness();
  });
  after(() => h.close());

  test('each LED family narrows by keyboard to its matching patterns and diagnoses a unique one', async () => {
    const page = await h.open({ lang: 'es' });
    for (const [ref, colours, title, runs] of FAMILIES) {
      await chooseModel(page, ref);
      await chooseQuery(page, 'led');
      assert.deepEqual(await page.$$eval('#led-picker .led-pick', (bs) => bs.map((b) => b.getAttribute('data-led-pick'))), colours, ref);
      await page.focus('#led-picker .led-pick');
      for (const [keys, expected] of runs) {
        await press(page, keys);
        assert.deepEqual(await view(page), expected, `${ref} after ${keys.join(' ')}`);
      }
      await page.focus('#btn-diag');
      await page.keyboard.press('Enter');
      assert.equal(await page.textContent('#result-section .result-title'), title, ref);
    }
    assert.deepEqual(page.pageErrors, []);
  });

  test('each LED names its state in text and in its accessible name, not by the dot alone', async () => {
    const page = await h.open({ lang: 'en' });
    await chooseModel(page, 'OV-KBX-600');
    await chooseQuery(page, 'led');
    await page.focus('#led-picker .led-pick[data-led-pick="rojo"]');
    await press(page, ['Enter', 'Enter']);
    const rojo = await page.$eval('#led-picker .led-pick[data-led-pick="rojo"]', (b) => ({
      name: b.getAttribute('aria-label'),
      text: b.textContent,
      dot: b.querySelector('.led-dot').className,
      beside: b.nextElementSibling.textContent,
    }));
    assert.deepEqual(rojo, { name: 'LED Fault: Steady on', text: 'Fault', dot: 'led-dot on-red', beside: 'Steady on' });
    // A switch of language re-words the picker and keeps what was set.
    await page.click('.lang-btn[data-lang="pt"]');
    assert.deepEqual((await view(page)).leds, ['Não indicado', 'Aceso fixo']);
    assert.equal(await page.textContent('#led-picker-status'), 'Um padrão coincide e já está escolhido: prima Diagnosticar.');
  });

  test('a chosen pattern that the set states rule out is dropped; the picker is gone for other query types', async () => {
    const page = await h.open({ lang: 'es' });
    await chooseModel(page, 'OV-KBX-600');
    await chooseQuery(page, 'led');
    await chooseValue(page, 'led-ac');
    await page.focus('#led-picker .led-pick');
    await page.keyboard.press('Enter');
    const v = await view(page);
    assert.deepEqual([v.options, v.value, v.diag], [['led-fault', 'led-hot', 'led-off'], '', false]);
    await chooseQuery(page, 'beep');
    assert.equal(await page.$eval('#led-picker', (e) => e.hidden), true);
    // Back on LED patterns the picker starts again from nothing set.
    await chooseQuery(page, 'led');
    assert.deepEqual((await view(page)).leds, ['Sin indicar', 'Sin indicar']);
  });
  // Per model: what each LED can show, written under it and described to a screen reader; the
  // states come from the model's own patterns (a green LED that blinks on one family and not on
  // another), and the picker cycles through exactly those.
  const STATES = [
    [
      'es',
      'OV-KBX-600',
      {
        verde: ['Apagado', 'Encendido fijo', 'Destello cada 10 segundos', 'Parpadeo cada segundo'],
        rojo: ['Apagado', 'Encendido fijo', 'Parpadeo rápido, dos por segundo'],
      },
      {
        verde: 'En este modelo: apagado, encendido fijo, destello cada 10 segundos o parpadeo cada segundo.',
        rojo: 'En este modelo: apagado, encendido fijo o parpadeo rápido, dos por segundo.',
      },
    ],
    [
      'en',
      'OV-MRV-650',
      { verde: ['Off', 'Steady on', 'Blinking every second'] },
      { verde: 'On this model: off, steady on or blinking every second.' },
    ],
    [
      'pt',
      'OV-MRV-900RG',
      {
        verde: ['Apagado', 'Aceso fixo'],
        amarillo: ['Apagado', 'A piscar a cada segundo', 'A piscar rápido, duas vezes por segundo'],
        rojo: ['Apagado', 'Aceso fixo'],
      },
      {
        verde: 'Neste modelo: apagado ou aceso fixo.',
        amarillo: 'Neste modelo: apagado, a piscar a cada segundo ou a piscar rápido, duas vezes por segundo.',
        rojo: 'Neste modelo: apagado ou aceso fixo.',
      },
    ],
    [
      'es',
      'OV-VF-DC',
      {
        verde: ['Apagado', 'Encendido fijo', 'Parpadeo cada segundo'],
        rojo: ['Apagado', 'Encendido fijo', 'Parpadeo rápido, dos por segundo'],
      },
      {
        verde: 'En este modelo: apagado, encendido fijo o parpadeo cada segundo.',
        rojo: 'En este modelo: apagado, encendido fijo o parpadeo rápido, dos por segundo.',
      },
    ],
  ];

  test('each LED says which states it can show on the chosen model, and steps through exactly those', async () => {
    const unset = { es: 'Sin indicar', en: 'Not set', pt: 'Não indicado' };
    for (const [lang, ref, cycles, legends] of STATES) {
      const page = await h.open({ lang });
      await chooseModel(page, ref);
      await chooseQuery(page, 'led');
      const shown = await page.$$eval('#led-picker .led-pick', (bs) =>
        bs.map((b) => {
          const described = b
            .getAttribute('aria-describedby')
            .split(' ')
            .map((id) => document.getElementById(id).textContent);
          return [b.getAttribute('data-led-pick'), b.closest('.led-pick-item').querySelector('.led-pick-states').textContent, described];
        }),
      );
      const hint = await page.textContent('#led-picker-hint');
      assert.deepEqual(
        shown,
        Object.entries(legends).map(([colour, text]) => [colour, text, [text, hint]]),
        ref,
      );
      for (const [colour, states] of Object.entries(cycles)) {
        await page.focus(`#led-picker .led-pick[data-led-pick="${colour}"]`);
        const seen = [];
        for (let i = 0; i <= states.length; i++) {
          await page.keyboard.press('ArrowUp');
          seen.push(await page.$eval(`#led-picker .led-pick[data-led-pick="${colour}"]`, (b) => b.nextElementSibling.textContent));
        }
        assert.deepEqual(seen, [...states, unset[lang]], `${ref} ${colour}`);
      }
      assert.deepEqual(page.pageErrors, []);
    }
  });

  // Green steady, amber fast and red steady: no pattern of the three-LED family has them; three
  // differ in two LEDs each, and are offered in the list and as buttons with what differs.
  const NEAREST = {
    es: {
      status: NEAR,
      near: [
        ['led-ac', 'amarillo: apagado en lugar de parpadeo rápido, dos por segundo; rojo: apagado en lugar de encendido fijo'],
        ['led-lowbat', 'verde: apagado en lugar de encendido fijo; rojo: apagado en lugar de encendido fijo'],
        ['led-fault', 'verde: apagado en lugar de encendido fijo; amarillo: apagado en lugar de parpadeo rápido, dos por segundo'],
      ],
      title: 'LED amarillo parpadeando rápido (batería baja)',
      differs: 'Difiere de los LEDs indicados: verde: apagado en lugar de encendido fijo; rojo: apagado en lugar de encendido fijo.',
    },
    en: {
      status: 'No pattern matches these states exactly; the nearest ones are below.',
      near: [
        ['led-ac', 'amber: off instead of fast blinking, twice a second; red: off instead of steady on'],
        ['led-lowbat', 'green: off instead of steady on; red: off instead of steady on'],
        ['led-fault', 'green: off instead of steady on; amber: off instead of fast blinking, twice a second'],
      ],
      title: null,
      differs: 'Differs from the LEDs you set: green: off instead of steady on; red: off instead of steady on.',
    },
    pt: {
      status: 'Nenhum padrão coincide exatamente com estes estados; os mais próximos estão abaixo.',
      near: [
        ['led-ac', 'amarelo: apagado em vez de a piscar rápido, duas vezes por segundo; vermelho: apagado em vez de aceso fixo'],
        ['led-lowbat', 'verde: apagado em vez de aceso fixo; vermelho: apagado em vez de aceso fixo'],
        ['led-fault', 'verde: apagado em vez de aceso fixo; amarelo: apagado em vez de a piscar rápido, duas vezes por segundo'],
      ],
      title: null,
      differs: 'Difere dos LEDs indicados: verde: apagado em vez de aceso fixo; vermelho: apagado em vez de aceso fixo.',
    },
  };

  for (const [lang, expected] of Object.entries(NEAREST)) {
    test(`with no exact match the nearest patterns say what differs, and one opens by keyboard drawn as the pattern (${lang})`, async () => {
      const page = await h.open({ lang });
      await chooseModel(page, 'OV-MRV-900RG');
      await chooseQuery(page, 'led');
      await page.focus('#led-picker .led-pick');
      // Green: not set -> off -> steady; amber and red step back from "not set" to their last state.
      await press(page, ['ArrowUp', 'ArrowUp', 'Tab', 'ArrowDown', 'Tab', 'ArrowDown']);
      const v = await view(page);
      assert.deepEqual(
        [v.status, v.options, v.value, v.diag, v.near],
        [expected.status, ['led-ac', 'led-lowbat', 'led-fault'], '', false, expected.near],
      );
      assert.deepEqual(await axeViolations(page), [], 'nearest patterns');

      // Two Tabs from the last LED reach the second nearest pattern; Enter opens it.
      await press(page, ['Tab', 'Tab']);
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute('data-led-near')), 'led-lowbat');
      await page.keyboard.press('Enter');
      await scrollSettled(page);
      const shown = await page.evaluate(() => ({
        focus: document.activeElement.id,
        title: document.getElementById('result-title').textContent,
        dots: Array.from(document.querySelectorAll('#result-section .led-labeled .led-dot'), (d) => d.className.trim()),
        differs: document.querySelector('#result-section .res-led-differs').textContent,
      }));
      // The pattern's LEDs, not the ones set: green and red off, amber fast.
      assert.deepEqual(shown.dots, ['led-dot', 'led-dot on-amber blink-05s', 'led-dot']);
      assert.equal(shown.focus, 'result-article');
      if (expected.title) assert.equal(shown.title, expected.title);
      // Announced as any diagnosis is, once the live region has been emptied and filled again.
      await page.waitForFunction((title) => document.getElementById('announcer').textContent.includes(title), shown.title);
      assert.equal(shown.differs, expected.differs);
      assert.deepEqual(await axeViolations(page), [], 'nearest pattern opened');
      // The copied report says it too, under the pattern's title.
      await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: h.origin });
      await page.click('#btn-copy');
      await page.waitForFunction(() => document.getElementById('copy-status').textContent !== '');
      const report = (await page.evaluate(() => navigator.clipboard.readText())).split('\n');
      assert.equal(report[report.indexOf(shown.title) + 1], expected.differs);
      assert.deepEqual(page.pageErrors, []);
    });
  }

  test('an exact match draws the LEDs as set, with no word of difference, also after a language switch', async () => {
    const page = await h.open({ lang: 'es' });
    for (const [ref, keys] of [
      ['OV-KBX-600', ['Enter', 'Tab', 'ArrowDown']],
      ['OV-MRV-900RG', ['Tab', 'ArrowDown', 'Tab', 'Enter']],
      ['OV-VF-DC', ['Enter', 'Enter', 'Tab', 'Enter', 'Enter']],
    ]) {
      await chooseModel(page, ref);
      await chooseQuery(page, 'led');
      await page.focus('#led-picker .led-pick');
      await press(page, keys);
      const set = await page.$$eval('#led-picker .led-pick .led-dot', (ds) => ds.map((d) => d.className.replace('led-unset', '').trim()));
      assert.equal((await view(page)).status, ONE, ref);
      await page.click('#btn-diag');
      await scrollSettled(page);
      for (const lang of ['es', 'en']) {
        await page.click(`.lang-btn[data-lang="${lang}"]`);
        const drawn = await page.$$eval('#result-section .led-labeled .led-dot', (ds) => ds.map((d) => d.className.trim()));
        assert.deepEqual(drawn, set, `${ref} ${lang}`);
        assert.equal(await page.$('#result-section .res-led-differs'), null, ref);
      }
      await page.click('.lang-btn[data-lang="es"]');
    }
    assert.deepEqual(page.pageErrors, []);
  });
});
