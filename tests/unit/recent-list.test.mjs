// What the page reads back from the stored recent list: well-formed entries only, never a throw.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { RECENT_MAX, parseRecentList } from '../../src/js/recent-list.js';

const TABLES = { error: 'codigos_error', led: 'patrones_led' };
const good = (n) => ({ ref: 'OV-KBX-600', type: 'error', key: String(n).padStart(2, '0'), at: 1765000000000 + n });

test('a damaged stored list gives the entries that can be shown and drops the rest', () => {
  const cases = [
    ['nothing stored', null, []],
    ['not JSON', '{not json', []],
    ['not a list', '{"ref":"OV-KBX-600"}', []],
    ['a text', '"text"', []],
    ['one good among bad ones', JSON.stringify([null, { ref: 1 }, good(1), 'x', [good(2)]]), [good(1)]],
    ['a time out of the date range', JSON.stringify([{ ...good(1), at: 1e20 }, good(2)]), [good(2)]],
    [
      'a time that is no number',
      JSON.stringify([
        { ...good(1), at: '1765000000000' },
        { ...good(3), at: null },
      ]),
      [],
    ],
    [
      'an unknown query type',
      JSON.stringify([
        { ...good(1), type: 'constructor' },
        { ...good(2), type: 'led' },
      ]),
      [{ ...good(2), type: 'led' }],
    ],
    ['extra members are not carried', JSON.stringify([{ ...good(1), extra: '<b>' }]), [good(1)]],
  ];
  for (const [name, text, want] of cases) assert.deepEqual(parseRecentList(text, TABLES), want, name);
});

test('at most the last ten are kept, in stored order', () => {
  const list = Array.from({ length: 14 }, (_, i) => good(i));
  assert.equal(RECENT_MAX, 10);
  assert.deepEqual(parseRecentList(JSON.stringify(list), TABLES), list.slice(0, 10));
});
