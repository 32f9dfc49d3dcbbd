// The document as the build makes it, by the build's own tools: the page's modules bundled from
// src/js/ and joined by the built page_assembler, with `data` (a fixture knowledge base: an object
// or a path) in place of the shipped one. Shared by the page and engine suites.
//
// With `inspect`, the bundle's entry is tests/page/inspect-entry.mjs, which runs the page and also
// hands a few of its modules' values to the test as window.pageInternals; the shipped page has no
// such window property.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const ROOT = path.resolve(__dirname, '..');
const ASSEMBLER =
  process.env.PAGE_ASSEMBLER || path.join(path.resolve(ROOT, process.env.SAI_BUILD_DIR || 'build'), 'tools', 'page_assembler');

const ENTRIES = {
  page: path.join(ROOT, 'src', 'js', 'main.js'),
  inspect: path.join(ROOT, 'tests', 'page', 'inspect-entry.mjs'),
};

// The bundles of this run, each made once: every fixture page of a suite shares them.
const bundled = new Map();

function pageScript(kind) {
  if (!bundled.has(kind)) {
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'sai-script-')), 'main.js');
    const bundler = path.join(ROOT, 'tools', 'page_bundle', 'bundle.mjs');
    execFileSync(process.execPath, [bundler, '--entry', ENTRIES[kind], '--out', file], { stdio: ['ignore', 'ignore', 'pipe'] });
    bundled.set(kind, file);
  }
  return bundled.get(kind);
}

// Assembles into a new temporary folder: { html, file, fontsDir, dir }.
function assemblePage(data, { inspect = false } = {}) {
  if (!fs.existsSync(ASSEMBLER)) {
    throw new Error(`${ASSEMBLER} is missing: build it first (cmake -S . -B build && cmake --build build --target page_assembler)`);
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sai-page-'));
  const out = path.join(dir, 'index.html');
  const args = [
    '--source',
    path.join(ROOT, 'src'),
    '--manifest',
    path.join(ROOT, 'src', 'page.manifest'),
    '--script',
    pageScript(inspect ? 'inspect' : 'page'),
  ];
  args.push('--out', out, '--fonts-out', path.join(dir, 'fonts'));
  if (data !== undefined) {
    const file = typeof data === 'string' ? path.resolve(data) : path.join(dir, 'data.json');
    if (typeof data !== 'string') fs.writeFileSync(file, JSON.stringify(data, null, 2));
    args.push('--data', file);
  }
  execFileSync(ASSEMBLER, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  return { html: fs.readFileSync(out, 'utf8'), file: out, fontsDir: path.join(dir, 'fonts'), dir };
}

module.exports = { assemblePage };
