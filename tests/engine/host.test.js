// The real host in WebKitGTK under Xvfb: the window, the private origin and its policy, local
// storage, zoom keys, shutdown, one instance per user, the log, the no-display and address-space
// failures, losing the display, a crashing web process and one that stops answering.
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
  startSessionBus,
  CLIPBOARD_MANAGER,
  exitOf,
  x,
  findWindow,
  windowInfo,
  closeWindow,
  startHarness,
  webProcessPid,
  pageUntil,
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

test('the page comes from the private origin with the built bytes and a policy that allows only its own code and origin', async () => {
  const h = startHarness(profile());
  try {
    await h.loaded();
    assert.equal(await h.eval('return location.href'), 'app://localhost/index.html');
    const built = fs.readFileSync(path.join(BUILD, 'page', 'index.html'));
    const responses = await h.eval(`
      const out = {};
      for (const p of ['/index.html', '/', '/indx.html', '/fonts/manrope-latin-400-normal.woff2', '/images/ov-mrv_sai_imagen.webp', '/families.js']) {
        const r = await fetch(p);
        const body = new Uint8Array(await r.arrayBuffer());
        out[p] = { status: r.status, type: r.headers.get('content-type'), csp: r.headers.get('content-security-policy'), length: body.length };
      }
      await document.fonts.ready;
      out.fonts = [...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family);
      return out;`);
    const policy = responses['/index.html'].csp;
    assert.match(policy, /^default-src 'none'; script-src 'self' 'sha256-[A-Za-z0-9+/]+=*'/);
    assert.doesNotMatch(policy, /script-src[^;]*'unsafe-inline'/);
    for (const p of ['/index.html', '/', '/indx.html']) {
      assert.deepEqual(responses[p], { status: 200, type: 'text/html', csp: policy, length: built.length }, p);
    }
    const font = fs.statSync(path.join(BUILD, 'page', 'fonts', 'manrope-latin-400-normal.woff2')).size;
    assert.deepEqual(responses['/fonts/manrope-latin-400-normal.woff2'], { status: 200, type: 'font/woff2', csp: null, length: font });
    assert.ok(responses.fonts.includes('Manrope'), `fonts loaded: ${responses.fonts}`);
    // The knowledge base's pictures and fault families are files of their own beside the document.
    for (const [p, type] of [
      ['/images/ov-mrv_sai_imagen.webp', 'image/webp'],
      ['/families.js', 'text/javascript'],
    ]) {
      const size = fs.statSync(path.join(BUILD, 'page', p)).size;
      assert.deepEqual(responses[p], { status: 200, type, csp: null, length: size }, p);
    }

    // The page's own script ran (the model list is built); script put into the page later does
    // not, and nothing is fetched from the network.
    const probe = await h.eval(`
      const violations = [];
      document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
      const script = document.createElement('script');
      script.textContent = 'window.__injected = true;';
      document.body.append(script);
      const img = document.createElement('img');
      img.src = 'https://example.invalid/pixel.png';
      document.body.append(img);
      let fetched = 'yes';
      try { await fetch('https://example.invalid/'); } catch { fetched = 'refused'; }
      const data = document.createElement('img');
      const shown = new Promise((resolve) => { data.onload = () => resolve(true); data.onerror = () => resolve(false); });
      data.src = 'data:image/gif;base64,R0lGODlhAQABAAAAACw=';
      const dataShown = await shown;
      await new Promise((resolve) => setTimeout(resolve, 0));
      return { models: document.querySelectorAll('#model-select option').length > 1, injected: window.__injected === true,
               violations: [...new Set(violations)].sort(), fetched, dataShown };`);
    assert.deepEqual(probe, {
      models: true,
      injected: false,
      violations: ['connect-src', 'img-src', 'script-src-elem'],
      fetched: 'refused',
      dataShown: true,
    });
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

test('a profile that cannot be written is said once at start, in view and to screen readers', async () => {
  const blocked = profile();
  // A file where the data folder should be: nothing can be written below it, not even by root.
  const data = path.join(blocked.root, 'not-a-folder');
  fs.writeFileSync(data, 'a file');
  const h = startHarness(blocked, { XDG_DATA_HOME: data });
  try {
    await h.loaded();
    await pageUntil(h, "!document.getElementById('profile-notice').hidden", 'the profile notice');
    const [shown, text] = await h.eval(`const n = document.getElementById('profile-notice');
      return [n.getClientRects().length > 0, n.textContent];`);
    assert.equal(shown, true);
    assert.match(text, /no se guardarán/);
    await pageUntil(h, "document.getElementById('announcer').textContent.includes('no se guardarán')", 'the announcement');
    assert.equal(await h.close(), 0);
  } finally {
    h.child.kill();
  }
  const writable = startHarness(profile());
  try {
    await writable.loaded();
    assert.equal(await writable.eval("return await window.saiHost.invoke('plugin:app|profile')").then((r) => r.kept), true);
    assert.equal(await writable.eval("return document.getElementById('profile-notice').hidden"), true);
    assert.equal(await writable.close(), 0);
  } finally {
    writable.child.kill();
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

// The lines on standard error that are not the host process's own library warnings: the
// host's lines and anything its helper processes wrote.
function linesBesidesHostWarnings(stderr, pid) {
  return stderr.split('\n').filter((line) => line && !new RegExp(`^(\\*\\* )?\\([\\w-]+:${pid}\\): `).test(line));
}

test("losing the display while the web process starts leaves one line, the host's", async () => {
  const display = await startDisplay();
  const h = startHarness(profile(), { DISPLAY: display.name });
  const stderrClosed = new Promise((resolve) => h.child.stderr.once('close', resolve));
  let web = null;
  try {
    // Caught as soon as it exists, so that it meets the lost display only when it goes on.
    while (!web && h.child.exitCode === null) {
      try {
        web = webProcessPid(h.pid);
      } catch {
        await new Promise((resolve) => setImmediate(resolve));
      }
    }
    process.kill(web, 'SIGSTOP');
    display.server.kill('SIGKILL');
    assert.equal(await exitOf(h.child), 101);
    try {
      process.kill(web, 'SIGCONT');
    } catch {
      // ended with the host
    }
    await stderrClosed;
    assert.deepEqual(linesBesidesHostWarnings(h.stderr(), h.pid), [
      `error while running the application: lost the connection to the display ${display.name}`,
    ]);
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

test('a second launch brings the first window forward and ends at once with 0', async () => {
  const bus = await startSessionBus();
  const env = profileEnv(profile(), { DBUS_SESSION_BUS_ADDRESS: bus.address });
  const first = spawn(EXECUTABLE, [], { env, stdio: ['ignore', 'ignore', 'ignore'] });
  try {
    const id = await findWindow();
    // Out of sight, as a window behind others or minimised would be.
    x('xdotool', ['windowunmap', '--sync', id]);
    assert.equal(windowInfo(id).mapState, 'IsUnMapped');
    const second = spawn(EXECUTABLE, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    second.stderr.on('data', (chunk) => {
      stderr += chunk;
    });
    assert.equal(await exitOf(second), 0);
    assert.equal(hostLines(stderr).length, 0, stderr);
    assert.equal(await findWindow(), id);
    assert.equal(windowInfo(id).mapState, 'IsViewable');
    closeWindow(id);
    assert.equal(await exitOf(first), 0);
  } finally {
    first.kill();
    bus.stop();
  }
});

test('--verbose writes the debug lines of the host and the libraries; by default they stay out', async () => {
  const run = async (args) => {
    const child = spawn(EXECUTABLE, args, { env: profileEnv(profile()), stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (chunk) => {
      stderr += chunk;
    });
    try {
      closeWindow(await findWindow());
      assert.equal(await exitOf(child), 0);
    } finally {
      child.kill();
    }
    return stderr;
  };
  const verbose = await run(['--verbose']);
  assert.match(verbose, /sai-DEBUG: [\d:.]+: profile: \S+/);
  assert.match(verbose, /GLib-GIO-DEBUG/);
  const quiet = await run([]);
  assert.doesNotMatch(quiet, /-DEBUG/);
});

test('an address-space limit the engine cannot start under ends with 101 and one line', async () => {
  const command = `ulimit -v 4194304 && exec '${EXECUTABLE}'`;
  const child = spawn('sh', ['-c', command], { env: profileEnv(profile()), stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
  assert.equal(await exitOf(child), 101);
  assert.equal(stderr, 'Failed to setup app: the address-space limit (ulimit -v) of 4096 MiB is below the 6144 MiB the web engine needs\n');
});

test('a web process that stops answering gets an offer to wait or reload in the page language, and reload brings the page back', async () => {
  const h = startHarness(profile());
  let stopped = null;
  try {
    await h.loaded();
    await h.eval(`document.querySelector('.lang-btn[data-lang="pt"]').click(); return null;`);
    // The page reports its language before this answer comes back.
    await h.eval('return document.documentElement.lang');
    stopped = webProcessPid(h.pid);
    process.kill(stopped, 'SIGSTOP');
    // Input the engine waits on: it notices the silence.
    const id = await findWindow();
    x('xdotool', ['windowfocus', '--sync', id]);
    x('xdotool', ['mousemove', '--window', id, '400', '300']);
    x('xdotool', ['key', '--window', id, 'Tab']);
    x('xdotool', ['click', '1']);
    const offer = await h.hangOffered();
    assert.equal(offer.text, 'A página não está a responder. Pode esperar que responda ou voltar a carregá-la.');
    assert.deepEqual(offer.buttons.sort(), ['Esperar', 'Voltar a carregar']);
    const loads = h.loadCount();
    await h.answerHang('reload');
    const again = await h.loaded(() => true, 30000, { after: loads });
    assert.equal(again.loaded, 'app://localhost/index.html');
    assert.notEqual(webProcessPid(h.pid), stopped);
    assert.equal(await h.eval('return document.documentElement.lang'), 'pt');
    assert.equal(await h.close(), 0);
    assert.doesNotMatch(h.stderr(), /ended abnormally/);
  } finally {
    if (stopped) {
      try {
        process.kill(stopped, 'SIGCONT');
      } catch {
        // already gone: the reload ended it
      }
    }
    h.child.kill();
  }
});

test('text the page copied is handed to the clipboard manager when the window closes', async () => {
  const manager = spawn(CLIPBOARD_MANAGER, [], { stdio: ['ignore', 'pipe', 'ignore'] });
  let out = '';
  const changed = new Set();
  manager.stdout.on('data', (chunk) => {
    out += chunk;
    changed.forEach((listener) => listener());
  });
  const printed = (text) =>
    new Promise((resolve) => {
      const check = () => out.includes(text) && (changed.delete(check), resolve());
      changed.add(check);
      check();
    });
  const h = startHarness(profile());
  try {
    await printed('ready\n');
    await h.loaded();
    await h.eval("await navigator.clipboard.writeText('Informe SAI: E05 ventilador'); return null;");
    assert.equal(await h.close(), 0);
    await printed('Informe SAI: E05 ventilador\n');
    assert.match(out, /saved 27\nInforme SAI: E05 ventilador\n/);
  } finally {
    h.child.kill();
    manager.kill();
  }
});
