// Connected units as data: addresses, what is stored, readings, row references and the fleet
// folded from the host's events.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { MAX_SERVERS, applyEvent, normaliseAddress, parseStoredServers, readingValue, READINGS, rowTarget } from '../../src/js/fleet.js';

test('an address reads as the host keys it, or not at all', () => {
  const cases = [
    ['ups.local', 'ups.local:3493'],
    ['  UPS-Room.Local:3500 ', 'ups-room.local:3500'],
    ['192.168.1.20', '192.168.1.20:3493'],
    ['[::1]:3494', '[::1]:3494'],
    ['[fe80::1]', '[fe80::1]:3493'],
    ['', null],
    ['host:0', null],
    ['host:65536', null],
    ['::1', null],
    ['a b', null],
    ['-host', null],
    ['<img src=x>', null],
    ['host/path', null],
    ['x'.repeat(301), null],
  ];
  for (const [text, key] of cases) assert.equal(normaliseAddress(text), key, text);
});

test('a stored server list keeps the addresses it can read, once each, at most the limit', () => {
  assert.deepEqual(parseStoredServers(null), []);
  assert.deepEqual(parseStoredServers('{"a":1}'), []);
  assert.deepEqual(parseStoredServers('["ups.local", "UPS.local:3493", 7, null, "<b>", "b.example:4000"]'), [
    'ups.local:3493',
    'b.example:4000',
  ]);
  const many = JSON.stringify(Array.from({ length: MAX_SERVERS + 5 }, (_, i) => `h${i}.example`));
  assert.equal(parseStoredServers(many).length, MAX_SERVERS);
});

test('readings are numbers in the card unit; the runtime in minutes; anything else is not shown', () => {
  const byName = Object.fromEntries(READINGS.map((r) => [r.name, r]));
  assert.equal(readingValue(byName['input.voltage'], '231.44'), 231.4);
  assert.equal(readingValue(byName['ups.load'], '128'), 128);
  assert.equal(readingValue(byName['battery.runtime'], '1290'), 22);
  for (const bad of ['', 'n/a', '1e400', '12 V', undefined, null]) assert.equal(readingValue(byName['ups.load'], bad), null, String(bad));
});

test('a matched row names the query type and key that open it', () => {
  assert.deepEqual(rowTarget('codigos_alerta/09'), { type: 'alert', key: '09' });
  assert.deepEqual(rowTarget('patrones_pitido/p-bat'), { type: 'beep', key: 'p-bat' });
  for (const bad of ['indicaciones_lcd/E1', 'nothing', '/09', null]) assert.equal(rowTarget(bad), null, String(bad));
});

test('events fold into the fleet: units listed, read, marked stale and dropped when the server no longer lists them', () => {
  const fleet = { servers: new Map([['s:3493', { key: 's:3493', state: 'connecting' }]]), units: new Map() };
  const list = (names) => ({
    type: 'nut.server',
    server: 's:3493',
    ok: true,
    units: names.map((name) => ({ name, description: name.toUpperCase() })),
  });
  assert.deepEqual(applyEvent(fleet, list(['a', 'b'])), ['s:3493/a', 's:3493/b']);
  assert.deepEqual(applyEvent(fleet, { type: 'nut.unit', server: 's:3493', unit: 'a', model: 'OV-X', flags: ['OL', 3], worst: 'WARN' }), [
    's:3493/a',
  ]);
  assert.deepEqual(fleet.units.get('s:3493/a').read.flags, ['OL']);
  applyEvent(fleet, { type: 'nut.unit', server: 's:3493', unit: 'a', stale: true });
  assert.equal(fleet.units.get('s:3493/a').stale, true);
  assert.equal(fleet.units.get('s:3493/a').read.model, 'OV-X', 'the last reading is kept');
  assert.deepEqual(applyEvent(fleet, list(['a'])), ['s:3493/b']);
  assert.deepEqual([...fleet.units.keys()], ['s:3493/a']);
  applyEvent(fleet, { type: 'nut.server', server: 's:3493', ok: false, reason: 'timeout', detail: '5 s' });
  assert.equal(fleet.servers.get('s:3493').state, 'failed');
  for (const ignored of [
    null,
    {},
    { type: 'nut.unit', server: 'other:1', unit: 'a' },
    { type: 'nut.unit', server: 's:3493', unit: 'zz' },
  ]) {
    assert.deepEqual(applyEvent(fleet, ignored), [], JSON.stringify(ignored));
  }
});
