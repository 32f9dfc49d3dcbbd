// The LED picker of step 3: each LED family's lights cycled by keyboard, the list narrowing to the
// matching patterns, a unique match chosen and diagnosed at once.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { createHarness } = require('./harness');
const { chooseModel, chooseQuery, chooseValue } = require('./drive');

const ONE = 'Un patrón coincide y ya está elegido: pulse Diagnosticar.';
const NONE = 'Ningún patrón documentado coincide con estos estados.';

// What step 3 shows: the state written beside each LED, the offered values, the chosen one,
// whether Diagnose is enabled, the count line, and the LED that has the focus.
function view(page) {
  return page.evaluate(() => ({
    leds: Array.from(document.querySelectorAll('#led-picker .led-pick-state'), (e) => e.textContent),
    options: Array.from(document.querySelectorAll('#value-select option'), (o) => o.value).filter(Boolean),
    value: document.getElementById('value-select').value,
    diag: !document.getElementById('btn-diag').disabled,
    status: document.getElementById('led-picker-status').textContent,
    focus: document.activeElement.getAttribute('data-led-pick'),
  }));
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
          options: [],
          value: '',
          diag: false,
          status: NONE,
          focus: 'verde',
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
});
