// The real host in WebKitGTK under Xvfb: the window, the private origin, local storage,
// zoom keys, shutdown, the no-display failure, losing the display and a crashing web process.
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {
  BUILD,
  EXECUTABLE,
  CAPTION,
  makeProfile,
  removeProfile,
  profileEnv,
  exitOf,
  x,
  findWindow,
  windowInfo,
  closeWindow,
  startHarness,
  webProcessPid,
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
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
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
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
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
    assert.deepEqual(responses['/fonts/manrope-latin-400-normal.woff2'], { status: 200, type: 'font/woff2', csp: null, length: font });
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
    assert.deepEqual(await second.eval("return [localStorage.getItem('orvane-sai-lang'), localStorage.getItem('engine-probe')]"), [
      'pt',
      'kept',
    ]);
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
    const before = await h.eval(`
      // The last event sent below is Control's release: once the page has it, the keys and
      // the wheel before it have all been through the view.
      window.__inputDone = new Promise((resolve) => window.addEventListener('keyup', (event) => {
        if (event.key === 'Control' && window.__wheels >= 3) resolve();
      }, true));
      window.__wheels = 0;
      window.addEventListener('wheel', () => { window.__wheels += 1; }, { capture: true, passive: true });
      return [innerWidth, devicePixelRatio];`);
    x('xdotool', ['windowfocus', '--sync', id]);
    x('xdotool', ['mousemove', '--window', id, '400', '300']);
    for (const key of ['ctrl+plus', 'ctrl+equal', 'ctrl+KP_Add', 'ctrl+minus', 'ctrl+KP_Subtract']) {
      x('xdotool', ['key', '--window', id, '--clearmodifiers', key]);
    }
    x('xdotool', ['keydown', 'ctrl', 'click', '4', 'click', '4', 'click', '5', 'keyup', 'ctrl']);
    await h.eval('await window.__inputDone; return null;', 15000);
    assert.equal(await h.zoom(), 1);
    assert.deepEqual(await h.eval('return [innerWidth, devicePixelRatio]'), before);
    assert.equal(await h.close(), 0);
  } finally {
    h.child.kill();
  }
});

// What the host itself wrote on standard error: the libraries' own GLib-style warnings (the
// accessibility bus that Xvfb lacks) are left out.
function hostLines(stderr) {
  return stderr.split('\n').filter((line) => line && !/^(\*\* )?\([\w-]+:\d+\): /.test(line));
}

// A display of the test's own, so that it can be taken away: Xvfb writes its number when ready.
function startDisplay() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1024x768x24'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  return new Promise((resolve, reject) => {
    let text = '';
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({ server, name: `:${text.trim()}` });
    });
    server.once('exit', (code) => reject(new Error(`Xvfb ended with ${code} before it was ready`)));
  });
}

test('losing the display ends the host with 101 and one line', async () => {
  const display = await startDisplay();
  const h = startHarness(profile(), { DISPLAY: display.name });
  try {
    await h.loaded();
    display.server.kill('SIGKILL');
    assert.equal(await exitOf(h.child), 101);
    assert.deepEqual(hostLines(h.stderr()), [`error while running the application: lost the connection to the display ${display.name}`]);
  } finally {
    h.child.kill();
    display.server.kill('SIGKILL');
  }
});

test('a crashed web process gets the document again with its language, and a crash loop ends with 101', async () => {
  const h = startHarness(profile());
  try {
    await h.loaded();
    await h.eval(`document.querySelector('.lang-btn[data-lang="pt"]').click(); return null;`);
    const first = webProcessPid(h.pid);
    let loads = h.loadCount();
    process.kill(first, 'SIGKILL');
    const again = await h.loaded(() => true, 30000, { after: loads });
    assert.equal(again.loaded, 'app://localhost/index.html');
    assert.notEqual(webProcessPid(h.pid), first);
    assert.deepEqual(
      await h.eval(`return [document.documentElement.lang, localStorage.getItem('orvane-sai-lang'),
      document.querySelectorAll('#model-select option').length > 1, await saiHost.invoke('greet', { name: 'again' })]`),
      ['pt', 'pt', true, 'Hello, again! The native host sent this greeting.'],
    );

    loads = h.loadCount();
    process.kill(webProcessPid(h.pid), 'SIGKILL');
    await h.loaded(() => true, 30000, { after: loads });
    process.kill(webProcessPid(h.pid), 'SIGKILL');
    assert.equal(await exitOf(h.child), 101);
    assert.deepEqual(hostLines(h.stderr()), ['error while running the application: the web process ended abnormally 3 times within 60 s']);
  } finally {
    h.child.kill();
  }
});
