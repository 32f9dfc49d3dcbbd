// scripts/kb-scale: a catalogue three times the shipped one passes the knowledge-base checker
// against the inventory written with it, holds three times the models, families and rows, comes
// out byte for byte the same on a second run, and a series' rows are still held to the
// inventory's rules (a member the inventory puts on one row of each series cannot go missing).
//
//   node tests/tools/kb_scale_test.js --checker build/tools/kb_checker
'use strict';
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const ROOT = path.resolve(__dirname, '..', '..');
const checker = process.argv[process.argv.indexOf('--checker') + 1];
assert.ok(process.argv.includes('--checker') && checker, 'usage: kb_scale_test.js --checker FILE');

const FACTOR = 3;
const TABLES = ['codigos_error', 'codigos_alerta', 'patrones_led', 'patrones_pitido', 'escenarios_combinados'];
const rowsOf = (kb) => Object.values(kb.familias_fallos).reduce((n, f) => n + TABLES.reduce((m, t) => m + (f[t] || []).length, 0), 0);

function scale(out) {
  const r = spawnSync(process.execPath, [path.join(ROOT, 'scripts', 'kb-scale'), '--factor', String(FACTOR), '--out', out], {
    encoding: 'utf8',
  });
  assert.equal(r.status, 0, r.stderr);
  return r.stdout;
}

function check(dir, kbFile = path.join(dir, 'knowledge-base.json')) {
  return spawnSync(
    checker,
    [
      '--terminology',
      path.join(ROOT, 'src', 'i18n', 'terminology.json'),
      '--inventory',
      path.join(dir, 'inventory.json'),
      kbFile,
      path.join(dir, 'images'),
    ],
    { encoding: 'utf8' },
  );
}

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'kb-scale-test-'));
try {
  const a = path.join(tmp, 'a');
  const summary = scale(a);
  const shipped = JSON.parse(fs.readFileSync(path.join(ROOT, 'src', 'data', 'knowledge-base.json'), 'utf8'));
  const scaled = JSON.parse(fs.readFileSync(path.join(a, 'knowledge-base.json'), 'utf8'));

  const passed = check(a);
  assert.equal(passed.status, 0, `the scaled catalogue fails the checker:\n${passed.stdout.split('\n').slice(0, 20).join('\n')}`);

  const counts = (kb) => [kb.modelos.length, Object.keys(kb.familias_fallos).length, rowsOf(kb)];
  assert.deepEqual(
    counts(scaled),
    counts(shipped).map((n) => n * FACTOR),
  );
  const [models, families, rows] = counts(scaled);
  assert.ok(summary.startsWith(`kb-scale ×${FACTOR}: ${models} models, ${families} families, ${rows} rows, `), summary);
  // Every series model names the family of its own series, which has pictures of its own.
  for (const m of scaled.modelos.slice(shipped.modelos.length)) {
    const series = /-S(\d+)$/.exec(m.ref)[1];
    assert.ok(m.familia_fallos.endsWith(`-S${series}`), `${m.ref} -> ${m.familia_fallos}`);
  }

  const b = path.join(tmp, 'b');
  scale(b);
  const listing = (dir) => fs.readdirSync(dir, { recursive: true }).sort();
  assert.deepEqual(listing(b), listing(a));
  for (const f of listing(a).filter((f) => fs.statSync(path.join(a, f)).isFile()))
    assert.ok(fs.readFileSync(path.join(a, f)).equals(fs.readFileSync(path.join(b, f))), `${f} differs between two runs`);

  // The note the inventory allows on error 01 of the first family, taken off its series-2 copy.
  const broken = JSON.parse(JSON.stringify(scaled));
  const row = broken.familias_fallos['OV-VF-V10-SMALL-S2'].codigos_error.find((r) => r.cod === '01');
  for (const k of ['nota', 'nota_en', 'nota_pt']) delete row[k];
  const brokenFile = path.join(a, 'broken.json');
  fs.writeFileSync(brokenFile, `${JSON.stringify(broken, null, 2)}\n`);
  const refused = check(a, brokenFile);
  assert.equal(refused.status, 1, refused.stdout.slice(-500));
  assert.match(
    refused.stdout,
    /BREACH \$\.familias_fallos\["OV-VF-V10-SMALL-S2"\]\.codigos_error\[\d+\]\.nota: expected a nota on this row/,
  );
  console.log(`kb_scale_test: ×${FACTOR} passes the checker, counts and bytes hold`);
} finally {
  fs.rmSync(tmp, { recursive: true, force: true });
}
