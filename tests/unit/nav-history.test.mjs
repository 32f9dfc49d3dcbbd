// What the page reads back from a history entry: its own entries as written, anything else (an
// entry of another page, a damaged one) as no diagnosis, never a throw.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { entryOf, readEntry } from '../../src/js/nav-history.js';

test('a history entry reads back as written, and anything else as no diagnosis', () => {
  const none = entryOf('', '', '', {});
  const led = entryOf('OV-MRV-900RG', 'led', 'led-bat', { verde: 'fijo', amarillo: 'parpadeo_1s' });
  const cases = [
    ['an entry as written', structuredClone(led), led],
    ['a model alone', structuredClone(entryOf('OV-KBX-600', '', '', {})), entryOf('OV-KBX-600', '', '', {})],
    ['no state', null, none],
    ['a state of another page', { ref: 'OV-KBX-600', key: '14' }, none],
    ['a text', 'diagnosis', none],
    ['fields that are no texts', { sai: 'diagnosis', ref: 7, type: ['led'], key: { k: 1 }, pick: 'fijo' }, none],
    [
      'a pick with states that are no texts',
      { sai: 'diagnosis', ref: 'OV-KBX-600', type: 'led', key: 'led-ac', pick: { verde: 'fijo', rojo: 3, ['__proto__']: 'x' } },
      entryOf('OV-KBX-600', 'led', 'led-ac', { verde: 'fijo' }),
    ],
  ];
  for (const [what, data, expected] of cases) assert.deepEqual(readEntry(data), expected, what);
});
