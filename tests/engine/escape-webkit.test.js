// A page assembled by the build's own assembler from a hostile knowledge base (markup, quotes,
// "</script" and "<!--<script>" in every kind of text) runs in WebKitGTK inside the application's
// shell: the data element holds, the texts show literally and nothing they carry runs.
// Run under xvfb-run, after the build (scripts/test does both).
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { makeProfile, removeProfile, startHarness } = require('./engine');
const { EVIL, REF, KB } = require('../page/fixtures/hostile-kb');
const { assemblePage } = require('../assemble-page');
const { PAGE_DATA } = require('../page-data');

let dir = null;
const profile = makeProfile();
let host;

before(async () => {
  const page = assemblePage(KB);
  dir = page.dir;
  host = startHarness(profile, {}, { args: ['--document', page.file] });
  await host.loaded();
});

after(async () => {
  if (host) await host.close();
  removeProfile(profile);
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

test('a hostile knowledge base reaches the page whole and shows as text in WebKitGTK', async () => {
  const seen = await host.eval(`
    const $ = (s) => document.querySelector(s);
    const fire = (el) => el.dispatchEvent(new Event('change', { bubbles: true }));
    const select = (sel, value) => { const s = $(sel); s.value = value; fire(s); return s.value === value; };
    const chosen = select('#model-select', ${JSON.stringify(REF)});
    $('label[for="qt-alert"]').click();
    const picked = select('#value-select', 'NC');
    $('#btn-diag').click();
    $('.lang-btn[data-lang="en"]').click();
    const s = $('#result-section');
    return {
      chosen, picked,
      scripts: document.scripts.length,
      dataTitle: ${PAGE_DATA}.familias_fallos.F.codigos_alerta[0].titulo,
      pwned: window.__pwned === undefined ? null : window.__pwned,
      injected: document.querySelectorAll('#result-section script, #result-section b, #result-section u, #result-section img:not(figure img)').length,
      title: s.querySelector('.result-title').textContent,
      text: s.textContent,
    };`);
  assert.deepEqual([seen.chosen, seen.picked], [true, true]);
  assert.equal(seen.scripts, 4, 'the data element, the UI strings, the families and the page logic, nothing else');
  assert.equal(seen.dataTitle, 'Title ' + EVIL);
  assert.equal(seen.pwned, null);
  assert.equal(seen.injected, 0);
  assert.equal(seen.title, 'Title ' + EVIL);
  for (const piece of ['Desc ', 'Cause ', 'Step ', 'Note ']) assert.ok(seen.text.includes(piece + EVIL), piece);
});
