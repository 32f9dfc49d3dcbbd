// Technical sheet: sections and their order, hero and figures, no-tables notice, panel picture
// tabs, code tables, print button, and the print layout with a diagnosis shown.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { useFixtureAndShipped } = require('./harness');
const { chooseModel, diagnose, isShown } = require('./drive');

const FIXTURE = path.join(__dirname, 'fixtures', 'sheet-kb.json');

const sites = useFixtureAndShipped(FIXTURE);

async function openSheet(h, lang, ref) {
  const page = await h.open({ lang });
  await chooseModel(page, ref);
  await page.click('.tab-btn[data-tab="info"]');
  return page;
}

// Each section as [title or '', what its body starts with].
function sections(page) {
  return page.$$eval('#ficha-content > .ficha-section', (secs) =>
    secs.map((s) => {
      const title = s.querySelector(':scope > .ficha-section-title');
      const first = title ? title.nextElementSibling : s.firstElementChild;
      return [title ? title.textContent : '', first ? first.className || first.tagName.toLowerCase() : ''];
    }),
  );
}

test('sections follow the panel kind and the tables the family has', async () => {
  const page = await sites.fx.open({ lang: 'es' });
  const SPECS = ['Especificaciones técnicas', 'spec-grid'];
  const PRINT = ['', 'btn btn-ghost'];
  const cases = [
    [
      'M-RACK',
      [
        SPECS,
        ['Pantalla del SAI', 'panel-tabs'],
        ['Patrones de alarma acústica', 'beep-grid'],
        ['Códigos de error (pantalla numérica)', 'code-table'],
        ['Alertas en pantalla LCD (código alfabético)', 'code-table'],
        ['Otras indicaciones en pantalla LCD', 'lcd-grid'],
        PRINT,
      ],
    ],
    // No display_type: error codes make it an alphanumeric LCD, drawn as a mock-up without a picture.
    ['M-ALPHA2', [SPECS, ['Pantalla del SAI', 'lcd-screen lcd-alpha-mock'], ['Códigos de error (pantalla numérica)', 'code-table'], PRINT]],
    // No display_type: LED patterns make it an LED panel.
    [
      'M-LEDS',
      [
        SPECS,
        ['Panel frontal del SAI', 'panel-mock'],
        ['Patrones de alarma acústica', 'beep-grid'],
        ['Indicadores LED del panel frontal', 'code-table'],
        PRINT,
      ],
    ],
    [
      'M-ICONS',
      [
        SPECS,
        ['Pantalla LCD del SAI', 'lcd-screen lcdi-screen'],
        ['Patrones de alarma acústica', 'beep-grid'],
        ['Indicadores del display LCD', 'code-table'],
        PRINT,
      ],
    ],
    // No kind and a zones map without panel picture: no front-panel section at all.
    ['M-NOKIND', [SPECS, PRINT]],
    ['M-NOFAM', [SPECS, ['', 'ficha-empty']]],
    ['M-GHOSTFAM', [SPECS, ['', 'ficha-empty']]],
  ];
  for (const [ref, want] of cases) {
    await chooseModel(page, ref);
    assert.equal(await page.$eval('#ficha-content > :first-child', (e) => e.className), 'ficha-hero', ref);
    assert.deepEqual(await sections(page), want, ref);
  }
  await chooseModel(page, '');
  await page.click('.lang-btn[data-lang="en"]');
  // A hidden part catches up once the page is idle after the switch.
  await page.waitForFunction(() => document.getElementById('ficha-content').innerHTML === '');
  assert.deepEqual(page.pageErrors, []);
});

