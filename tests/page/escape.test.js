// Knowledge-base texts are shown as text: markup, quotes and script-like content never run or inject.
// The page is built from the hostile base by the build's own assembler, so texts that would end
// the data element or open a comment there ("</script", "<!--<script>") are covered end to end.
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { createHarness } = require('./harness');
const { diagnose } = require('./drive');

const { EVIL, REF, KB } = require('./fixtures/hostile-kb');

describe('escaping of knowledge-base texts', () => {
  let h;
  before(async () => {
    h = await createHarness({ data: KB });
  });
  after(() => h.close());

  test('every text of the lists and the result shows literally and runs nothing', async () => {
    const page = await h.open();
    await page.selectOption('#tech-select', 'T<i>1</i>');
    await diagnose(page, REF, 'alert', 'NC');
    await page.click('.lang-btn[data-lang="en"]');
    const seen = await page.evaluate(() => {
      const s = document.getElementById('result-section');
      return {
        pwned: window.__pwned,
        injected: document.querySelectorAll(
          '#result-section script, #result-section b, #result-section u, #filter-hint i, #result-section img:not(figure img)',
        ).length,
        figureImgs: document.querySelectorAll('#result-section img').length,
        imgAttrs: Array.from(s.querySelector('figure img').attributes, (a) => a.name).sort(),
        alt: s.querySelector('figure img').alt,
        text: s.textContent,
        hint: document.getElementById('filter-hint').textContent,
        group: document.querySelector('#model-select option[value]:checked') ? 'selected' : 'none',
      };
    });
    assert.equal(seen.pwned, undefined);
    assert.equal(seen.injected, 0);
    assert.equal(seen.figureImgs, 1);
    assert.deepEqual(seen.imgAttrs, ['alt', 'loading', 'src']);
    assert.ok(seen.alt.startsWith('Cap" onload='));
    for (const piece of ['Title ', 'Desc ', 'Cause ', 'Step ', 'Means ', 'Alarm ', 'Note ', 'Beep ']) {
      assert.ok(seen.text.includes(piece + EVIL), piece);
    }
    assert.ok(seen.text.includes('<u>x</u>"'), 'unknown LED colour word shown as its own label');
    assert.ok(seen.text.includes('Have the equipment reference (' + REF + ')'), 'reference inserted literally, "$&" included');
    assert.ok(seen.hint.includes('filtered by Tech ' + EVIL));
    assert.equal(seen.group, 'selected');
    assert.deepEqual(page.pageErrors, []);
  });
});
