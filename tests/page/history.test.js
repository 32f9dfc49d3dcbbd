// Back and Forward between diagnoses: each opened diagnosis is an entry of the page's own history
// (the document is never left), restored through the same steps as one opened by hand, with the
// focus on its heading and announced; a model changed by an arrow key on the closed list, which
// closes the diagnosis at once, is undone by Back.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { createHarness } = require('./harness');
const { diagnose, scrollSettled } = require('./drive');

let h;
before(async () => {
  h = await createHarness();
});
after(() => h.close());

const D1 = ['OV-VF3113-10K-V.10', 'error', '14', 'Cortocircuito en la salida'];
const D2 = ['OV-VF3113-10K-V.10', 'alert', '01', 'Batería no conectada'];
const D3 = ['OV-MRV-900RG', 'led', 'led-lowbat', 'LED amarillo parpadeando rápido (batería baja)'];

// Steps 1 to 3 and the result as on screen, the focus, what was said, and whether this is still
// the document the test opened.
function shown(page) {
  return page.evaluate(() => {
    const checked = document.querySelector('input[name="qtype"]:checked');
    const title = document.getElementById('result-title');
    return {
      ref: document.getElementById('model-select').value,
      type: checked ? checked.value : '',
      key: document.getElementById('value-select').value,
      title: title ? title.textContent : null,
      focus: document.activeElement.id,
      said: document.getElementById('announcer').textContent,
      same: window.__opened === true,
    };
  });
}

async function opened(page) {
  await page.evaluate(() => {
    window.__opened = true;
  });
}

// A step of the history is asynchronous: wait for the result it brings (or for none).
async function stepTo(page, step, title) {
  await step();
  // A diagnosis is there once its heading is, and said once the live region has been filled again.
  await page.waitForFunction((t) => {
    const el = document.getElementById('result-title');
    if (t === null) return !el;
    return !!el && el.textContent === t && document.getElementById('announcer').textContent.includes(t);
  }, title);
  await scrollSettled(page);
  return shown(page);
}

// The announcement names the diagnosis as when it was opened; its severity word is the result's.
function assertRestored(actual, entry, what) {
  const [ref, type, key, title] = entry;
  assert.deepEqual(
    { ref: actual.ref, type: actual.type, key: actual.key, title: actual.title, focus: actual.focus, same: actual.same },
    { ref, type, key, title, focus: 'result-article', same: true },
    what,
  );
  assert.match(actual.said, new RegExp(`^Diagnóstico: ${title.replace(/[()]/g, '\\$&')}\\. Criticidad: `), what);
}

test('Back and Forward step between the diagnoses opened, in the same document', async () => {
  const page = await h.open({ lang: 'es' });
  await opened(page);
  for (const [ref, type, key] of [D1, D2, D3]) await diagnose(page, ref, type, key);
  assertRestored(await stepTo(page, async () => {}, D3[3]), D3, 'the last one opened');

  const back = () => page.evaluate(() => history.back());
  const forward = () => page.evaluate(() => history.forward());
  assertRestored(await stepTo(page, back, D2[3]), D2, 'history.back()');
  assertRestored(await stepTo(page, () => page.goBack(), D1[3]), D1, "the browser's Back");
  assertRestored(await stepTo(page, forward, D2[3]), D2, 'history.forward()');
  assertRestored(await stepTo(page, () => page.goForward(), D3[3]), D3, "the browser's Forward");
  assert.deepEqual(page.pageErrors, []);
});

test('an arrow key on the closed model list changes the model at once, and Back brings the diagnosis back', async () => {
  const page = await h.open({ lang: 'es' });
  await opened(page);
  await diagnose(page, ...D1.slice(0, 3));
  await page.focus('#model-select');
  await page.keyboard.press('ArrowDown');
  const moved = await shown(page);
  assert.notEqual(moved.ref, D1[0]);
  assert.equal(moved.title, null);
  // A run of changes is one step back, not one per press.
  await page.keyboard.press('ArrowDown');
  const further = await shown(page);
  assert.notEqual(further.ref, moved.ref);

  assertRestored(await stepTo(page, () => page.evaluate(() => history.back()), D1[3]), D1, 'Back after the arrow keys');
  const again = await stepTo(page, () => page.evaluate(() => history.forward()), null);
  assert.deepEqual([again.ref, again.type, again.title, again.focus, again.same], [further.ref, '', null, 'model-select', true]);
  assert.deepEqual(page.pageErrors, []);
});

test('a pattern opened from the LED picker comes back with the LEDs as they were set', async () => {
  const page = await h.open({ lang: 'en' });
  await opened(page);
  await page.selectOption('#model-select', 'OV-MRV-900RG');
  await page.click('label[for="qt-led"]');
  await page.focus('#led-picker .led-pick');
  // Green steady and amber blinking every second: no exact match; the battery-mode pattern is nearest.
  for (const key of ['ArrowUp', 'ArrowUp', 'Tab', 'Enter', 'Enter']) await page.keyboard.press(key);
  await page.click('#led-picker-near [data-led-near="led-bat"]');
  await scrollSettled(page);
  const differs = () => page.$eval('#result-section .res-led-differs', (p) => p.textContent);
  assert.equal(await differs(), 'Differs from the LEDs you set: green: off instead of steady on.');
  await diagnose(page, ...D1.slice(0, 3));

  await page.evaluate(() => history.back());
  await page.waitForSelector('#result-section .res-led-differs');
  assert.equal(await differs(), 'Differs from the LEDs you set: green: off instead of steady on.');
  assert.deepEqual(await page.$$eval('#led-picker .led-pick-state', (s) => s.map((e) => e.textContent)), [
    'Steady on',
    'Blinking every second',
    'Not set',
  ]);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'result-article');
  assert.equal(await page.evaluate(() => window.__opened), true);
  assert.deepEqual(page.pageErrors, []);
});
