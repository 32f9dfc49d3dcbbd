// The escaping `html` tag and what it carries to setMarkup: text is escaped, markup is not, and the
// pictures of joined pieces keep the order of their tags.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Markup, escapeHtml, html, pictureTag, trustedMarkup } from '../../src/js/markup.js';

test('escapeHtml replaces the five markup characters and converts any value to text', () => {
  const cases = [
    ['a & b', 'a &amp; b'],
    ['<p>', '&lt;p&gt;'],
    ['say "hi"', 'say &quot;hi&quot;'],
    ["it's", 'it&#39;s'],
    ['&amp;', '&amp;amp;'],
    [42, '42'],
    [false, 'false'],
    [null, ''],
    [undefined, ''],
    ['plain ⚠ texto', 'plain ⚠ texto'],
  ];
  for (const [value, want] of cases) assert.equal(escapeHtml(value), want, String(value));
});

test('html escapes values, joins lists, drops nothing-values and keeps its own output and trusted markup', () => {
  const inner = html`<b>${'<i>'}</b>`;
  const cases = [
    [html`<p>${'a<b'}</p>`, '<p>a&lt;b</p>'],
    [html`<p title="${'"x"'}">${0}</p>`, '<p title="&quot;x&quot;">0</p>'],
    [html`${['a', '<', inner]}`, 'a&lt;<b>&lt;i&gt;</b>'],
    [html`[${null}${undefined}${false}]`, '[]'],
    [html`${trustedMarkup('<em>x</em>')}`, '<em>x</em>'],
  ];
  for (const [markup, want] of cases) {
    assert.ok(markup instanceof Markup);
    assert.equal(markup.text, want);
    assert.equal(String(markup), want);
  }
});

test('pictures travel with the markup in the order their tags appear, however deeply joined', () => {
  const a = pictureTag('data:image/webp;base64,AAA', 'first "one"');
  const b = pictureTag('data:image/webp;base64,BBB', 'second');
  const page = html`<div>${[html`<p>${a}</p>`, 'text', html`${b}${a}`]}</div>`;
  assert.equal((page.text.match(/<img data-pic /g) || []).length, 3);
  assert.ok(page.text.includes('alt="first &quot;one&quot;"'));
  assert.deepEqual(page.pictures, ['data:image/webp;base64,AAA', 'data:image/webp;base64,BBB', 'data:image/webp;base64,AAA']);
  assert.equal(html`<p>${'no picture'}</p>`.pictures, null);
});
