// The real host in WebKitGTK under Xvfb: the window, the private origin, local storage,
// zoom keys, shutdown and the no-display failure.
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {
  BUILD, EXECUTABLE, CAPTION, sleep, makeProfile, removeProfile, profileEnv, exitOf, x, findWindow, windowInfo,
  closeWindow, startHarness,
} = require('./engine');

const profiles = [];
const profile = () => {
  const p = makeProfile();
  profiles.push(p);
  return p;
};
after(() => profiles.forEach(removeProfile));

test('the executable maps window "main" at 800 x 600 with its fixed caption and icon, raises no GL notice, and exits 0 when closed', async () => {
  const child = spawn(EXECUTABLE, [], { env: profileEnv(profile()), stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  try {
    const id = await findWindow();
    const info = windowInfo(id);
    assert.equal(info.mapState, 'IsViewable');
    assert.deepEqual([info.width, info.height], [800, 600]);
    assert.match(x('xprop', ['-id', id, 'WM_NAME']), new RegExp(`= "${CAPTION}"`));
    assert.match(x('xprop', ['-id', id, '_NET_WM_ICON']), /Icon \(32 x 32\)/);
    // Not centred: with no window manager the window stays where it was created.
    assert.deepEqual([info.x, info.y], [0, 0]);
    closeWindow(id);
    assert.equal(await exitOf(child), 0);
    // GDK's GL is switched off on purpose; the web view's notice about it is not for the user.
    assert.doesNotMatch(stderr, /hardware acceleration/i);
  } finally {
    child.kill();
  }
});

test('without a display the executable exits 101 with one line', async () => {
  const env = profileEnv(profile());
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const child = spawn(EXECUTABLE, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  assert.equal(await exitOf(child), 101);
  assert.equal(stderr, 'Failed to setup app: cannot open display\n');
});

test('the page comes from the private origin with the built bytes and no content security policy', async () => {
  const h = startHarness(profile());
  try {
    await h.loaded();
    assert.equal(await h.eval('return location.href'), 'app://localhost/index.html');
    const built = fs.readFileSync(path.join(BUILD, 'page', 'index.html'));
    const responses = await h.eval(`
      const out = {};
      for (const p of ['/index.html', '/', '/indx.html', '/fonts/manrope-latin-400-normal.woff2']) {
        const r = await fetch(p);
        const body = new Uint8Array(await r.arrayBuffer());
        out[p] = { status: r.status, type: r.headers.get('content-type'), csp: r.headers.get('content-security-policy'), length: body.length };
      }
      await document.fonts.ready;
      out.fonts = [...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family);
      return out;`);
    for (const p of ['/index.html', '/', '/indx.html']) {
      assert.deepEqual(responses[p], { status: 200, type: 'text/html', csp: null, length: built.length }, p);
    }
    const font = fs.statSync(path.join(BUILD, 'page', 'fonts', 'manrope-latin-400-normal.woff2')).size;
    assert.deepEqual(responses['/fonts/manrope-latin-400-normal.woff2'],
      { status: 200, type: 'font/woff2', csp: null, length: font });
    assert.ok(responses.fonts.includes('Manrope'), `fonts loaded: ${responses.fonts}`);
    assert.equal(await h.close(), 0);
  } finally {
    h.child.kill();
  }
});

test('a value written to local storage is there on the next run', async () => {
  const shared = profile();
  const first = startHarness(shared);
  await first.loaded();
  await first.eval("localStorage.setItem('orvane-sai-lang', 'pt'); localStorage.setItem('engine-probe', 'kept');");
  assert.equal(await first.close(), 0);

  const second = startHarness(shared);
  try {
    await second.loaded();
    assert.deepEqual(await second.eval("return [localStorage.getItem('orvane-sai-lang'), localStorage.getItem('engine-probe')]"),
      ['pt', 'kept']);
    assert.equal(await second.close(), 0);
  } finally {
    second.child.kill();
  }
  const other = startHarness(profile());
  try {
    await other.loaded();
    assert.equal(await other.eval("return localStorage.getItem('engine-probe')"), null, 'profiles are per user data folder');
    await other.close();
  } finally {
    other.child.kill();
  }
});

test('Ctrl with plus, minus or the wheel leaves the zoom unchanged', async () => {
  const h = startHarness(profile());
  try {
    await h.loaded();
    const id = await findWindow();
    const before = await h.eval('return [innerWidth, devicePixelRatio]');
    x('xdotool', ['windowfocus', '--sync', id]);
    x('xdotool', ['mousemove', '--window', id, '400', '300']);
    for (const key of ['ctrl+plus', 'ctrl+equal', 'ctrl+KP_Add', 'ctrl+minus', 'ctrl+KP_Subtract']) {
      x('xdotool', ['key', '--window', id, '--clearmodifiers', key]);
    }
    x('xdotool', ['keydown', 'ctrl', 'click', '4', 'click', '4', 'click', '5', 'keyup', 'ctrl']);
    await sleep(500);
    assert.equal(await h.zoom(), 1);
    assert.deepEqual(await h.eval('return [innerWidth, devicePixelRatio]'), before);
    assert.equal(await h.close(), 0);
  } finally {
    h.child.kill();
  }
});
