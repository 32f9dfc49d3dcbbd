// The arithmetic of a beep cadence: the stretches a play button sounds within its window.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cadenceSegments, hasCadence } from '../../src/js/cadence.js';

test('a cadence becomes the stretches that sound, cut at the window', () => {
  const cases = [
    // name, cadence, window (ms), stretches
    [
      'one beep a second',
      { pares: [[200, 800]], repite: true },
      3000,
      [
        [0, 200],
        [1000, 1200],
        [2000, 2200],
      ],
    ],
    ['a single beep ends with itself', { pares: [[1000, 5000]], repite: false }, 10000, [[0, 1000]]],
    [
      'a pattern of two beeps repeats whole',
      {
        pares: [
          [100, 100],
          [100, 700],
        ],
        repite: true,
      },
      1000,
      [
        [0, 100],
        [200, 300],
      ],
    ],
    ['continuous, cut at the window', { pares: [[10000, 0]], repite: true }, 2500, [[0, 2500]]],
    ['beeps closer than a ramp run into one', { pares: [[100, 2]], repite: true }, 300, [[0, 300]]],
    [
      'unusable pairs are dropped',
      { pares: [[0, 100], [-5, 10], 'x', [100, 900]], repite: true },
      2000,
      [
        [0, 100],
        [1000, 1100],
      ],
    ],
    ['nothing to play', { pares: [] }, 1000, []],
    ['no cadence', undefined, 1000, []],
    // Data the checker would refuse must still end: a cycle too short to move the clock.
    ['a cycle shorter than a ramp repeats as one tone', { pares: [[1e-300, 0]], repite: true }, 10000, [[0, 10000]]],
    [
      'numbers written as text are no pairs',
      {
        pares: [
          ['5', '0'],
          [100, '900'],
          [100, 900],
        ],
        repite: true,
      },
      2000,
      [
        [0, 100],
        [1000, 1100],
      ],
    ],
    ['a tiny single beep', { pares: [[1e-300, 0]], repite: false }, 10000, [[0, 1e-300]]],
  ];
  for (const [name, cadencia, limit, want] of cases) assert.deepEqual(cadenceSegments(cadencia, limit), want, name);
});

test('a row has a cadence only with a pair that sounds', () => {
  assert.equal(hasCadence({ cadencia: { pares: [[100, 0]] } }), true);
  assert.equal(hasCadence({ cadencia: { pares: [[0, 100]] } }), false);
  assert.equal(hasCadence({}), false);
  assert.equal(hasCadence(null), false);
});
