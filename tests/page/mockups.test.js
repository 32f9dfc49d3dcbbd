// Front-panel mock-ups and legends of the technical sheet: LED panel and its sentence, LED table,
// beep cards, LCD icon table, LCD indications, the two LCD mock-ups and the blink animations.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { useFixtureAndShipped } = require('./harness');
const { chooseModel } = require('./drive');

const FIXTURE = path.join(__dirname, 'fixtures', 'sheet-kb.json');

const sites = useFixtureAndShipped(FIXTURE);

async function sheetPage(lang, { motion = false } = {}) {
  const page = await sites.fx.open({ lang, motion });
  return page;
}

function ledMock(page) {
  return page.$eval('#ficha-content .panel-mock', (m) => ({
    items: [...m.querySelectorAll('.panel-mock-item')].map((i) => [
      i.querySelector('.led-dot').className,
      i.querySelector('.lbl').textContent,
    ]),
    sentence: m.nextElementSibling.textContent,
    strong: m.nextElementSibling.querySelector('strong')?.textContent ?? null,
  }));
}

test('LED panel mock-up lights only the green LED and counts the LEDs in its sentence', async () => {
  const DIAG_ES = 'El diagnóstico se realiza observando la combinación de estados de los LEDs junto con la alarma sonora.';
  const cases = [
    [
      'es',
      'M-RG',
      [
        ['led-dot on-green', 'Normal'],
        ['led-dot', 'Batería'],
        ['led-dot', 'Fallo'],
      ],
      'Este modelo dispone de 3 LEDs en el panel frontal (verde / amarillo / rojo). ' + DIAG_ES,
      '3 LEDs',
    ],
    // No leds_config: green and red.
    [
      'es',
      'M-LEDS',
      [
        ['led-dot on-green', 'Normal'],
        ['led-dot', 'Fallo'],
      ],
      'Este modelo dispone de 2 LEDs en el panel frontal (verde / rojo). ' + DIAG_ES,
      '2 LEDs',
    ],
    [
      'es',
      'M-ONE',
      [['led-dot on-green', 'Normal']],
      'Este modelo dispone únicamente de 1 LED de estado (verde) en el panel frontal. El diagnóstico se realiza observando su comportamiento (fijo, parpadeando o apagado) junto con la alarma sonora.',
      '1 LED de estado',
    ],
    // Colour words are said in the current language; an unknown word is its own label.
    [
      'en',
      'M-ODD',
      [
        ['led-dot on-green', 'Normal'],
        ['led-dot', 'azul'],
      ],
      'This model has 2 LEDs on the front panel (green / azul). Diagnosis is done by observing the combination of LED states together with the audible alarm.',
      '2 LEDs',
    ],
    [
      'pt',
      'M-RG',
      [
        ['led-dot on-green', 'Normal'],
        ['led-dot', 'Bateria'],
        ['led-dot', 'Avaria'],
      ],
      'Este modelo dispõe de 3 LEDs no painel frontal (verde / amarelo / vermelho). O diagnóstico é feito observando a combinação de estados dos LEDs juntamente com o alarme sonoro.',
      '3 LEDs',
    ],
  ];
  const page = await sheetPage('es');
  for (const [lang, ref, items, sentence, strong] of cases) {
    await page.click(`.lang-btn[data-lang="${lang}"]`);
    await chooseModel(page, ref);
    assert.deepEqual(await ledMock(page), { items, sentence, strong }, `${lang} ${ref}`);
  }
});

function ledTable(page) {
  return page.$eval('#ficha-content table.code-table', (t) => ({
    head: [t.querySelector('th').textContent, t.querySelector('th').style.width],
    rows: [...t.querySelectorAll('tbody tr')].map((tr) => ({
      width: tr.cells[0].style.width,
      dots: [...tr.cells[0].querySelectorAll('.led-pair > .led-dot')].map((d) => [d.className, d.title]),
      alarm: tr.cells[2].textContent,
      pill: tr.cells[3].querySelector('.pill').className,
    })),
  }));
}

