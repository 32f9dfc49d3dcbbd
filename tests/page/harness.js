// Browser harness for the page suites.
//
// Serves the built document (build/page/index.html and the files beside it) over http on 127.0.0.1,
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
//   data      fixture knowledge base: an object, or a path to a JSON file; the page is assembled from
//             src/ with it in place of the shipped one. Default: the shipped knowledge base.
//   source    'build' (build/page/) or 'src' (assembled from src/ by the built page_assembler, for
//             working on the page without running the whole build). Default: $PAGE_SOURCE, else
//             'build' when it exists. A fixture is always assembled from src/.
//   inspect   assemble from src/ with tests/page/inspect-entry.mjs as the script's entry, which
//             gives the test window.pageInternals (the page's state and a few of its functions).
// Options of open(): lang (stored language), storage (raw value for the key, null = nothing stored),
//   width / height (viewport, default 1280 x 900), path (default /index.html), motion (true: the
//   user has no motion preference, so the page glides and blinks; default: reduced motion, for the
//   tests that are not about motion, which then never wait for a glide to end), init (a function
//   or script run in every document before the page's own scripts).

const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { assemblePage } = require('../assemble-page');

const ROOT = path.resolve(__dirname, '..', '..');
const BUILD_PAGE = path.join(ROOT, 'build', 'page');
const LANG_KEY = 'orvane-sai-lang';

const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.woff2': 'font/woff2',
  '.css': 'text/css',
  '.js': 'text/javascript',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.webp': 'image/webp',
};

function readIf(file) {
  return fs.existsSync(file) && fs.statSync(file).isFile() ? fs.readFileSync(file) : null;
}

// The built page (build/page/) unless a fixture, `inspect` or PAGE_SOURCE=src asks for a fresh
// assembly.
function loadDocument(source, data, inspect) {
  const chosen = source || process.env.PAGE_SOURCE || (fs.existsSync(path.join(BUILD_PAGE, 'index.html')) ? 'build' : 'src');
  if (chosen === 'build' && data === undefined && !inspect) {
    return { html: fs.readFileSync(path.join(BUILD_PAGE, 'index.html'), 'utf8'), pageDir: BUILD_PAGE };
  }
  const page = assemblePage(data, { inspect });
  return { ...page, pageDir: page.dir };
}

// A file of the page's folder (the families, pictures and fonts beside the document), or null for
// any path that would leave it.
function pageFile(pageDir, pathname) {
  const file = path.resolve(pageDir, '.' + decodeURIComponent(pathname));
  return file.startsWith(pageDir + path.sep) ? readIf(file) : null;
}

async function startServer({ data, source, inspect } = {}) {
  const { html, pageDir, dir } = loadDocument(source, data, inspect);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const body = url.pathname === '/' || url.pathname === '/index.html' ? Buffer.from(html) : pageFile(pageDir, url.pathname);
    if (!body) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(url.pathname) || '.html'] || 'application/octet-stream' });
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const close = async () => {
    await new Promise((resolve) => server.close(resolve));
    if (dir) fs.rmSync(dir, { recursive: true, force: true });
  };
  return { origin, html, close };
}

function launchBrowser() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
}

// Runs in every document before the page's own scripts, so that a test can wait for the page's
// glides to end (window.__glidesEnded()) instead of for the window to stand still. A smooth
// scroll's end is where an instant one with the same arguments lands: that is found by scrolling
// instantly, reading every scroller on the way and putting them back, all within the same task,
// so that nothing is drawn in between and the page's own call then glides from where it was.
const GLIDE_WATCH = `(() => {
  const ends = new Map();
  const where = (s) => (s === window ? [window.scrollX, window.scrollY] : [s.scrollLeft, s.scrollTop]);
  const put = (s, [left, top]) => (s === window ? scrollTo : Element.prototype.scrollTo).call(s, { left, top, behavior: 'instant' });
  const chain = (el) => {
    const out = [window];
    for (let e = el; e; e = e.parentElement) out.push(e);
    return out;
  };
  const scrollTo = window.scrollTo;
  const watch = (original, scrollers) =>
    function (...args) {
      const o = args[0];
      if (!o || typeof o !== 'object' || o.behavior !== 'smooth') return original.apply(this, args);
      const list = scrollers(this);
      const from = list.map(where);
      original.call(this, { ...o, behavior: 'instant' });
      const to = list.map(where);
      list.forEach((s, i) => put(s, from[i]));
      list.forEach((s, i) => {
        if (to[i][0] !== from[i][0] || to[i][1] !== from[i][1]) ends.set(s, to[i]);
      });
      return original.apply(this, args);
    };
  window.scrollTo = watch(scrollTo, () => [window]);
  Element.prototype.scrollIntoView = watch(Element.prototype.scrollIntoView, chain);
  window.__glidesEnded = () => {
    for (const [s, [left, top]] of ends) {
      const [x, y] = where(s);
      if (Math.abs(x - left) <= 1 && Math.abs(y - top) <= 1) ends.delete(s);
    }
    return ends.size === 0;
  };
})();`;

// A fresh context and page. Requests outside the origin are refused and recorded in
// page.outsideRequests; uncaught script errors are collected in page.pageErrors.
async function openPage(
  browser,
  origin,
  { lang, storage, width = 1280, height = 900, path: p = '/index.html', motion = false, init } = {},
) {
  const value = storage !== undefined ? storage : lang;
  const storageState =
    value === undefined || value === null ? undefined : { cookies: [], origins: [{ origin, localStorage: [{ name: LANG_KEY, value }] }] };
  const reducedMotion = motion ? 'no-preference' : 'reduce';
  const context = await browser.newContext({ viewport: { width, height }, storageState, reducedMotion });
  await context.addInitScript(GLIDE_WATCH);
  if (init) await context.addInitScript(init);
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
    async open(o) {
      const page = await openPage(browser, server.origin, o);
      pages.push(page);
      return page;
    },
    async close() {
      for (const page of pages)
        await page
          .context()
          .close()
          .catch(() => {});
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
