// User-level actions on the diagnosis workspace, shared by the page suites.
const RADIO = { error: 'qt-err', alert: 'qt-alert', led: 'qt-led', beep: 'qt-beep', symptom: 'qt-sym' };

async function chooseModel(page, ref) {
  await page.selectOption('#model-select', ref);
}

// The radios are invisible; the user clicks their labels.
async function chooseQuery(page, type) {
  await page.click(`label[for="${RADIO[type]}"]`);
}

async function chooseValue(page, key) {
  await page.selectOption('#value-select', key);
}

async function diagnose(page, ref, type, key) {
  await chooseModel(page, ref);
  await chooseQuery(page, type);
  await chooseValue(page, key);
  await page.click('#btn-diag');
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

module.exports = { RADIO, chooseModel, chooseQuery, chooseValue, diagnose, markers, optionValues, isShown };