test('LED table: first column by LED count, one dot per listed LED with its state', async () => {
  const page = await sheetPage('es');
  await chooseModel(page, 'M-RG');
  assert.deepEqual(await ledTable(page), {
    head: ['LEDs', '140px'],
    rows: [
      {
        width: '140px',
        dots: [
          ['led-dot', 'LED verde: apagado'],
          ['led-dot on-amber blink-1s', 'LED amarillo: parpadeo (1 s)'],
          ['led-dot', 'LED rojo: apagado'],
        ],
        alarm: 'Cada s',
        pill: 'pill warn',
      },
    ],
  });
  await chooseModel(page, 'M-LEDS');
  assert.deepEqual(await ledTable(page), {
    head: ['LEDs', '110px'],
    rows: [
      {
        width: '110px',
        dots: [
          ['led-dot on-green', 'LED verde: encendido fijo'],
          ['led-dot', 'LED rojo: apagado'],
        ],
        alarm: 'Apagada',
        pill: 'pill info',
      },
      // Missing state fields read as off; an empty alarm shows a dash.
      {
        width: '110px',
        dots: [
          ['led-dot on-green blink-10s', 'LED verde: parpadeo lento (10 s)'],
          ['led-dot', 'LED rojo: apagado'],
        ],
        alarm: '—',
        pill: 'pill warn',
      },
      {
        width: '110px',
        dots: [
          ['led-dot', 'LED verde: apagado'],
          ['led-dot on-red blink-05s', 'LED rojo: parpadeo rápido (0,5 s)'],
        ],
        alarm: 'Continuo',
        pill: 'pill crit',
      },
    ],
  });
  // One listed LED: only its dot, although the rows also carry led_rojo.
  await chooseModel(page, 'M-ONE');
  const one = await ledTable(page);
  assert.deepEqual([one.head, one.rows[0].dots], [['LED', '70px'], [['led-dot on-green blink-1s', 'LED verde: parpadeo (1 s)']]]);

  // Tooltips say colours and states in the current language; unknown states and colours are
  // named as stored and drawn unlit.
  await page.click('.lang-btn[data-lang="en"]');
  await chooseModel(page, 'M-ODD');
  const odd = await ledTable(page);
  assert.deepEqual(odd.rows[0].dots, [
    ['led-dot', 'LED green: raro'],
    ['led-dot on-azul', 'LED azul: steady on'],
  ]);
  const unlit = await page.$$eval('.led-pair > .led-dot', (ds) => ds.map((d) => getComputedStyle(d).backgroundColor));
  assert.deepEqual(unlit, ['rgb(26, 26, 26)', 'rgb(26, 26, 26)']);
  await chooseModel(page, 'M-LEDS');
  assert.equal((await ledTable(page)).rows[0].alarm, 'Silent');
});

test('blinking LEDs and LCD codes animate forever on their own cycles', async () => {
  const page = await sheetPage('es', { motion: true });
  await chooseModel(page, 'M-LEDS');
  // The dim phase is a cover over the lamp.
  const leds = await page.$$eval('.led-pair > .led-dot[class*="blink"]', (ds) =>
    ds.map((d) => {
      const s = getComputedStyle(d, '::after');
      return [s.animationName, s.animationDuration, s.animationIterationCount];
    }),
  );
  assert.deepEqual(leds, [
    ['led-blink-10s', '10s', 'infinite'],
    ['led-blink-05s', '0.5s', 'infinite'],
  ]);
  await chooseModel(page, 'M-RG');
  assert.equal(await page.$eval('.led-dot.blink-1s', (d) => getComputedStyle(d, '::after').animationName), 'led-blink-1s');
  await chooseModel(page, 'M-RACK');
  assert.deepEqual(
    await page.$eval('td.code-cell .lcd.blink', (e) => {
      const s = getComputedStyle(e);
      return [s.animationName, s.animationDuration];
    }),
    ['lcd-blink', '1.1s'],
  );
  assert.equal(await page.$eval('td.code-cell .lcd.amber', (e) => getComputedStyle(e).animationName), 'none');
  await page.click('.tab-btn[data-tab="info"]');
  // A blink that never ends must let the engine sleep between its steps: stepped, and changing
  // colours only (a shadow, a filter or an opacity in the frames has WebKitGTK redraw every frame).
  const endless = await page.evaluate(() =>
    document
      .getAnimations()
      .filter((a) => a.effect.getComputedTiming().iterations === Infinity)
      .map((a) => {
        const frames = a.effect.getKeyframes();
        const props = new Set(
          frames.flatMap((f) => Object.keys(f).filter((k) => !['offset', 'computedOffset', 'easing', 'composite'].includes(k))),
        );
        return [a.animationName, [...new Set(frames.map((f) => f.easing))].join(), [...props].sort().join()];
      }),
  );
  assert.ok(endless.length >= 2, JSON.stringify(endless));
  for (const [name, easing, props] of endless) {
    assert.match(easing, /^steps\(1(, end)?\)$/, name);
    assert.match(props, /^(color|backgroundColor)$/, name);
  }
});

test('beep cards take their severity colour; unknown levels look like INFO, OK keeps the plain card', async () => {
  const page = await sheetPage('es');
  await chooseModel(page, 'M-RACK');
  const cards = await page.$$eval('.beep-grid > .beep-card', (cs) =>
    cs.map((c) => [
      c.className,
      c.querySelector('.beep-card-pattern').textContent,
      c.querySelector('.beep-card-desc').textContent,
      getComputedStyle(c).backgroundColor,
    ]),
  );
  assert.deepEqual(cards, [
    ['beep-card crit', '♪ Un pitido', 'Crit', 'rgb(254, 242, 242)'],
    ['beep-card grave', '♪ Dos', 'Gr', 'rgb(255, 247, 237)'],
    ['beep-card warn', '♪ Tres', 'Wa', 'rgb(255, 251, 235)'],
    ['beep-card ok', '♪ Cuatro', 'Ok', 'rgb(247, 248, 250)'],
    ['beep-card info', '♪ Cinco', 'Unknown', 'rgb(239, 246, 255)'],
  ]);
});

