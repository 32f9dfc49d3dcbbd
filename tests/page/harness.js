// Browser harness for the page suites.
//
// Serves the built document (build/page/index.html and build/page/fonts/) over http on 127.0.0.1,
// so that /index.html and /fonts/... resolve as under the application's private origin, and drives
// Debian's Chromium headless through playwright-core. Every page gets a fresh browser context, so
// local storage starts empty unless `storage` says otherwise.
//
//   const { createHarness } = require('./harness');
//   let h;
//   before(async () => { h = await createHarness({ data: require('./fixtures/small-kb.json') }); });
//   after(() => h.close());
//   test('...', async () => {
//     const page = await h.open({ lang: 'en', width: 1280 });   // lang: stored orvane-sai-lang
//     await page.selectOption('#model-select', 'OV-X');
//     assert.deepEqual(page.pageErrors, []);                    // uncaught page errors
//     assert.deepEqual(page.outsideRequests, []);               // requests that left the origin
//   });
//
// Options of createHarness / startServer:
//   data      fixture knowledge base: an object, or a path to a JSON file; it replaces the content of
//             <script id="data" type="application/json">. Default: the document's own knowledge base.
//   source    'build' (build/page/index.html) or 'src' (assembled here from src/, for working on the
//             page without running the build). Default: $PAGE_SOURCE, else 'build' when it exists.
// Options of open(): lang (stored language), storage (raw value for the key, null = nothing stored),
//   width / height (viewport, default 1280 x 900), path (default /index.html).

const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
const BUILD_PAGE = path.join(ROOT, 'build', 'page');
const LANG_KEY = 'orvane-sai-lang';

const CHROMIUM_ARGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.woff2': 'font/woff2', '.css': 'text/css',
  '.js': 'text/javascript', '.png': 'image/png', '.ico': 'image/x-icon', '.webp': 'image/webp',
};

// Places of the font files when the document is assembled from src/ instead of being built.
const FONT_DIRS = [
  path.join(BUILD_PAGE, 'fonts'),
  path.join(ROOT, 'node_modules', '@fontsource', 'archivo', 'files'),
  path.join(ROOT, 'node_modules', '@fontsource', 'manrope', 'files'),
  path.join(ROOT, 'node_modules', '@fontsource', 'jetbrains-mono', 'files'),
  path.join(ROOT, 'node_modules', 'dseg', 'fonts', 'DSEG14-Classic'),
];

// 1 x 1 transparent PNG, standing in for missing artwork while assembling from src/.
const BLANK_PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGBgAAAABQABpfZFQAAAAABJRU5ErkJggg==', 'base64');

function readIf(file) {
  return fs.existsSync(file) ? fs.readFileSync(file) : null;
}

// Mirrors the page build: skeleton markers replaced by artwork, styles, knowledge base and scripts.
function assembleFromSrc() {
  const src = path.join(ROOT, 'src');
  const manifest = fs.readFileSync(path.join(src, 'page.manifest'), 'utf8').split('\n')
    .map((l) => l.trim()).filter((l) => l && !l.startsWith('#')).map((l) => l.split(/\s+/));
  const pick = (kind) => manifest.filter(([k]) => k === kind).map(([, p]) => path.join(src, p));
  const uri = (file, type) => `data:${type};base64,` + (readIf(file) || BLANK_PNG).toString('base64');
  const kbFile = pick('data')[0];
  let kb = fs.existsSync(kbFile) ? fs.readFileSync(kbFile, 'utf8') : '{}';
  kb = kb.replace(/"images\/([A-Za-z0-9_.-]+\.webp)"/g, (whole, name) => {
    const img = readIf(path.join(src, 'data', 'images', name));
    return img ? `"data:image/webp;base64,${img.toString('base64')}"` : whole;
  });
  const styles = pick('style').map((f) => fs.readFileSync(f, 'utf8')).join('\n');
  const scripts = 'const I18N = ' + fs.readFileSync(pick('strings')[0], 'utf8') + ';\n' +
    pick('script').map((f) => fs.readFileSync(f, 'utf8') + '\n').join('');
  const parts = {
    '{{favicon}}': uri(pick('favicon')[0], 'image/x-icon'),
    '{{logo}}': uri(pick('logo')[0], 'image/png'),
    '/*{{styles}}*/': styles,
    '/*{{data}}*/': kb,
    '/*{{script}}*/': scripts,
  };
  let html = fs.readFileSync(pick('skeleton')[0], 'utf8');
  for (const [marker, text] of Object.entries(parts)) html = html.split(marker).join(text);
  return html;
}

