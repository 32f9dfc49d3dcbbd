// Connected units in the real window: the application's own host reads a real NUT server (Debian's
// upsd with dummy-ups units) and the page shows what the units report, in the three languages. A
// unit's state is changed by rewriting its file, as a driver would see it change.
// Run under xvfb-run, after the build (scripts/test does both).
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { makeProfile, removeProfile, startHarness, pageUntil } = require('./engine');
const { startNutServer } = require('../nut/server');
const { PAGE_DATA } = require('../page-data');

const UNITS = {
  'sala-tri': [
    'Three-phase rack',
    { 'ups.mfr': 'Orvane', 'ups.model': 'OV-VF3113-20K-V.10', 'ups.status': 'OL OVER', 'ups.load': '128', 'input.voltage': '231.4' },
  ],
  oficina: ['Office', { 'ups.model': 'OV-MRV-850LCD', 'ups.status': 'OL CHRG', 'battery.charge': '97' }],
  almacen: ['Store room', { 'ups.model': 'Mystery 3000', 'ups.status': 'OL' }],
};

const card = (unit) => `document.querySelector('#nut-units > li[data-unit$="/${unit}"]')`;

describe('connected units in WebKitGTK with a real NUT server', () => {
  const profile = makeProfile();
  let host;
  let server;
  let address;
  before(async () => {
    server = startNutServer(UNITS);
    address = `127.0.0.1:${await server.port}`;
    host = startHarness(profile);
    await host.loaded();
  });
  after(async () => {
    if (host) await host.close();
    if (server) await server.stop();
    removeProfile(profile);
  });

  test('the overloaded three-phase unit shows its overload diagnosis in es, en and pt, and it opens by keyboard', async () => {
    await host.eval(`document.getElementById('section-tab-conectados').click();
      document.getElementById('nut-address').value = ${JSON.stringify(address)};
      document.getElementById('nut-add').requestSubmit();`);
    await pageUntil(host, `${card('sala-tri')} && ${card('sala-tri')}.querySelector('.nut-open')`, 'the overload diagnosis');
    const DATA = PAGE_DATA;
    for (const lang of ['es', 'en', 'pt']) {
      const seen = await host.eval(`document.querySelector('.lang-btn[data-lang="${lang}"]').click();
        const data = ${DATA};
        const model = data.modelos.find((m) => m.ref === 'OV-VF3113-20K-V.10');
        const row = data.familias_fallos[model.familia_fallos].codigos_alerta.find((r) => r.cod === '09');
        const title = row['titulo_${lang}'] || row.titulo;
        const li = ${card('sala-tri')};
        return { title, text: li.textContent, first: document.querySelector('#nut-units > li').dataset.unit,
                 name: li.querySelector('article').getAttribute('aria-labelledby') && document.getElementById(li.querySelector('article').getAttribute('aria-labelledby')).textContent };`);
      assert.ok(seen.text.includes('09 — ' + seen.title), `${lang}: ${seen.text}`);
      assert.ok(seen.text.includes({ es: '231,4 V', en: '231.4 V', pt: '231,4 V' }[lang]), seen.text);
      assert.ok(seen.text.includes({ es: 'sobrecarga', en: 'overload', pt: 'sobrecarga' }[lang]), seen.text);
      assert.equal(seen.first, `${address}/sala-tri`, 'the worst unit comes first');
      assert.equal(seen.name, `sala-tri@${address}`, 'the card is named by its unit');
    }
    const opened = await host.eval(`${card('sala-tri')}.querySelector('.nut-open').focus();
      document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
      document.activeElement.click();
      return [document.querySelector('[data-section-content="diagnostico"]').hidden, document.getElementById('model-select').value, document.getElementById('value-select').value];`);
    assert.deepEqual(opened, [false, 'OV-VF3113-20K-V.10', '09']);
    await pageUntil(host, `document.querySelector('#result-section .result-title')`, 'the diagnosis');
  });

  test('a change on the unit reaches its card; a model picked for an unrecognised unit is kept by the host', async () => {
    await host.eval(`document.getElementById('section-tab-conectados').click();`);
    await server.set('oficina', { 'ups.model': 'OV-MRV-850LCD', 'ups.status': 'OB DISCHRG LB', 'battery.charge': '9' });
    await pageUntil(host, `${card('oficina')}.textContent.includes('9 %')`, 'the new reading', 60000);
    assert.equal(await host.eval(`return document.querySelector('#nut-units > li').dataset.unit.endsWith('/oficina');`), true);

    await host.eval(
      `const li = ${card('almacen')}; li.querySelector('select').value = 'OV-MRV-850LCD'; li.querySelector('.nut-model-keep').click();`,
    );
    await pageUntil(host, `${card('almacen')}.querySelector('.nut-model-forget')`, 'the picked model in use', 60000);
    const kept = JSON.parse(fs.readFileSync(path.join(profile.data, 'com.orvane.saivelquor', 'connected-units.json'), 'utf8'));
    assert.equal(kept.models[`${address}/almacen`], 'OV-MRV-850LCD');
    assert.equal(kept.lang, 'pt', 'the window language is kept for the command line');
  });
});
