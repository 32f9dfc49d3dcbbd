// Query types, value lists, row lookup and the diagnosis result panel.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { createHarness } = require('./harness');
const { RADIO, chooseModel, chooseQuery, chooseValue, diagnose, optionValues } = require('./drive');

const FIXTURE = path.join(__dirname, 'fixtures', 'core-kb.json');

function enabledTypes(page) {
  return page.evaluate(
    (radios) =>
      Object.entries(radios)
        .filter(([, id]) => !document.getElementById(id).disabled)
        .map(([t]) => t),
    RADIO,
  );
}

// What the result panel shows, in document order, as the user reads it.
function readResult(page) {
  return page.$eval('#result-section', (s) => {
    const q = (sel) => s.querySelector(sel);
    const txt = (sel) => (q(sel) ? q(sel).textContent : null);
    return {
      hero: q('.result-hero') && q('.result-hero').className,
      badge: txt('.sev-badge'),
      title: txt('.result-title'),
      code: q('.result-ref .lcd') && {
        cls: q('.result-ref .lcd').className,
        ghost: q('.result-ref .lcd').dataset.ghost,
        text: q('.result-ref .lcd').textContent,
      },
      ref: txt('.result-ref'),
      chips: Array.from(s.querySelectorAll('.icon-chip'), (c) => [c.className, c.textContent]),
      leds: Array.from(s.querySelectorAll('.led-labeled'), (l) => [l.querySelector('.led-dot').className, l.textContent]),
      ledStrip: txt('.result-hero .res-leds'),
      meta: Array.from(s.querySelectorAll('.res-meta-item .v'), (v) => v.textContent),
      blocks: Array.from(s.querySelectorAll('.result-body > *'), (b) =>
        b.classList.contains('res-block') ? b.querySelector('.res-block-head').textContent : b.className,
      ),
      causes: Array.from(s.querySelectorAll('.res-block ul li'), (li) => li.textContent),
      steps: Array.from(s.querySelectorAll('.res-block ol li'), (li) => li.textContent),
      figure: q('figure.nota-media') && {
        src: q('figure img').getAttribute('src').slice(0, 22),
        alt: q('figure img').alt,
        lazy: q('figure img').loading,
        caption: txt('figcaption'),
      },
      note: txt('.alert-box.info p'),
      banner: txt('.service-banner p'),
    };
  });
}