test('hero and specification grid in each language', async () => {
  const cases = [
    [
      'es',
      'Referencia · M-RACK',
      'Nombre M-RACK',
      ['Online Doble', 'Formato rack / torre', 'Manual: MAN-A (2020)'],
      [
        ['Potencia VA', '10.000'],
        ['Potencia W', '9000'],
        ['Factor de pot.', '0.90'],
        ['Nº baterías', '2'],
        ['Capacidad', '12V · 9Ah'],
        ['Ref. batería', 'BR-M-RACK'],
      ],
    ],
    [
      'en',
      'Reference · M-RACK',
      'Name M-RACK',
      ['Online Double', 'Format rack / tower', 'Manual: MAN-A (2020)'],
      [
        ['Power VA', '10,000'],
        ['Power W', '9,000'],
        ['Power factor', '0.90'],
        ['Battery count', '2'],
        ['Capacity', '12V · 9Ah'],
        ['Battery ref.', 'BR-M-RACK'],
      ],
    ],
    [
      'pt',
      'Referência · M-RACK',
      'Nome M-RACK',
      ['Online Dupla', 'Formato rack / torre', 'Manual: MAN-A (2020)'],
      [
        ['Potência VA', '10\u00a0000'],
        ['Potência W', '9000'],
        ['Fator de pot.', '0.90'],
        ['Nº baterias', '2'],
        ['Capacidade', '12V · 9Ah'],
        ['Ref. bateria', 'BR-M-RACK'],
      ],
    ],
  ];
  for (const [lang, ref, name, tags, specs] of cases) {
    const page = await openSheet(sites.fx, lang, 'M-RACK');
    const hero = await page.$eval('.ficha-hero', (h) => ({
      ref: h.querySelector('.ficha-hero-ref').textContent,
      name: h.querySelector('h3.ficha-hero-name').textContent,
      tags: [...h.querySelectorAll('.ficha-hero-tags > span')].map((s) => s.textContent),
      brand: h.querySelector('.ficha-hero-tags > span').className,
    }));
    assert.deepEqual(hero, { ref, name, tags, brand: 'ficha-tag brand' }, lang);
    assert.deepEqual(
      await page.$$eval('.spec-cell', (cs) => cs.map((c) => [c.querySelector('.k').textContent, c.querySelector('.v').textContent])),
      specs,
      lang,
    );
  }
});

test('power factor: two decimals, ties up, a point in every language', async () => {
  const cases = [
    ['M-LEDS', '0.50'], // 300 / 600
    ['M-ODD', '0.55'], // 360 / 650
    ['M-ONE', '0.86'], // 950 / 1100
    ['M-DC', '1.00'], // 25 / 25
    ['M-RG', '0.87'], // 173 / 200 = 0.865, a tie
    ['M-ICONS', '0.13'], // 1 / 8 = 0.125, a tie
  ];
  const page = await openSheet(sites.fx, 'pt', 'M-RACK');
  for (const [ref, pf] of cases) {
    await chooseModel(page, ref);
    assert.equal(await page.$eval('.spec-cell:nth-child(3) .v', (e) => e.textContent), pf, ref);
  }
  await chooseModel(page, 'M-DC');
  assert.deepEqual(await page.$$eval('.spec-cell .v.small', (vs) => vs.map((v) => v.textContent)), ['12V · 2.6Ah', 'Li-ion 3.7V/2600mAh']);
  assert.equal(await page.$eval('.ficha-tag.brand', (e) => e.textContent), 'T-GHOST');
});

test('a model without family gets the notice with its reference and no print button', async () => {
  const cases = [
    [
      'es',
      'Tablas de diagnóstico no disponibles para este modelo',
      'Aún no tenemos cargada la tabla oficial de códigos de error y alertas para M-NOFAM. Para cualquier incidencia, contacte con el servicio técnico de Orvane indicando la referencia del equipo.',
    ],
    [
      'en',
      'Diagnostic tables not available for this model',
      'We have not loaded the official error-code and alert table for M-NOFAM yet. For any incident, please contact Orvane technical support quoting the equipment reference.',
    ],
    [
      'pt',
      'Tabelas de diagnóstico não disponíveis para este modelo',
      'Ainda não temos carregada a tabela oficial de códigos de erro e alertas para M-NOFAM. Para qualquer incidência, contacte a assistência técnica da Orvane indicando a referência do equipamento.',
    ],
  ];
  for (const [lang, h3, p] of cases) {
    const page = await openSheet(sites.fx, lang, 'M-NOFAM');
    assert.deepEqual(
      await page.$eval('.ficha-empty', (e) => [e.querySelector('h3').textContent, e.querySelector('p').textContent]),
      [h3, p],
      lang,
    );
    assert.equal(await page.$$eval('#ficha-content button', (b) => b.length), 0, lang);
    assert.equal(await page.$$eval('.ficha-hero-tags > span', (s) => s.length), 2, lang);
  }
});

