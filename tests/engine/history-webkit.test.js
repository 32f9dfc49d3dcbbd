// Back and Forward in the real window: the page keeps each diagnosis as a history entry of its one
// document, and the shell steps between them on Alt+Left, Alt+Right and the mouse's side buttons
// (real presses through the X server), without a new load and with the focus on the result.
// Run under xvfb-run, after the build (scripts/test does both).
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { makeProfile, removeProfile, startHarness, findWindow, x, pageUntil } = require('./engine');

const profile = makeProfile();
after(() => removeProfile(profile));

// Steps 1 to 3 and Diagnose as the page's own controls take them.
function open(ref, type, key) {
  return `const fire = (el) => el.dispatchEvent(new Event('change', { bubbles: true }));
    const model = document.getElementById('model-select'); model.value = ${JSON.stringify(ref)}; fire(model);
    document.querySelector('label[for="' + ${JSON.stringify({ error: 'qt-err', alert: 'qt-alert' }[type])} + '"]').click();
    const value = document.getElementById('value-select'); value.value = ${JSON.stringify(key)}; fire(value);
    document.getElementById('btn-diag').click();
    return document.getElementById('result-title').textContent;`;
}

const SHOWN = `return (() => {
  const title = document.getElementById('result-title');
  return { title: title && title.textContent, focus: document.activeElement.id, same: window.__opened === true,
    url: location.href, said: document.getElementById('announcer').textContent };
})();`;

test('Alt+Left, Alt+Right and the side buttons of the mouse step between diagnoses in the window', async () => {
  const host = startHarness(profile);
  try {
    await host.loaded();
    const id = await findWindow();
    x('xdotool', ['windowfocus', '--sync', id]);
    const first = await host.eval(open('OV-VF3113-10K-V.10', 'error', '14'));
    const second = await host.eval(open('OV-VF3113-10K-V.10', 'alert', '01'));
    await host.eval('window.__opened = true; return null;');
    const url = (await host.eval(SHOWN)).url;
    const loads = host.loadCount();
    const reach = async (title, what) => {
      await pageUntil(host, `(document.getElementById('result-title') || {}).textContent === ${JSON.stringify(title)}`, what);
      const shown = await host.eval(SHOWN);
      assert.deepEqual(
        [shown.title, shown.focus, shown.same, shown.url, shown.said.includes(title)],
        [title, 'result-article', true, url, true],
        what,
      );
    };
    const key = (name) => x('xdotool', ['key', '--window', id, '--clearmodifiers', name]);

    key('alt+Left');
    await reach(first, 'Alt+Left');
    key('alt+Right');
    await reach(second, 'Alt+Right');
    // The side buttons, pressed with the pointer over the page, which sees none of them (the web
    // view would pass them on as presses of the main button).
    await host.eval(`window.__mouse = [];
      for (const type of ['mousedown', 'mouseup', 'click']) document.addEventListener(type, (e) => window.__mouse.push(type + ' ' + e.button));
      return null;`);
    x('xdotool', ['mousemove', '--window', id, '400', '300']);
    x('xdotool', ['click', '8']);
    await reach(first, 'the back button');
    x('xdotool', ['click', '9']);
    await reach(second, 'the forward button');
    x('xdotool', ['click', '9']);
    // Events are taken in order: once this key has reached the page, so has every press before it.
    await host.eval("window.__keyed = false; document.addEventListener('keydown', () => { window.__keyed = true; }); return null;");
    key('shift');
    await pageUntil(host, 'window.__keyed', 'a key after the side buttons');
    assert.deepEqual(await host.eval('return window.__mouse;'), [], 'mouse events the page saw');
    await reach(second, 'a forward button with nothing ahead');
    // Nothing before the first entry: Back there leaves the page as it is, so the next Forward
    // (keys are taken in order) finds the second diagnosis still ahead.
    key('alt+Left');
    await reach(first, 'Alt+Left again');
    key('alt+Left');
    key('alt+Right');
    await reach(second, 'Alt+Right after a Back with nothing before');
    assert.equal(host.loadCount(), loads, 'no document was loaded');
  } finally {
    await host.close();
  }
});
