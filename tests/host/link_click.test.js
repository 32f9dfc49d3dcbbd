// The link-click script that the opener injects, in Chromium with the bridge stubbed: which
// clicks go to the system's handler and which are left to the web view.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

const SCRIPT = fs.readFileSync(path.join(__dirname, '..', '..', 'host', 'src', 'scripts', 'link_click.js'), 'utf8');

const DOCUMENT = `<!doctype html><base href="https://base.example/dir/">
  <a id="blank-https" href="https://www.orvane.example/" target="_blank">site</a>
  <a id="blank-http" href="http://plain.example/x?y=1#z" target="_blank">plain</a>
  <a id="blank-mail" href="mailto:help@orvane.example" target="_blank">mail</a>
  <a id="blank-tel" href="tel:+34900000000" target="_blank">tel</a>
  <a id="blank-relative" href="page.html" target="_blank">relative</a>
  <a id="blank-js" href="javascript:void(0)" target="_blank">js</a>
  <a id="blank-file" href="file:///etc/hosts" target="_blank">file</a>
  <a id="blank-ftp" href="ftp://files.example/" target="_blank">ftp</a>
  <a id="blank-nohref" target="_blank">no href</a>
  <a id="self" href="https://www.orvane.example/self">self</a>
  <a id="parent-target" href="https://www.orvane.example/p" target="_parent">parent</a>
  <a id="nested" href="https://www.orvane.example/nested" target="_blank"><span><b id="inner">deep</b></span></a>
  <a id="prevented" href="https://www.orvane.example/prevented" target="_blank">prevented</a>
  <div id="plain">not a link</div>`;

let browser;
let page;

before(async () => {
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
  page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.route('**/*', (route) => route.fulfill({ status: 204, body: '' }));
  await page.setContent(DOCUMENT);
  await page.evaluate(() => {
    window.opened = [];
    window.openerFails = false;
    window.saiHost = {
      opener: {
        openUrl(url) {
          window.opened.push(url);
          return window.openerFails ? Promise.reject(new Error('refused')) : Promise.resolve();
        },
      },
    };
    document.getElementById('prevented').addEventListener('click', (event) => event.preventDefault());
  });
  await page.addScriptTag({ content: SCRIPT });
  // Registered after the script, so it sees what the script decided; then it stops the
  // navigation itself so the page stays for the next case.
  await page.evaluate(() =>
    window.addEventListener('click', (event) => {
      window.leftToView = !event.defaultPrevented;
      event.preventDefault();
    }),
  );
});

after(() => browser && browser.close());

async function click(id, init = {}) {
  return page.evaluate(
    ({ id, init }) => {
      window.opened = [];
      window.leftToView = undefined;
      document.getElementById(id).dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, composed: true, ...init }));
      return { opened: window.opened, prevented: window.leftToView === false };
    },
    { id, init },
  );
}

test('links asking for a new window go to the opener, everything else stays with the web view', async () => {
  const cases = [
    ['blank-https', {}, 'https://www.orvane.example/'],
    ['blank-http', {}, 'http://plain.example/x?y=1#z'],
    ['blank-mail', {}, 'mailto:help@orvane.example'],
    ['blank-tel', {}, 'tel:+34900000000'],
    ['blank-relative', {}, 'https://base.example/dir/page.html'],
    ['nested', {}, 'https://www.orvane.example/nested'],
    ['inner', {}, 'https://www.orvane.example/nested'],
    ['self', { ctrlKey: true }, 'https://www.orvane.example/self'],
    ['self', { shiftKey: true }, 'https://www.orvane.example/self'],
    ['parent-target', { ctrlKey: true }, 'https://www.orvane.example/p'],
    ['self', {}, null],
    ['parent-target', {}, null],
    ['blank-https', { metaKey: true }, null],
    ['blank-https', { altKey: true }, null],
    ['blank-https', { altKey: true, ctrlKey: true }, null],
    ['blank-https', { button: 1 }, null],
    ['blank-https', { button: 2 }, null],
    ['blank-js', {}, null],
    ['blank-file', {}, null],
    ['blank-ftp', {}, null],
    ['blank-nohref', {}, null],
    ['prevented', {}, null],
    ['plain', { ctrlKey: true }, null],
  ];
  for (const [id, init, url] of cases) {
    const label = `${id} ${JSON.stringify(init)}`;
    const result = await click(id, init);
    if (url) {
      assert.deepEqual(result, { opened: [url], prevented: true }, label);
    } else {
      assert.deepEqual(result.opened, [], label);
      if (id !== 'prevented') assert.equal(result.prevented, false, `${label}: default action kept`);
    }
  }
});

test('a refused opener call is silent', async () => {
  await page.evaluate(() => {
    window.openerFails = true;
  });
  const result = await click('blank-https');
  // Rejections left unhandled are reported in the order they happened: once one made after the
  // click is reported (and kept out of the page's errors), the refusal's would have been.
  await page.evaluate(
    () =>
      new Promise((resolve) => {
        const marker = new Error('marker');
        window.addEventListener('unhandledrejection', function seen(event) {
          if (event.reason !== marker) return;
          event.preventDefault();
          window.removeEventListener('unhandledrejection', seen);
          resolve();
        });
        Promise.reject(marker);
      }),
  );
  assert.deepEqual(result, { opened: ['https://www.orvane.example/'], prevented: true });
  assert.deepEqual(page.errors, []);
});
