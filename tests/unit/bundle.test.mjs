// The page bundler refuses modules that import each other in a circle.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { findCycle } from '../../tools/page_bundle/bundle.mjs';

const graph = (edges) => Object.fromEntries(Object.entries(edges).map(([file, to]) => [file, { imports: to.map((p) => ({ path: p })) }]));

test('an import cycle is found with its path; layers and outside imports pass', () => {
  assert.equal(findCycle(graph({ 'main.js': ['a.js', 'b.js'], 'a.js': ['c.js'], 'b.js': ['c.js', 'node:fs'], 'c.js': [] })), null);
  assert.deepEqual(findCycle(graph({ 'main.js': ['a.js'], 'a.js': ['b.js'], 'b.js': ['c.js'], 'c.js': ['a.js'] })), [
    'a.js',
    'b.js',
    'c.js',
    'a.js',
  ]);
  assert.deepEqual(findCycle(graph({ 'a.js': ['a.js'] })), ['a.js', 'a.js']);
});