test('LCD icon table and indications grid', async () => {
  const page = await sheetPage('en');
  await chooseModel(page, 'M-ICONS');
  const icons = await page.$$eval('#ficha-content table.code-table tbody tr', (trs) =>
    trs.map((tr) => {
      const lcd = tr.cells[0].querySelector('.lcd');
      const pill = tr.cells[2].querySelector('.pill');
      return [
        lcd.textContent,
        lcd.getAttribute('data-ghost'),
        tr.cells[1].innerHTML.replace(/<span[^>]*>/, '|').replace('</span>', ''),
        pill ? [pill.className, pill.textContent] : tr.cells[2].textContent,
      ];
    }),
  );
  assert.deepEqual(icons, [
    ['BATT. MODE', '', 'Battery mode<br>|On battery', ['pill warn', 'Low battery']],
    ['AC MODE', '', 'Mains mode<br>|On mains', '—'],
  ]);
  await chooseModel(page, 'M-RACK');
  const grid = await page.$$eval('.lcd-grid > .lcd-item', (items) =>
    items.map((i) => [
      i.querySelector('.lcd').textContent,
      i.querySelector('.lcd').getAttribute('data-ghost'),
      i.querySelector('.meaning strong').textContent,
      i.querySelector('.meaning').textContent,
    ]),
  );
  assert.deepEqual(grid, [
    ['ENA', '888', 'ENA', 'ENAEnabled'],
    ['OP.V', '8888', 'OP.V', 'OP.VVoltage'],
  ]);
});

test('LCD mock-ups show a unit in normal operation', async () => {
  // With motion, so that "nothing blinks" is the mock-up's own doing.
  const page = await sheetPage('es', { motion: true });
  await chooseModel(page, 'M-ALPHA2');
  const alpha = await page.$eval('.lcd-alpha-mock', (s) => ({
    readings: [...s.querySelectorAll('.lcd-reading')].map((r) => [
      r.querySelector('.lcd-reading-cap').textContent,
      r.querySelector('.lcd').textContent,
      r.querySelector('.lcd').getAttribute('data-ghost'),
    ]),
    status: s.querySelector('p').textContent,
  }));
  assert.deepEqual(alpha, {
    readings: [
      ['INPUT · VAC', '230', '888'],
      ['OUTPUT · VAC', '230', '888'],
      ['LOAD · %', '042', '888'],
      ['BATTERY · %', '100', '888'],
    ],
    status: '~ Pantalla operando en modo normal · funcionamiento estándar ~',
  });
  await chooseModel(page, 'M-ICONS');
  const icons = await page.$eval('.lcdi-screen', (s) => ({
    modes: [...s.querySelectorAll('.lcdi-mode')].map((m) => [m.className, m.textContent]),
    volts: [...s.querySelectorAll('.lcdi-volts .lcd')].map((l) => l.textContent),
    bars: [...s.querySelectorAll('.lcd-bar')].map((b) => getComputedStyle(b).opacity),
    note: s.nextElementSibling.innerHTML.includes('<em>parpadean</em>'),
    blinking: [...s.querySelectorAll('*')].some((e) => getComputedStyle(e).animationName !== 'none'),
  }));
  assert.deepEqual(icons, {
    modes: [
      ['lcdi-mode on', '⚡ AC MODE'],
      ['lcdi-mode off', '🔋 Batt. MODE'],
    ],
    volts: ['230', '230'],
    bars: ['1', '1', '1', '1', '1', '1', '0.3', '0.18'],
    note: true,
    blinking: false,
  });
});

test('shipped LED families: lit dots per pattern row and the panel sentence', async () => {
  const page = await sites.shipped.open({ lang: 'es' });
  const dotsOf = async (row) => (await ledTable(page)).rows[row].dots.map(([cls]) => cls);
  await chooseModel(page, 'OV-MRV-900RG');
  const rg = await ledMock(page);
  assert.deepEqual(rg.items, [
    ['led-dot on-green', 'Normal'],
    ['led-dot', 'Batería'],
    ['led-dot', 'Fallo'],
  ]);
  assert.match(rg.sentence, /^Este modelo dispone de 3 LEDs en el panel frontal \(verde \/ amarillo \/ rojo\)\. El diagnóstico/);
  assert.deepEqual((await ledTable(page)).head, ['LEDs', '140px']);
  assert.deepEqual(await dotsOf(1), ['led-dot', 'led-dot on-amber blink-1s', 'led-dot']); // battery mode

  await chooseModel(page, 'OV-MRV-650');
  assert.match((await ledMock(page)).sentence, /^Este modelo dispone únicamente de 1 LED de estado/);
  const mrv = await ledTable(page);
  assert.deepEqual(mrv.head, ['LED', '70px']);
  assert.deepEqual(
    mrv.rows.map((r) => r.dots.length),
    [1, 1, 1],
  ); // the rows' led_rojo is not drawn

  await chooseModel(page, 'OV-KBX-600');
  assert.deepEqual(await dotsOf(1), ['led-dot on-green blink-10s', 'led-dot']); // battery mode
  assert.deepEqual(await dotsOf(4), ['led-dot', 'led-dot on-red blink-05s']); // overheating
  assert.deepEqual(await dotsOf(5), ['led-dot', 'led-dot']); // all off
});
