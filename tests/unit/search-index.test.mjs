// The whole-range search's matching and ranking over the shipped knowledge base, without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { QUERY_MAX, buildSearchIndex, rankRows } from '../../src/js/search-index.js';
import { QUERY_TABLES } from '../../src/js/tables.js';

const DATA = JSON.parse(readFileSync(new URL('../../src/data/knowledge-base.json', import.meta.url), 'utf8'));
const INDEX = Object.fromEntries(['es', 'en', 'pt'].map((lang) => [lang, buildSearchIndex(DATA, lang, QUERY_TABLES)]));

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

test('what a technician types finds what it means: prefixed codes, ratings, technologies and families', () => {
  const refsOf = (pred) => DATA.modelos.filter(pred).map((m) => m.ref);
  const models = (found) => found.filter((r) => r[1] === 'model').map((r) => r[2]);
  // The entries a query must put first, in this order, in every language given.
  const cases = [
    // query, languages, expected first entries as [family, type, key] (or model refs)
    ['E14', ['es', 'en', 'pt'], search('14').filter((r) => r[3] === 0 && r[1] === 'error')],
    ['f14', ['es'], search('14').filter((r) => r[3] === 0 && r[1] === 'error')],
    ['Err 14', ['en'], search('14', null, 'en').filter((r) => r[3] === 0 && r[1] === 'error')],
    ['E-2A', ['es'], search('2a').filter((r) => r[3] === 0)],
    ['30 kVA', ['es', 'en', 'pt'], ['OV-VF33-30K-V.10']],
    ['30kVA', ['es', 'en', 'pt'], ['OV-VF33-30K-V.10']],
    ['30', ['es'], ['OV-VF33-30K-V.10']],
    ['1,5 kVA', ['es', 'pt'], refsOf((m) => m.va === 1500)],
    ['1.5kVA', ['en'], refsOf((m) => m.va === 1500)],
    ['300', ['es'], ['OV-KBX-600']],
    ['20000', ['en'], ['OV-VF3113-20K-V.10']],
    ['interactive', ['es', 'en', 'pt'], refsOf((m) => m.tec === 'INTERACTIVO' || m.tec === 'INT-SINU')],
    ['interactiva', ['es'], refsOf((m) => m.tec === 'INTERACTIVO' || m.tec === 'INT-SINU')],
    ['interativa', ['pt'], refsOf((m) => m.tec === 'INTERACTIVO' || m.tec === 'INT-SINU')],
    ['online', ['es', 'en', 'pt'], refsOf((m) => m.tec === 'ONLINE' || m.tec === 'ONLINE-TRI')],
    ['three-phase', ['es', 'en', 'pt'], refsOf((m) => m.tec === 'ONLINE-TRI')],
    ['trifásico', ['es', 'pt'], refsOf((m) => m.tec === 'ONLINE-TRI')],
    ['trifásica', ['es', 'pt'], refsOf((m) => m.tec === 'ONLINE-TRI')],
    ['OV-VF33', ['es'], ['OV-VF33-30K-V.10']],
    ['MRV LCD', ['en'], refsOf((m) => m.familia_fallos === 'OV-MRV-LCD')],
  ];
  for (const [q, langs, want] of cases) {
    for (const lang of langs) {
      const found = search(q, null, lang);
      const got = typeof want[0] === 'string' ? models(found).slice(0, want.length) : found.slice(0, want.length);
      assert.deepEqual(got, want, `${q} (${lang})`);
      if (typeof want[0] === 'string') assert.deepEqual(models(found.slice(0, want.length)), want, `${q} (${lang}): models first`);
    }
  }
  // A number is a whole number: "30" is neither the 300 W unit nor a one-digit typo of 20000.
  assert.ok(!models(search('30')).includes('OV-KBX-600'));
  assert.ok(!models(search('20000')).includes('OV-VF33-30K-V.10'));
  assert.ok(!models(search('10 kVA')).some((ref) => !/10K/.test(ref)), 'the V.10 in a reference is no rating');
  // A letter before a code asks for an error code: the alerts whose codes begin with that letter
  // are still found as typed, and "E14" is no alert.
  assert.deepEqual(
    top('EE', 2).map((r) => r.slice(1)),
    [
      ['alert', 'EE', 0],
      ['alert', 'EE', 0],
    ],
  );
  assert.ok(search('E14').every((r) => r[1] === 'error' && r[2] === '14'));
});

test("the match ranks first; the chosen model's family only breaks ties", () => {
  // With a three-phase model chosen, whose family has no OL alert, the OL alerts still lead.
  const ol = search('OL', 'OV-VF33-30K-V.10');
  assert.deepEqual(
    ol.slice(0, 3).map((r) => [r[0], r[2], r[3]]),
    ['OV-TNS-V09', 'OV-VF-SH-V09', 'OV-VF-V10-SMALL'].map((f) => [f, 'OL', 0]),
  );
  const tiers = ol.map((r) => r[3]);
  assert.deepEqual(tiers, [...tiers].sort());
  // Within one rank the chosen family comes first.
  const home = search('OL', 'OV-VF-1K-SH-V.09');
  assert.deepEqual(home[0], ['OV-VF-SH-V09', 'alert', 'OL', 0]);
  const rest = home.filter((r) => r[3] === 2);
  const firstElsewhere = rest.findIndex((r) => r[0] !== 'OV-VF-SH-V09');
  assert.ok(firstElsewhere > 0 && rest.slice(firstElsewhere).every((r) => r[0] !== 'OV-VF-SH-V09'), JSON.stringify(rest));
});