test('panel tabs switch the picture and the zones map; a rebuild returns to the picture', async () => {
  const page = await openSheet(sites.fx, 'es', 'M-RACK');
  const view = () =>
    page.evaluate(() => {
      const vis = (sel) => {
        const e = document.querySelector(sel);
        return !!(e && e.getClientRects().length);
      };
      return {
        id: document.querySelector('.panel-tabs').id,
        active: document.querySelector('.panel-tab.active').getAttribute('data-panel-tab'),
        photo: vis('[data-panel-pane="interactive"] img'),
        zones: vis('[data-panel-pane="zones"] img'),
      };
    });
  assert.deepEqual(await view(), { id: 'panel-tabs-FamiliaAlfaX', active: 'interactive', photo: true, zones: false });
  const photo = await page.$eval('[data-panel-pane="interactive"] .panel-photo', (p) => ({
    badge: p.querySelector('.panel-photo-badge').textContent,
    alt: p.querySelector('img').alt,
    lazy: p.querySelector('img').getAttribute('loading'),
    caption: p.querySelector('.panel-photo-caption').textContent,
  }));
  // An empty caption falls back to the string table.
  assert.deepEqual(photo, {
    badge: 'Recreación vectorial',
    alt: 'Panel frontal del SAI',
    lazy: 'lazy',
    caption: 'Panel frontal del SAI · recreación basada en el equipo real',
  });

  await page.click('.panel-tab[data-panel-tab="zones"]');
  assert.deepEqual(await view(), { id: 'panel-tabs-FamiliaAlfaX', active: 'zones', photo: false, zones: true });
  assert.equal(await page.$eval('.panel-photo--zones .panel-photo-caption', (e) => e.textContent), 'Zonas');

  await page.click('.lang-btn[data-lang="en"]');
  // The id comes from the Spanish name, so it does not change with the language.
  assert.deepEqual(await view(), { id: 'panel-tabs-FamiliaAlfaX', active: 'interactive', photo: true, zones: false });
  assert.equal(await page.$eval('.panel-photo--zones .panel-photo-caption', (e) => e.textContent), 'Zones');
});

test('code tables show each row as stored, the service flag alone and unknown levels as INFO', async () => {
  const page = await openSheet(sites.fx, 'es', 'M-RACK');
  const tables = await page.$$eval('#ficha-content table.code-table', (ts) =>
    ts.map((t) => ({
      head: [...t.querySelectorAll('thead th')].map((th) => [th.className, th.textContent]),
      rows: [...t.querySelectorAll('tbody tr')].map((tr) =>
        [...tr.cells].map((td) => {
          const inner = td.querySelector('span');
          return inner ? [inner.className, inner.getAttribute('data-ghost'), inner.textContent].filter((x) => x !== null) : td.textContent;
        }),
      ),
    })),
  );
  const [errors, alerts] = tables;
  assert.deepEqual(errors.head, [
    ['code-cell', 'Código'],
    ['', 'Avería'],
    ['crit-cell', 'Criticidad'],
    ['svc-cell', 'Servicio'],
  ]);
  assert.deepEqual(errors.rows, [
    [['lcd amber', '88', '01'], 'Fallo crítico sin servicio', ['pill crit', 'Crítico'], ['svc-no', '—']],
    [['lcd amber', '88', '2a'], 'Grave con servicio', ['pill grave', 'Grave'], ['svc-yes', '✓ Sí']],
    [['lcd amber', '88', '7F'], 'Nivel raro', ['pill info', 'Informativo'], ['svc-no', '—']],
  ]);
  assert.deepEqual(alerts.head, [
    ['code-cell', 'Código'],
    ['', 'Aviso'],
    ['', 'Alarma sonora'],
    ['crit-cell', 'Criticidad'],
  ]);
  assert.deepEqual(alerts.rows, [
    [['lcd blink', '88', 'BL'], 'Batería baja', 'Cada 4 s', ['pill warn', 'Advertencia']],
    [['lcd blink', '88', 'OL'], 'Sobrecarga', '—', ['pill grave', 'Grave']],
  ]);
});

