// The whole-range search's matching and ranking over the shipped knowledge base, without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { QUERY_MAX, buildSearchIndex, rankRows } from '../../src/js/search-index.js';
import { QUERY_TABLES } from '../../src/js/tables.js';

const DATA = JSON.parse(readFileSync(new URL('../../src/data/knowledge-base.json', import.meta.url), 'utf8'));
const INDEX = { es: buildSearchIndex(DATA, 'es', QUERY_TABLES), en: buildSearchIndex(DATA, 'en', QUERY_TABLES) };

// Each result as family, query type, row key and tier (0 code, 1 title, 2 other words), with the
// family of the model `ref` (if any) as home.
function search(query, ref, lang = 'es') {
  const model = ref ? DATA.modelos.find((m) => m.ref === ref) : null;
  return rankRows(INDEX[lang], query, model ? model.familia_fallos : null).map((x) => [x.entry.famId, x.entry.type, x.entry.key, x.tier]);
}

const top = (q, n, ref, lang) => search(q, ref, lang).slice(0, n);

test('matching ignores case, accents and blanks, forgives one typo from five letters, and ranks code, title, other words', () => {
  const families = [...new Set(DATA.modelos.map((m) => m.familia_fallos))];
  // "2a" and "2A" find both rows, in catalogue order, each kept as stored.
  const codes2a = [
    ['OV-VF-V10-SMALL', 'error', '2A', 0],
    ['OV-VF-6K-10K', 'error', '2a', 0],
  ];
  assert.deepEqual(top('2a', 2), codes2a);
  assert.deepEqual(top('2A', 2), codes2a);
  // An exact code comes before words that merely hold it; equal ranks keep catalogue order.
  const ol = search('  oL ');
  const olRows = ['OV-TNS-V09', 'OV-VF-SH-V09', 'OV-VF-V10-SMALL'].map((f) => [f, 'alert', 'OL', 0]);
  assert.deepEqual(ol.slice(0, 3), olRows);
  assert.ok(ol.length > 3 && ol.slice(3).every((r) => r[3] > 0));
  assert.deepEqual(
    olRows.map((r) => families.indexOf(r[0])),
    [...olRows.map((r) => families.indexOf(r[0]))].sort((a, b) => a - b),
  );
  // Title words before other words, catalogue order inside each rank.
  const salida = search('salida');
  const tiers = salida.map((r) => r[3]);
  assert.deepEqual(tiers, [...tiers].sort());
  assert.ok(tiers.includes(1) && tiers.includes(2));
  for (const tier of [1, 2]) {
    const order = salida.filter((r) => r[3] === tier).map((r) => families.indexOf(r[0]));
    assert.deepEqual(
      order,
      [...order].sort((a, b) => a - b),
      `tier ${tier}`,
    );
  }
  const cases = [
    // query, a row it must find, or null for no result at all
    ['sobrecaga', ['OV-VF-V10-SMALL', 'alert', 'OL', 1]],
    ['baterai', ['OV-VF-V10-SMALL', 'alert', 'BL', 1]],
    ['BATERÍA    Baja', ['OV-VF-V10-SMALL', 'alert', 'BL', 1]],
    ['bateria baja', ['OV-VF-V10-SMALL', 'alert', 'BL', 1]],
    ['LED rojo', ['OV-KBX-OFFLINE', 'led', 'led-fault', 1]],
    ['un pitido cada segundo', ['OV-KBX-OFFLINE', 'beep', 'p-lowbat', 1]],
    ['sobrcaga', null], // two typos
    ['bsja', null], // a typo in a word of four letters
    ['zzzz', null],
  ];
  for (const [q, row] of cases) {
    const found = search(q);
    if (row)
      assert.ok(
        found.some((r) => JSON.stringify(r) === JSON.stringify(row)),
        q,
      );
    else assert.deepEqual(found, [], q);
  }
  // Accents and case give the very same list.
  assert.deepEqual(search('BATERÍA    Baja'), search('bateria baja'));
  // With a model chosen, its family comes first; the same code elsewhere follows.
  const with14 = top('14', 6, 'OV-VF-1K-RACK-V.10');
  assert.deepEqual(with14[0], ['OV-VF-V10-SMALL', 'error', '14', 0]);
  assert.deepEqual(
    with14.slice(1).map((r) => r[0]),
    ['OV-TNS-V09', 'OV-VF-SH-V09', 'OV-VF-6K-10K', 'OV-VF3113-V10', 'OV-VF33-V10'],
  );
  // English texts are searched in English.
  assert.deepEqual(top('overlod', 1, null, 'en'), search('overload', null, 'en').slice(0, 1));
  assert.ok(search('low battery', null, 'en').some((r) => r[1] === 'alert' && r[2] === 'BL'));
});

test('a pasted text is searched by its first characters only, and each distinct word once', () => {
  const typed = 'bateria baja';
  const paste = typed.padEnd(QUERY_MAX, ' ') + ' zzzz'.repeat(200000);
  assert.ok(search(typed).length > 0);
  assert.deepEqual(search(paste), search(typed));
  assert.deepEqual(search('bateria bateria baja baja'), search(typed));
});
