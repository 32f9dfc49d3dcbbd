// The keyboard walk in WebKitGTK at the default window, with real key presses (xdotool into the
// window): every stop shows a focus ring of at least 2 px and lies inside the view, clear of the top
// bar while it sticks; a diagnosis moves focus to the result and announces it, a reset returns
// focus to the open step, tab rows (inner, section, help) move with the arrow keys, and a
// language button is pressed by keyboard.
// Run under xvfb-run, after the build (scripts/test does both).
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { makeProfile, removeProfile, startHarness, findWindow, x, pageUntil } = require('./engine');

const profile = makeProfile();
after(() => removeProfile(profile));

const FOCUS_BOX = `return (() => {
  const el = document.activeElement;
  const shown = el.matches('input[type="radio"]') ? el.nextElementSibling : el;
  const bar = document.querySelector('.topbar');
  const box = shown.getBoundingClientRect();
  const style = getComputedStyle(shown);
  return {
    id: el.id || el.className, top: box.top, bottom: box.bottom, viewport: window.innerHeight,
    barBottom: getComputedStyle(bar).position === 'sticky' ? bar.getBoundingClientRect().bottom : 0,
    outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
  };
})();`;

test('the keyboard walk at the default window: focus visible, in view, moved and announced', async () => {
  const host = startHarness(profile);
  try {
    await host.loaded();
    const id = await findWindow();
    x('xdotool', ['windowfocus', '--sync', id]);
    const key = (...names) => {
      for (const name of names) x('xdotool', ['key', '--window', id, '--clearmodifiers', name]);
    };
    const until = (expr, what) => pageUntil(host, expr, what);
    // Tab until the predicate holds, one real key press at a time: each press is waited for
    // (focus leaves the element it was on) before the next, so no press overtakes a check.
    const tabTo = async (expr, what) => {
      for (let i = 0; i < 40; i++) {
        if (await host.eval(`return !!(${expr});`)) return;
        await host.eval('window.__before = document.activeElement; return null;');
        key('Tab');
        await until('document.activeElement !== window.__before', 'a Tab press');
      }
      throw new Error(`not reached by Tab: ${what}`);
    };
    // Some controls ease their look in ("transition: all") where motion is not reduced: read the
    // ring once every transition of the focused control has finished.
    const check = async (what) => {
      await host.eval(`const el = document.activeElement;
        const shown = el.matches('input[type="radio"]') ? el.nextElementSibling : el;
        await Promise.all(shown.getAnimations().filter((a) => a instanceof CSSTransition).map((a) => a.finished.catch(() => null)));
        return null;`);
      const f = await host.eval(FOCUS_BOX);
      assert.ok(f.outline, `${what}: focus ring: ${JSON.stringify(f)}`);
      assert.ok(f.top >= f.barBottom - 1 && f.bottom <= f.viewport + 1, `${what}: ${JSON.stringify(f)}`);
    };
    const size = await host.eval('return [window.innerWidth, window.innerHeight];');
    assert.ok(size[0] >= 780 && size[1] >= 560 && size[1] <= 640, `default window ${size}`);

    await tabTo("document.activeElement.id === 'model-select'", 'model list');
    await check('model list');
    // Choosing in the open list is the toolkit's menu; the value is set as that menu would.
    await host.eval(`const s = document.getElementById('model-select'); s.value = 'OV-VF3113-10K-V.10';
      s.dispatchEvent(new Event('change', { bubbles: true })); return null;`);
    await tabTo("document.activeElement.name === 'qtype'", 'query type');
    await check('query type');
    key('space');
    await until("document.getElementById('qt-err').checked", 'Space choosing the error code');
    await tabTo("document.activeElement.id === 'value-select'", 'value list');
    await check('value list');
    await host.eval(`const s = document.getElementById('value-select'); s.value = '14';
      s.dispatchEvent(new Event('change', { bubbles: true })); return null;`);
    await tabTo("document.activeElement.id === 'btn-diag'", 'diagnose button');
    await check('diagnose button');
    key('Return');
    await until("document.activeElement.id === 'result-article'", 'focus on the result');
    await until("document.getElementById('announcer').textContent.includes('Cortocircuito')", 'the announcement');
    await tabTo("document.activeElement.id === 'btn-new'", 'new diagnosis');
    await check('new diagnosis');
    key('Return');
    await until("document.activeElement.name === 'qtype'", 'focus back on the open step');

    await host.eval('document.querySelector(\'.tab-btn[data-tab="diag"]\').focus(); return null;');
    key('Right');
    await until("document.activeElement.dataset.tab === 'info'", 'the arrow moving along the inner tabs');
    assert.equal(await host.eval('return document.activeElement.getAttribute("aria-selected");'), 'true');
    await check('inner tab');
    key('Home');
    await until("document.activeElement.dataset.tab === 'diag'", 'Home');
    await host.eval('document.querySelector(\'.topbar-tab[data-section="diagnostico"]\').focus(); return null;');
    key('Right');
    await until("document.querySelector('#section-conectados .nut-view')?.getClientRects().length", 'the connected units by the arrow key');
    key('End');
    await until("document.querySelector('#help-root .help-section')?.getClientRects().length", 'the help by End');
    await tabTo("document.activeElement.dataset.helpTab === 'intro'", 'help tabs');
    await check('help tab reached by Tab');
    key('End');
    await until("document.activeElement.dataset.helpTab === 'faq'", 'End along the help tabs');
    await check('help tab');
    await host.eval('document.querySelector(\'.lang-btn[data-lang="pt"]\').focus(); return null;');
    key('Return');
    await until("document.getElementById('announcer').textContent === 'Idioma: português'", 'the language announced');
  } finally {
    host.child.kill();
  }
});
