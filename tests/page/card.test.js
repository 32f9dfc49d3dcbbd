// Model card in the side column: prompt, photograph rule, figures per language, redraw on switch.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { useFixtureAndShipped } = require('./harness');
const { chooseModel } = require('./drive');
const { PAGE_DATA } = require('../page-data');

const FIXTURE = path.join(__dirname, 'fixtures', 'sheet-kb.json');

const sites = useFixtureAndShipped(FIXTURE);

function cardRows(page) {
  return page.$$eval('#model-info .spec-row', (rows) =>
    rows.map((r) => [r.querySelector('.spec-label').textContent, r.querySelector('.spec-val').textContent]),
  );
}

// Which stored photograph the card shows: 'rack', 'unit' or null.
function cardPhoto(page) {
  return page.evaluate(`(() => {
    const img = document.querySelector('#model-info .model-card-image img');
    if (!img) return null;
    const data = ${PAGE_DATA};
    const ref = document.getElementById('model-select').value;
    const fam = data.familias_fallos[data.modelos.find((m) => m.ref === ref).familia_fallos];
    if (img.getAttribute('src') === fam.sai_imagen_rack) return 'rack';
    if (img.getAttribute('src') === fam.sai_imagen) return 'unit';
    return 'other';
  })()`);
}

test('the prompt shows without a model and comes back with the list placeholder', async () => {
  const page = await sites.fx.open({ lang: 'en' });
  const prompt = () =>
    page.$eval('#model-info', (e) => {
      const p = e.querySelector('.model-placeholder p');
      return p && { text: p.textContent, icon: !!e.querySelector('.model-placeholder svg rect') };
    });
  assert.deepEqual(await prompt(), { text: 'Select a model to view its technical specifications.', icon: true });
  await chooseModel(page, 'M-RACK');
  assert.equal(await prompt(), null);
  await chooseModel(page, '');
  assert.deepEqual(await prompt(), { text: 'Select a model to view its technical specifications.', icon: true });
  assert.deepEqual(page.pageErrors, []);
});

test('the photograph follows the model format and what the family holds', async () => {
  const page = await sites.fx.open({ lang: 'es' });
  const cases = [
    ['M-RACK', 'rack'], // RACK-TORRE with a rack photo
    ['M-TOWER', 'unit'], // tower takes the unit photo
    ['M-NOKIND', null], // tower of a family with only a rack photo
    ['M-NOFAM', null], // no family
    ['M-GHOSTFAM', null], // names a family that does not exist
  ];
  for (const [ref, want] of cases) {
    await chooseModel(page, ref);
    assert.equal(await cardPhoto(page), want, ref);
    if (want) {
      assert.equal(await page.$eval('.model-card-image-caption', (e) => e.textContent), 'Vista del equipo', ref);
      assert.equal(await page.$eval('.model-card-image img', (e) => e.alt), 'Nombre ' + ref, ref);
    }
  }
});

test('the shipped models pick their photograph by format', async () => {
  const page = await sites.shipped.open({ lang: 'es' });
  const cases = [
    ['OV-VF-6K-LCD-V.10', null],
    ['OV-VF-10K-LCD-V.10', null],
    ['OV-VF-6K-RACK-V.10', 'rack'],
    ['OV-VF-1K-RACK-V.10', 'rack'],
    ['OV-VF-1K-LCD-V.10', 'unit'],
    ['OV-TNS-1100-LCD-V.09', 'unit'],
  ];
  for (const [ref, want] of cases) {
    await chooseModel(page, ref);
    assert.equal(await cardPhoto(page), want, ref);
  }
  await chooseModel(page, 'OV-VF33-30K-V.10');
  assert.equal((await cardRows(page))[0][1], '30.000 VA');
});

test('figures and fixed texts follow the language', async () => {
  const NBSP = '\u00a0';
  const cases = [
    {
      lang: 'es',
      rack: [
        ['Potencia aparente', '10.000 VA'],
        ['Potencia activa', '9000 W'],
        ['Nº de baterías', '2'],
        ['Capacidad (cada una)', '12 V · 9 Ah'],
        ['Ref. batería', 'BR-M-RACK'],
        ['Datos de fallos', '● Disponibles'],
      ],
      big: ['6000 VA', '30.000 VA'],
      head: ['REF · M-RACK', 'Nombre M-RACK', 'Online Doble · rack / torre'],
      missing: ['Datos de fallos', '○ Pendientes'],
    },
    {
      lang: 'en',
      rack: [
        ['Apparent power', '10,000 VA'],
        ['Active power', '9,000 W'],
        ['Number of batteries', '2'],
        ['Capacity (each)', '12 V · 9 Ah'],
        ['Battery ref.', 'BR-M-RACK'],
        ['Fault data', '● Available'],
      ],
      big: ['6,000 VA', '30,000 VA'],
      head: ['REF · M-RACK', 'Name M-RACK', 'Online Double · rack / tower'],
      missing: ['Fault data', '○ Pending'],
    },
    {
      lang: 'pt',
      rack: [
        ['Potência aparente', `10${NBSP}000 VA`],
        ['Potência ativa', '9000 W'],
        ['Nº de baterias', '2'],
        ['Capacidade (cada uma)', '12 V · 9 Ah'],
        ['Ref. bateria', 'BR-M-RACK'],
        ['Dados de avarias', '● Disponíveis'],
      ],
      big: ['6000 VA', `30${NBSP}000 VA`],
      head: ['REF · M-RACK', 'Nome M-RACK', 'Online Dupla · rack / torre'],
      missing: ['Dados de avarias', '○ Pendentes'],
    },
  ];
  // Start in Spanish and switch, so the redraw on a language switch is what is checked.
  const page = await sites.fx.open({ lang: 'es' });
  for (const c of cases) {
    await chooseModel(page, 'M-RACK');
    await page.click(`.lang-btn[data-lang="${c.lang}"]`);
    assert.deepEqual(await cardRows(page), c.rack, c.lang);
    assert.deepEqual(await page.$$eval('.model-card-hero > *', (els) => els.map((e) => e.textContent)), c.head, c.lang);
    const okColour = await page.$eval('#model-info .spec-row:last-child .spec-val', (e) => getComputedStyle(e).color);
    const big = [];
    for (const ref of ['M-TOWER', 'M-OWNGUIDE']) {
      await chooseModel(page, ref);
      big.push((await cardRows(page))[0][1]);
    }
    assert.deepEqual(big, c.big, c.lang);
    await chooseModel(page, 'M-NOFAM');
    const rows = await cardRows(page);
    assert.deepEqual(rows[5], c.missing, c.lang);
    const warnColour = await page.$eval('#model-info .spec-row:last-child .spec-val', (e) => getComputedStyle(e).color);
    assert.deepEqual([okColour, warnColour], ['rgb(4, 120, 87)', 'rgb(166, 75, 8)'], c.lang);
  }
});

test('a decimal capacity keeps its point and a technology without record shows its id', async () => {
  const PLUG_IN = { es: 'enchufable', en: 'plug-in', pt: 'de tomada' };
  for (const lang of ['es', 'en', 'pt']) {
    const page = await sites.fx.open({ lang });
    await chooseModel(page, 'M-DC');
    const rows = await cardRows(page);
    assert.equal(rows[3][1], '12 V · 2.6 Ah', lang);
    assert.equal(rows[4][1], 'Li-ion 3.7V/2600mAh', lang);
    assert.equal(await page.$eval('.model-tech', (e) => e.textContent), 'T-GHOST · ' + PLUG_IN[lang], lang);
  }
});
