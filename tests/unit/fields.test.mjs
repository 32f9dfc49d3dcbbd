// Translated strings and knowledge-base fields fall back to Spanish, and missing values count as
// missing; number and plural forms follow the language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fieldIn, fieldListIn, findRow, isPresent, rowKey, stringIn } from '../../src/js/fields.js';
import { pluralIn } from '../../src/js/locales.js';

const I18N = JSON.parse(readFileSync(new URL('../../src/i18n/strings.json', import.meta.url), 'utf8'));

test('t, tField and tFieldList fall back as documented', () => {
  const r = { titulo: 'A', titulo_en: '', causas: ['x'], causas_en: [], sol: 'text', nombre: 'N', nombre_en: 'E' };
  const got = [
    stringIn(I18N, 'en', 'no.such.key'),
    stringIn(I18N, 'en', 'res.note'),
    fieldIn('en', r, 'titulo'),
    fieldIn('en', { titulo: 'A' }, 'titulo'),
    fieldIn('en', null, 'titulo'),
    fieldIn('en', r, 'nombre'),
    fieldListIn('en', r, 'causas'),
    fieldListIn('en', r, 'sol'),
    fieldListIn('en', { causas: ['x'] }, 'causas'),
    fieldListIn('en', undefined, 'causas'),
  ];
  assert.deepEqual(got, ['no.such.key', 'Note', 'A', 'A', '', 'E', [], [], ['x'], []]);
  // A string missing in one language reads in Spanish; a key that names an inherited property is no key.
  assert.equal(stringIn({ k: { es: 'hola' } }, 'pt', 'k'), 'hola');
  assert.equal(stringIn(I18N, 'es', 'constructor'), 'constructor');
});

test('what counts as present, and the key a row is found by', () => {
  assert.deepEqual([undefined, null, '', 0, false, [], 'x', 1].map(isPresent), [false, false, false, false, false, true, true, true]);
  const table = [{ cod: '01' }, { id: 'p-bat' }, { cod: '', id: '' }];
  assert.deepEqual(
    table.map((row, i) => rowKey(row, i)),
    ['01', 'p-bat', '2'],
  );
  assert.equal(findRow(table, 'p-bat'), table[1]);
  assert.equal(findRow(table, '2'), table[2]);
  assert.equal(findRow(table, 'zz'), null);
  assert.equal(findRow(undefined, '01'), null);
});

test('counted words take the plural form of the language', () => {
  const form = (lang, n) => stringIn(I18N, lang, 'count.model.' + pluralIn(lang, n));
  assert.deepEqual(
    [0, 1, 2].map((n) => form('es', n)),
    ['modelos', 'modelo', 'modelos'],
  );
  assert.deepEqual(
    [0, 1, 2].map((n) => form('en', n)),
    ['models', 'model', 'models'],
  );
  assert.deepEqual(
    [0, 1, 2].map((n) => form('pt', n)),
    ['modelos', 'modelo', 'modelos'],
  );
});