describe('query types and diagnosis', () => {
  let h;
  before(async () => {
    h = await createHarness({ data: FIXTURE });
  });
  after(() => h.close());

  test('a query type is offered only when the family has that table with rows', async () => {
    const page = await h.open({ lang: 'en' });
    const cases = [
      ['AX-1000', ['error', 'alert', 'beep']], // empty scenario table counts as missing
      ['BX-650', ['led', 'symptom']],
      ['GX-25', []], // no fault family
      ['AX-2000', []], // names a family that does not exist
    ];
    for (const [ref, expected] of cases) {
      await chooseModel(page, ref);
      assert.deepEqual(await enabledTypes(page), expected, ref);
      const tips = await page.$$eval('.seg-opt label', (ls) => ls.map((l) => l.title));
      const off = Object.keys(RADIO).map((t) => (expected.includes(t) ? '' : 'Not applicable to this model'));
      assert.deepEqual(tips, off, ref + ' tooltips in the chosen language');
    }
    // A language switch renames them at once, with the model kept.
    await chooseModel(page, 'BX-650');
    await page.click('.lang-btn[data-lang="pt"]');
    const tips = await page.$$eval('.seg-opt label', (ls) => ls.map((l) => l.title));
    assert.deepEqual(
      tips,
      Object.keys(RADIO).map((t) => (['led', 'symptom'].includes(t) ? '' : 'Não aplicável a este modelo')),
    );
  });

  test('the value list offers every row under its key, in table order', async () => {
    const page = await h.open();
    await chooseModel(page, 'AX-1000');
    await chooseQuery(page, 'error');
    assert.deepEqual(await optionValues(page, '#value-select'), ['', '01', '2a', '2A', '07', '07', '5']);
    const texts = await page.$$eval('#value-select option', (os) => os.map((o) => o.textContent));
    assert.equal(texts[0], '— Selecciona una opción —');
    assert.equal(texts[1], '01 — Fallo de bus');
    assert.equal(await page.textContent('#value-label'), 'Código de error numérico *');
    await chooseQuery(page, 'beep');
    assert.deepEqual(await page.$$eval('#value-select option', (os) => os.map((o) => o.textContent)), [
      '— Selecciona una opción —',
      'Un pitido cada 5 segundos — Modo batería',
    ]);
    await chooseModel(page, 'BX-650');
    await chooseQuery(page, 'symptom');
    assert.deepEqual(await page.$$eval('#value-select option', (os) => os.map((o) => o.textContent)), [
      '— Selecciona una opción —',
      'SAI apagado',
    ]);
  });

  test('the lookup is exact and case-sensitive, first match wins, and keyless rows are found by position', async () => {
    const page = await h.open();
    const cases = [
      [{ value: '2a' }, 'Código en minúsculas'],
      [{ value: '2A' }, 'Código en mayúsculas'],
      [{ index: 5 }, 'Primero duplicado'], // the second "07" option
      [{ value: '5' }, 'Fila sin clave'],
    ];
    await chooseModel(page, 'AX-1000');
    await chooseQuery(page, 'error');
    for (const [option, title] of cases) {
      await page.selectOption('#value-select', option);
      await page.click('#btn-diag');
      assert.equal((await readResult(page)).title, title, JSON.stringify(option));
    }
  });

  test('severity, service rule and blocks of the result panel', async () => {
    const page = await h.open();
    const cases = [
      // CRITICO with servicio false still requires service and shows the critical box.
      [
        '01',
        'result-hero crit',
        'Crítico',
        'Requerido',
        ['res-meta', 'alert-box crit', 'Descripción', 'Causas probables', 'Soluciones recomendadas', 'service-banner', 'actions-row'],
      ],
      [
        '2a',
        'result-hero grave',
        'Grave',
        'Requerido',
        ['res-meta', 'Descripción', 'Causas probables', 'Soluciones recomendadas', 'service-banner', 'actions-row'],
      ],
      [
        '2A',
        'result-hero warn',
        'Advertencia',
        'No imprescindible',
        ['res-meta', 'Descripción', 'Causas probables', 'Soluciones recomendadas', 'actions-row'],
      ],
      // unknown severity reads as INFO; nota gives the information box
      [
        '5',
        'result-hero info',
        'Informativo',
        'No imprescindible',
        ['res-meta', 'Descripción', 'Causas probables', 'Soluciones recomendadas', 'alert-box info', 'actions-row'],
      ],
    ];
    await chooseModel(page, 'AX-1000');
    await chooseQuery(page, 'error');
    for (const [key, hero, label, svc, blocks] of cases) {
      await chooseValue(page, key);
      await page.click('#btn-diag');
      const r = await readResult(page);
      assert.equal(r.hero, hero, key);
      assert.equal(r.badge, label, key);
      assert.deepEqual(r.meta, ['AX-1000', label, svc], key);
      assert.deepEqual(r.blocks, blocks, key);
    }
    await chooseValue(page, '01');
    await page.click('#btn-diag');
    const r = await readResult(page);
    assert.deepEqual(r.code, { cls: 'lcd blink amber', ghost: '88', text: '01' });
    // The word for blinking is in the text; it shows only where the code cannot blink.
    assert.equal(r.ref, 'Código en pantalla: 01parpadea');
    assert.deepEqual(r.causes, ['Causa A de Fallo de bus', 'Causa B']);
    assert.deepEqual(r.steps, ['Paso uno.', 'Paso dos.']);
    assert.equal(
      r.banner,
      'Contacte con Orvane o con su distribuidor autorizado. Tenga a mano la referencia del equipo (AX-1000) y el código de fallo.',
    );
    assert.equal(await page.$eval('.result-meta, .res-meta-item:nth-child(2) .v', (v) => v.style.color), 'var(--critico)');
  });

  test('alert rows show the code segment, blinking icon chips and the audible alarm', async () => {
    const page = await h.open();
    await diagnose(page, 'AX-1000', 'alert', '01');
    const r = await readResult(page);
    assert.deepEqual(r.chips, [
      ['icon-chip blink', '⚠'],
      ['icon-chip blink', 'BYPASS'],
    ]);
    assert.deepEqual(r.blocks.slice(0, 3), ['res-meta', 'Descripción', 'Alarma acústica']);
    assert.equal(r.code.text, '01');
    assert.equal(r.leds.length, 0);
  });

  test('LED rows draw the family panel: its colours, states and labels', async () => {
    const page = await h.open();
    const cases = [
      // Each label carries its LED's state in words, for screen readers.
      [
        'BX-650',
        'led-bat',
        [
          ['led-dot ', 'Normal: apagado'],
          ['led-dot on-amber blink-1s', 'Batería: parpadeo (1 s)'],
          ['led-dot ', 'Fallo: apagado'],
        ],
        true,
      ],
      // no leds_config: green then red
      [
        'BX-500',
        'led-ok',
        [
          ['led-dot on-green', 'Normal: encendido fijo'],
          ['led-dot on-red blink-05s', 'Fallo: parpadeo rápido (0,5 s)'],
        ],
        false,
      ],
      // only the listed LED is drawn, whatever else the row carries
      ['BX-400', 'led-1', [['led-dot on-green blink-10s', 'Normal: parpadeo lento (10 s)']], true],
    ];
    for (const [ref, key, leds, alarm] of cases) {
      await diagnose(page, ref, 'led', key);
      const r = await readResult(page);
      assert.deepEqual(
        r.leds.map(([c, l]) => [c.trim() === 'led-dot' ? 'led-dot ' : c, l]),
        leds,
        ref,
      );
      assert.equal(r.code, null, ref + ': no display segment for LED rows');
      assert.equal(r.ledStrip.includes('♪'), alarm, ref);
      assert.ok(r.ref.length > 0, ref + ': the meaning is shown in the header');
    }
  });

  test("figures: the row picture, else the NC rule by the model's own notes, else none", async () => {
    const page = await h.open({ lang: 'en' });
    const cases = [
      ['AX-10K', 'NC', 'Battery connection'],
      ['AX-1000', 'NC', null], // same family, no battery note of its own
      ['AX-1000', 'BY', 'Battery connection'],
      ['AX-1000', 'BX', null], // names no media member
    ];
    for (const [ref, key, caption] of cases) {
      await diagnose(page, ref, 'alert', key);
      const r = await readResult(page);
      if (caption === null) assert.equal(r.figure, null, ref + ' ' + key);
      else assert.deepEqual(r.figure, { src: 'data:image/png;base64,', alt: caption, lazy: 'lazy', caption }, ref + ' ' + key);
    }
  });

  test('new diagnosis clears the result and step 3 and keeps the model; print opens the print dialog', async () => {
    const page = await h.open();
    await page.evaluate(() => {
      window.printCalls = 0;
      window.print = () => {
        window.printCalls += 1;
      };
    });
    await diagnose(page, 'AX-1000', 'error', '01');
    await page.click('#result-section .btn-ghost');
    assert.equal(await page.evaluate(() => window.printCalls), 1);
    await page.click('#btn-new');
    assert.equal(await page.innerHTML('#result-section'), '');
    assert.equal(await page.$eval('#step-input', (s) => s.style.display), 'none');
    assert.equal(await page.$eval('#model-select', (s) => s.value), 'AX-1000');
    assert.deepEqual(await optionValues(page, '#value-select'), ['']);
    assert.deepEqual(await enabledTypes(page), ['error', 'alert', 'beep']);
  });

  test('a value that names no row draws the no-match panel and clears the last result', async () => {
    const page = await h.open();
    await diagnose(page, 'AX-1000', 'error', '01');
    // The list only offers real keys; a stale option stands in for a value whose row is gone.
    await page.$eval('#value-select', (s) => s.add(new Option('ZZ', 'ZZ')));
    await chooseValue(page, 'ZZ');
    await page.click('#btn-diag');
    const r = await readResult(page);
    assert.equal(r.hero, 'result-hero info');
    assert.equal(r.badge, 'Sin coincidencia');
    assert.equal(r.title, 'No se ha encontrado una avería exacta');
    assert.deepEqual(r.meta, []);
    assert.equal(await page.locator('#result-section button').count(), 0);
    await page.click('.lang-btn[data-lang="en"]');
    assert.equal((await readResult(page)).title, 'No se ha encontrado una avería exacta', 'no-match keeps its language');
  });
});
