// User-level actions on the diagnosis workspace, shared by the page suites.
const RADIO = { error: 'qt-err', alert: 'qt-alert', led: 'qt-led', beep: 'qt-beep', symptom: 'qt-sym' };

// The page glides to what a choice opens, unless motion is reduced. A click while it glides can
// press on one element and release on another, which clicks neither: wait until every glide the
// page started has reached its end (the harness watches them; under reduced motion there are none).
function scrollSettled(page) {
  return page.waitForFunction(() => window.__glidesEnded());
}

async function chooseModel(page, ref) {
  await page.selectOption('#model-select', ref);
  await scrollSettled(page);
}

// The radios are invisible; the user clicks their labels.
async function chooseQuery(page, type) {
  await page.click(`label[for="${RADIO[type]}"]`);
  await scrollSettled(page);
}

async function chooseValue(page, key) {
  await page.selectOption('#value-select', key);
}

async function diagnose(page, ref, type, key) {
  await chooseModel(page, ref);
  await chooseQuery(page, type);
  await chooseValue(page, key);
  await page.click('#btn-diag');
  await scrollSettled(page);
}

function markers(page) {
  return page.$$eval('#snum-1, #snum-2, #snum-3', (els) => els.map((e) => e.className));
}

function optionValues(page, selector) {
  return page.$$eval(`${selector} option`, (os) => os.map((o) => o.value));
}

function isShown(page, selector) {
  return page.$eval(selector, (e) => !!(e.offsetWidth || e.offsetHeight || e.getClientRects().length));
}

module.exports = { RADIO, scrollSettled, chooseModel, chooseQuery, chooseValue, diagnose, markers, optionValues, isShown };
