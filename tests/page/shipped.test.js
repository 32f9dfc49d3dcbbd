// The diagnosis over the shipped knowledge base: query types per family and the result cases
// that depend on its real rows. SHIPPED_KB may name another copy of the base (a merged draft).
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { createHarness } = require('./harness');
const { RADIO, chooseModel, chooseQuery, diagnose, optionValues } = require('./drive');

function enabledTypes(page) {
  return page.evaluate(
    (radios) =>
      Object.entries(radios)
        .filter(([, id]) => !document.getElementById(id).disabled)
        .map(([t]) => t),
    RADIO,
  );
}

describe('diagnosis with the shipped knowledge base', () => {
  let h;
  before(async () => {
    h = await createHarness(process.env.SHIPPED_KB ? { data: process.env.SHIPPED_KB } : {});
  });
  after(() => h.close());

  test('each family offers the query types of its tables', async () => {
    const page = await h.open();
    const EABS = ['error', 'alert', 'beep', 'symptom'];
    const cases = [
      ['OV-VF-1K-LCD-V.10', EABS],
      ['OV-TNS-1100-LCD-V.09', EABS],
      ['OV-VF-1K-SH-V.09', EABS],
      ['OV-VF-6K-LCD-V.10', EABS],
      ['OV-VF3113-10K-V.10', EABS],
      ['OV-VF33-30K-V.10', EABS],
      ['OV-KBX-600', ['led', 'beep', 'symptom']],
      ['OV-MRV-650', ['led', 'beep', 'symptom']],
      ['OV-MRV-900RG', ['led', 'beep', 'symptom']],
      ['OV-MRV-850LCD', ['beep', 'symptom']],
      ['OV-TNS-1000SH', ['beep', 'symptom']],
      ['OV-VF-DC', ['led', 'symptom']],
    ];
    for (const [ref, types] of cases) {
      await chooseModel(page, ref);
      assert.deepEqual(await enabledTypes(page), types, ref);
    }
    await chooseModel(page, 'OV-VF3113-10K-V.10');
    await chooseQuery(page, 'error');
    assert.equal((await optionValues(page, '#value-select')).length, 50, '49 codes after the placeholder');
  });

  test('a critical code without the service flag still asks for service', async () => {
    const page = await h.open();
    await diagnose(page, 'OV-VF3113-10K-V.10', 'error', '14');
    const v = await page.$eval('#result-section', (s) => ({
      crit: !!s.querySelector('.alert-box.crit'),
      svc: s.querySelectorAll('.res-meta-item .v')[2].textContent,
      banner: !!s.querySelector('.service-banner'),
    }));
    assert.deepEqual(v, { crit: true, svc: 'Requerido', banner: true });
  });

  test("the battery-connection figure follows the row or the model's own notes", async () => {
    const page = await h.open();
    const cases = [
      ['OV-TNS-1100-LCD-V.09', true],
      ['OV-TNS-3000-LCD-V.09', true],
      ['OV-VF-1K-RACK-V.10', true],
      ['OV-VF-3K-RACK-V.10', true],
      ['OV-VF-1K-LCD-V.10', false],
      ['OV-VF-1K-SH-V.09', false],
    ];
    for (const [ref, figure] of cases) {
      await diagnose(page, ref, 'alert', 'NC');
      assert.equal(await page.locator('#result-section figure.nota-media img').count(), figure ? 1 : 0, ref);
    }
  });

  test('LED results draw the panel of the family', async () => {
    const page = await h.open();
    // Each label carries its LED's state in words, for screen readers.
    const cases = [
      ['OV-MRV-650', ['Normal: encendido fijo']],
      ['OV-MRV-900RG', ['Normal: encendido fijo', 'Batería: apagado', 'Fallo: apagado']],
    ];
    for (const [ref, labels] of cases) {
      await chooseModel(page, ref);
      await chooseQuery(page, 'led');
      const first = (await optionValues(page, '#value-select'))[1];
      await page.selectOption('#value-select', first);
      await page.click('#btn-diag');
      assert.deepEqual(await page.$$eval('#result-section .led-labeled', (ls) => ls.map((l) => l.textContent)), labels, ref);
    }
  });
});