test('the print button prints the page', async () => {
  const page = await openSheet(sites.fx, 'es', 'M-RACK');
  await page.evaluate(() => {
    window.__prints = 0;
    window.print = () => {
      window.__prints += 1;
    };
  });
  await page.click('#ficha-content button[data-ficha-print]');
  assert.equal(await page.evaluate(() => window.__prints), 1);
  assert.equal(await page.$eval('#ficha-content button[data-ficha-print]', (b) => b.textContent), '🖨 Imprimir ficha técnica');
});

test('printing a diagnosis shows the result without buttons, then the sheet, notes and guide', async () => {
  const page = await sites.fx.open({ lang: 'es' });
  await diagnose(page, 'M-RACK', 'error', '01');
  await page.emulateMedia({ media: 'print' });
  const hidden = ['.topbar', '.sidebar', '.foot', '.tabs', '#step-select', '#step-query', '#step-input', '#result-section .actions-row'];
  for (const sel of hidden) assert.equal(await isShown(page, sel), false, sel);
  // The page's heading stays for assistive technology, in a box that takes no room on paper.
  const hero = await page.$eval('.hero', (e) => e.getBoundingClientRect());
  assert.ok(hero.width <= 1 && hero.height <= 1, JSON.stringify(hero));
  const order = await page.evaluate(() =>
    ['#result-section .result', '#ficha-content', '#notas-content', '#guia-content'].map((sel) => {
      const r = document.querySelector(sel).getBoundingClientRect();
      return { sel, top: r.top, height: r.height };
    }),
  );
  for (const o of order) assert.ok(o.height > 0, o.sel);
  for (let i = 1; i < order.length; i++) assert.ok(order[i].top > order[i - 1].top, order[i].sel);
});

test('shipped sheets: front panel and sections by panel kind', async () => {
  const page = await openSheet(sites.shipped, 'es', 'OV-KBX-600');
  const SPECS = 'Especificaciones técnicas';
  const BEEP = 'Patrones de alarma acústica';
  const ALPHA = [
    SPECS,
    'Pantalla del SAI',
    BEEP,
    'Códigos de error (pantalla numérica)',
    'Alertas en pantalla LCD (código alfabético)',
    'Otras indicaciones en pantalla LCD',
    '',
  ];
  const ICONS = [SPECS, 'Pantalla LCD del SAI', BEEP, 'Indicadores del display LCD', ''];
  const LEDS = [SPECS, 'Panel frontal del SAI', BEEP, 'Indicadores LED del panel frontal', ''];
  const cases = [
    ['OV-VF-1K-LCD-V.10', 'panel-tabs', ALPHA],
    ['OV-TNS-1100-LCD-V.09', 'panel-tabs', ALPHA],
    ['OV-VF-1K-SH-V.09', 'panel-tabs', ALPHA],
    ['OV-VF-6K-LCD-V.10', 'panel-tabs', ALPHA],
    ['OV-VF3113-10K-V.10', 'panel-photo', ALPHA],
    ['OV-VF33-30K-V.10', 'panel-photo', ALPHA],
    ['OV-MRV-850LCD', 'panel-tabs', ICONS],
    ['OV-TNS-1000SH', 'panel-tabs', ICONS],
    ['OV-KBX-600', 'panel-mock', LEDS],
    ['OV-MRV-650', 'panel-mock', LEDS],
    ['OV-MRV-900RG', 'panel-mock', LEDS],
    ['OV-VF-DC', 'panel-mock', LEDS.filter((x) => x !== BEEP)],
  ];
  for (const [ref, panel, titles] of cases) {
    await chooseModel(page, ref);
    const secs = await sections(page);
    assert.equal(secs[1][1], panel, ref);
    assert.deepEqual(
      secs.map(([title]) => title),
      titles,
      ref,
    );
  }
});
