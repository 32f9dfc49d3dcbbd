// The whole-range search in WebKitGTK, inside the application's own shell on the private origin:
// the combobox driven by real key presses (xdotool into the window), recent diagnoses surviving a
// restart of the host, and the page's own clipboard answering on the private origin.
// Run under xvfb-run, after the build (scripts/test does both).
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { makeProfile, removeProfile, startHarness, findWindow, x, pageUntil } = require('./engine');

const profile = makeProfile();
after(() => removeProfile(profile));

function keys(id, ...names) {
  for (const name of names) x('xdotool', ['key', '--window', id, '--clearmodifiers', name]);
}

const until = pageUntil;

const COMBO = `return (() => {
  const input = document.getElementById('search-input');
  return {
    focused: document.activeElement === input, value: input.value, expanded: input.getAttribute('aria-expanded'),
    active: input.getAttribute('aria-activedescendant'),
    selected: [...document.querySelectorAll('#search-list [aria-selected="true"]')].map((o) => o.id),
    first: [...document.querySelectorAll('#search-list [role="option"]')].slice(0, 2).map((o) => o.querySelector('.search-title').textContent),
  };
})();`;

test('the combobox by keyboard alone opens a diagnosis, which is still in the recent list after a restart', async () => {
  let host = startHarness(profile);
  try {
    await host.loaded();
    const id = await findWindow();
    x('xdotool', ['windowfocus', '--sync', id]);
    await host.eval("localStorage.removeItem('orvane-sai-recent'); document.activeElement.blur(); return null;");
    keys(id, 'slash');
    await until(host, "document.activeElement.id === 'search-input'", 'focus on "/"');
    x('xdotool', ['type', '--window', id, '--delay', '60', 'sobrecaga']);
    await until(host, "document.querySelectorAll('#search-list [role=option]').length > 0", 'results');
    // The first option is active with the results; one arrow reaches the second.
    keys(id, 'Down');
    await until(host, "document.getElementById('search-input').getAttribute('aria-activedescendant') === 'search-opt-1'", 'second option');
    const combo = await host.eval(COMBO);
    assert.deepEqual(
      [combo.focused, combo.value, combo.expanded, combo.active, combo.selected],
      [true, 'sobrecaga', 'true', 'search-opt-1', ['search-opt-1']],
    );
    assert.deepEqual(combo.first, ['LED rojo fijo (sobrecarga o fallo)', 'Barra LOAD llena y parpadeando (sobrecarga)']);
    keys(id, 'Escape');
    await until(host, "document.getElementById('search-pop').hidden", 'Escape closing the list');
    // Ctrl+K from the model select: Enter alone opens the first result, the OL alert of the first
    // family that has one, OV-TNS-V09 (three models), which asks for the model; Tab and Enter
    // choose the second.
    await host.eval("document.getElementById('model-select').focus(); return null;");
    keys(id, 'ctrl+k');
    await until(host, "document.activeElement.id === 'search-input'", 'focus on Ctrl+K');
    keys(id, 'ctrl+a', 'BackSpace', 'O', 'L', 'Return');
    await until(host, "document.activeElement.classList.contains('search-model')", 'the model chooser');
    keys(id, 'Tab', 'Return');
    await until(host, "document.querySelector('#result-section .result-title')", 'the result');
    // The chosen model, query type and value as the steps show them.
    const shown =
      await host.eval(`return [document.getElementById('model-select').value, document.querySelector('input[name="qtype"]:checked').value,
      document.getElementById('value-select').value,
      document.querySelector('#result-section .result-title').textContent, JSON.parse(localStorage.getItem('orvane-sai-recent')).map((e) => e.key)];`);
    assert.deepEqual(shown, ['OV-TNS-2000-LCD-V.09', 'alert', 'OL', 'Sobrecarga en la salida', ['OL']]);
    // The copy action: the private origin is a secure context and its clipboard answers the key press.
    await host.eval("document.getElementById('btn-copy').focus(); return null;");
    keys(id, 'Return');
    await until(host, "document.getElementById('copy-status').textContent", 'the copy confirmation');
    assert.deepEqual(
      await host.eval(
        "return [window.isSecureContext, document.getElementById('copy-status').textContent, !!document.querySelector('#copy-fallback textarea')];",
      ),
      [true, 'Diagnóstico copiado al portapapeles.', false],
    );
    assert.equal(await host.close(), 0);

    host = startHarness(profile);
    await host.loaded();
    const recent = await host.eval(`return [...document.querySelectorAll('#recent-root .recent-open')].map((b) => b.textContent);`);
    assert.equal(recent.length, 1);
    assert.match(recent[0], /^OL Sobrecarga en la salidaOV-TNS-2000-LCD-V\.09 · /);
    await host.eval("document.querySelector('#recent-root .recent-open').click(); return null;");
    assert.deepEqual(
      await host.eval(
        "return [document.getElementById('model-select').value, document.getElementById('value-select').value, document.querySelector('#result-section .result-title').textContent];",
      ),
      ['OV-TNS-2000-LCD-V.09', 'OL', 'Sobrecarga en la salida'],
    );
    // A corrupted value is no history and breaks nothing on the next start.
    await host.eval("localStorage.setItem('orvane-sai-recent', '[{\"ref\": 7}'); return null;");
    assert.equal(await host.close(), 0);
    host = startHarness(profile);
    await host.loaded();
    assert.deepEqual(
      await host.eval("return [document.getElementById('recent-root').hidden, performance.getEntriesByName('startup-end').length];"),
      [true, 1],
    );
    assert.equal(await host.close(), 0);
  } finally {
    host.child.kill();
  }
});

test('at the default window the results stay inside it, with the text at 100 and 130 %', async () => {
  const host = startHarness(profile);
  try {
    await host.loaded();
    for (const size of ['100', '130']) {
      const seen = await host.eval(`
        document.querySelector('.text-size-btn[data-text-size="${size}"]').click();
        window.scrollTo(0, 0);
        const input = document.getElementById('search-input');
        input.focus();
        input.value = 'b';
        input.dispatchEvent(new Event('input', { bubbles: true }));
        input.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowUp', bubbles: true }));
        const active = document.getElementById(input.getAttribute('aria-activedescendant'));
        const pop = document.getElementById('search-pop').getBoundingClientRect();
        const opt = active.getBoundingClientRect();
        const seen = [innerWidth + 'x' + innerHeight, active.id, [window.scrollX, window.scrollY], opt.top >= pop.top - 1 && opt.bottom <= pop.bottom + 1];
        input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
        input.blur();
        return seen;`);
      assert.deepEqual(seen, ['800x600', 'search-opt-49', [0, 0], true], `text at ${size} %`);
    }
    assert.equal(await host.close(), 0);
  } finally {
    host.child.kill();
  }
});