function loadDocument(source) {
  const chosen = source || process.env.PAGE_SOURCE ||
    (fs.existsSync(path.join(BUILD_PAGE, 'index.html')) ? 'build' : 'src');
  if (chosen === 'src') return assembleFromSrc();
  return fs.readFileSync(path.join(BUILD_PAGE, 'index.html'), 'utf8');
}

// JSON text safe inside a script element: "<" written as \u003c keeps any "</script" out.
function dataText(data) {
  const obj = typeof data === 'string' ? JSON.parse(fs.readFileSync(data, 'utf8')) : data;
  return JSON.stringify(obj, null, 2).replace(/</g, '\\u003c');
}

function replaceData(html, data) {
  const open = html.indexOf('<script id="data" type="application/json">');
  if (open < 0) throw new Error('document has no data element');
  const start = html.indexOf('>', open) + 1;
  const end = html.indexOf('</script>', start);
  return html.slice(0, start) + '\n' + dataText(data) + '\n' + html.slice(end);
}

async function startServer({ data, source } = {}) {
  let html = loadDocument(source);
  if (data !== undefined) html = replaceData(html, data);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let body = null;
    if (url.pathname === '/' || url.pathname === '/index.html') body = Buffer.from(html);
    else if (url.pathname.startsWith('/fonts/')) {
      const name = path.basename(url.pathname);
      for (const dir of FONT_DIRS) if (!body) body = readIf(path.join(dir, name));
    }
    if (!body) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(url.pathname) || '.html'] || 'application/octet-stream' });
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return { origin, html, close: () => new Promise((resolve) => server.close(resolve)) };
}

function launchBrowser() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
}

// A fresh context and page. Requests outside the origin are refused and recorded in
// page.outsideRequests; uncaught script errors are collected in page.pageErrors.
async function openPage(browser, origin, { lang, storage, width = 1280, height = 900, path: p = '/index.html' } = {}) {
  const value = storage !== undefined ? storage : lang;
  const storageState = value === undefined || value === null ? undefined
    : { cookies: [], origins: [{ origin, localStorage: [{ name: LANG_KEY, value }] }] };
  const context = await browser.newContext({ viewport: { width, height }, storageState });
  // Generous limits: the suites share a small, busy machine with the builds.
  context.setDefaultTimeout(60000);
  context.setDefaultNavigationTimeout(120000);
  const page = await context.newPage();
  page.pageErrors = [];
  page.outsideRequests = [];
  page.on('pageerror', (e) => page.pageErrors.push(String(e)));
  await context.route('**/*', (route) => {
    const u = route.request().url();
    if (u.startsWith(origin + '/') || u.startsWith('data:')) return route.continue();
    page.outsideRequests.push(u);
    return route.abort();
  });
  // The page logic runs while the document is parsed, so the page is usable from DOMContentLoaded;
  // callers that need the fonts (screenshots) wait for document.fonts.ready themselves.
  await page.goto(origin + p, { waitUntil: 'domcontentloaded' });
  return page;
}

// Server + browser in one; open() gives a fresh page, close() ends everything it started.
async function createHarness(opts = {}) {
  const server = await startServer(opts);
  const browser = await launchBrowser();
  const pages = [];
  return {
    origin: server.origin,
    html: server.html,
    browser,
    async open(o) { const page = await openPage(browser, server.origin, o); pages.push(page); return page; },
    async close() {
      for (const page of pages) await page.context().close().catch(() => {});
      await browser.close();
      await server.close();
    },
  };
}

// For a test file that compares a fixture base with the shipped one: both harnesses live for the
// whole file and are reached as sites.fx and sites.shipped once its tests run.
function useFixtureAndShipped(fixture) {
  const { before, after } = require('node:test');
  const sites = {};
  before(async () => {
    sites.fx = await createHarness({ data: fixture });
    sites.shipped = await createHarness();
  });
  after(async () => {
    await sites.fx.close();
    await sites.shipped.close();
  });
  return sites;
}

module.exports = { createHarness, useFixtureAndShipped, startServer, launchBrowser, openPage, LANG_KEY, ROOT };
