// The command bridge and the opener in the real shell: greet from a page script, the refusals,
// the footer link handed to the system's https handler, and no page API for other origins.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {
  makeProfile,
  removeProfile,
  x,
  findWindow,
  windowInfo,
  startHarness,
  fileAppears,
  peakMemoryKiB,
  resetPeakMemory,
} = require('./engine');

let h;
let profile;
let server;
let remote;
let recorded;

// A browser stand-in registered as the default handler of http and https in the profile: it
// writes the start-up switches it inherited, then adds the argument it was started with to the
// list of opened URLs.
function registerRecorder(p) {
  recorded = path.join(p.root, 'opened.txt');
  const recorder = path.join(p.root, 'record-url');
  // The list is replaced whole (written beside it, then renamed), so it never shows half written.
  fs.writeFileSync(
    recorder,
    `#!/bin/sh\nprintf '%s %s\\n' "\${GDK_GL-unset}" "\${WEBKIT_DISABLE_DMABUF_RENDERER-unset}" > '${recorded}.env'\n` +
      `{ cat '${recorded}' 2>/dev/null; printf '%s\\n' "$1"; } > '${recorded}.new' && mv '${recorded}.new' '${recorded}'\n`,
    { mode: 0o755 },
  );
  const apps = path.join(p.data, 'applications');
  fs.mkdirSync(apps, { recursive: true });
  fs.writeFileSync(
    path.join(apps, 'sai-test-browser.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Test browser',
      `Exec=${recorder} %u`,
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;',
      '',
    ].join('\n'),
  );
  const defaults =
    '[Default Applications]\nx-scheme-handler/http=sai-test-browser.desktop\n' + 'x-scheme-handler/https=sai-test-browser.desktop\n';
  fs.writeFileSync(path.join(p.config, 'mimeapps.list'), defaults);
}

// What the stand-in recorded; its environment file is written first, the URL list last.
function recordedUrls() {
  return fs.existsSync(recorded) ? fs.readFileSync(recorded, 'utf8').split('\n').filter(Boolean) : [];
}

before(async () => {
  profile = makeProfile();
  registerRecorder(profile);
  server = http.createServer((request, response) => {
    response.setHeader('Content-Type', 'text/html');
    if (request.url === '/frame.html') {
      // A frame of another origin tries the bridge message itself and reports what it sees.
      response.end(`<script>
        parent.postMessage({ type: 'sai-host:request', id: 4242, cmd: 'greet', args: { name: 'frame' } }, '*');
        parent.postMessage({ frameReport: { api: typeof window.saiHost,
          handler: typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.saiHost) } }, '*');
      </script>`);
    } else {
      response.end('<!doctype html><title>elsewhere</title><p>remote page</p>');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  remote = `http://127.0.0.1:${server.address().port}`;
  h = startHarness(profile, { NO_PROXY: '*' });
  await h.loaded();
});

after(async () => {
  if (h && h.child.exitCode === null) await h.close();
  if (server) server.close();
  removeProfile(profile);
});

test('a page script calling greet gets its greeting, and bad calls are rejected with the reason', async () => {
  const results = await h.eval(`
    const settle = (p) => p.then((value) => ({ value }), (error) => ({ error: error.message }));
    return {
      greet: await settle(saiHost.invoke('greet', { name: 'Ana' })),
      missing: await settle(saiHost.invoke('greet', {})),
      notText: await settle(saiHost.invoke('greet', { name: 42 })),
      unknown: await settle(saiHost.invoke('shutdown', {})),
      openPath: await settle(saiHost.opener.openPath('/tmp')),
      outOfScope: await settle(saiHost.opener.openUrl('file:///etc/passwd')),
      namedProgram: await settle(saiHost.opener.openUrl('https://www.orvane.com', 'xterm')),
      version: await settle(saiHost.app.getVersion()),
    };`);
  assert.deepEqual(results.greet, { value: 'Hello, Ana! The native host sent this greeting.' });
  assert.deepEqual(results.missing, { error: 'command "greet": missing key "name"' });
  assert.deepEqual(results.notText, { error: 'command "greet": key "name" must be a text' });
  assert.deepEqual(results.unknown, { error: 'command "shutdown" is not served' });
  assert.deepEqual(results.openPath, { error: 'command "plugin:opener|open_path" is not allowed for window "main"' });
  assert.match(results.outOfScope.error, /is not in the allowed scope/);
  assert.match(results.namedProgram.error, /opening with the program "xterm" is not allowed/);
  assert.deepEqual(results.version, { value: '1.0.0' });
  // Refusals answer before anything is started, so nothing can still be on its way.
  assert.deepEqual(recordedUrls(), [], 'no refused call opened anything');
});

test('a click on the footer link hands exactly its URL to the https handler and the page stays', async () => {
  const link = await h.eval(`
    window.__footerClick = new Promise((resolve) => window.addEventListener('click',
      (event) => resolve({ prevented: event.defaultPrevented }), { once: true }));
    const a = document.querySelector('footer a[target="_blank"]');
    a.scrollIntoView({ block: 'center', behavior: 'instant' });
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const box = a.getBoundingClientRect();
    return { href: a.href, x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };`);
  assert.match(link.href, /^https:\/\//);
  const id = await findWindow();
  const origin = windowInfo(id);
  const opened = fileAppears(recorded, 15000);
  x('xdotool', ['mousemove', String(origin.x + link.x), String(origin.y + link.y), 'click', '1']);
  // The click reached the page and the link-click script took it from the web view.
  assert.deepEqual(await h.eval('return await window.__footerClick'), { prevented: true });
  assert.equal(await h.eval('return location.href'), 'app://localhost/index.html');
  assert.ok(await opened, 'the https handler was started');
  assert.deepEqual(recordedUrls(), [link.href]);
  // The shell's start-up switches are its own.
  assert.equal(fs.readFileSync(`${recorded}.env`, 'utf8'), 'unset unset\n');
});

// The documents' policy refuses frames of any other origin before they load; the relay's own
// check (the host's world exists in the top document of the private origin only) stays behind it.
test('a frame of another origin is refused before it loads and its bridge messages never arrive', async () => {
  const seen = await h.eval(`
    const replies = [];
    let refused;
    const violation = new Promise((resolve) => { refused = resolve; });
    document.addEventListener('securitypolicyviolation', (event) => refused(event.violatedDirective), { once: true });
    const sentinelAnswered = new Promise((resolve) => {
      window.addEventListener('message', (event) => {
        if (event.data && event.data.type === 'sai-host:reply') {
          replies.push(event.data.id);
          if (event.data.id === 4343) resolve();
        }
      });
    });
    // The same message from the page itself is answered: the listener above would see a reply.
    window.postMessage({ type: 'sai-host:request', id: 4141, cmd: 'greet', args: { name: 'top' } }, '*');
    const frame = document.createElement('iframe');
    frame.src = '${remote}/frame.html';
    document.body.appendChild(frame);
    const directive = await violation;
    window.postMessage({ type: 'sai-host:request', id: 4343, cmd: 'greet', args: { name: 'after' } }, '*');
    await sentinelAnswered;
    frame.remove();
    return { replies, directive };`);
  assert.equal(seen.directive, 'frame-src');
  assert.deepEqual(seen.replies, [4141, 4343]);
});

test('the page API cannot be replaced, extended or emptied by page script', async () => {
  const result = await h.eval(`
    const original = saiHost.invoke;
    const attempts = {};
    const acts = {
      replaceInvoke: () => { 'use strict'; saiHost.invoke = () => Promise.resolve('forged'); },
      redefineInvoke: () => { 'use strict'; Object.defineProperty(saiHost, 'invoke', { value: () => 'forged' }); },
      replaceApp: () => { 'use strict'; saiHost.app = {}; },
      deleteOpener: () => { 'use strict'; delete saiHost.opener; },
      addMember: () => { 'use strict'; saiHost.extra = 1; },
    };
    for (const [name, act] of Object.entries(acts)) {
      try {
        act();
        attempts[name] = 'allowed';
      } catch (error) {
        attempts[name] = error.constructor.name;
      }
    }
    return { attempts, frozen: Object.isFrozen(saiHost), sameInvoke: saiHost.invoke === original,
      opener: typeof saiHost.opener.openUrl, extra: 'extra' in saiHost,
      greet: await saiHost.invoke('greet', { name: 'Li' }) };`);
  assert.deepEqual(result.attempts, {
    replaceInvoke: 'TypeError',
    redefineInvoke: 'TypeError',
    replaceApp: 'TypeError',
    deleteOpener: 'TypeError',
    addMember: 'TypeError',
  });
  assert.deepEqual([result.frozen, result.sameInvoke, result.opener, result.extra], [true, true, 'function', false]);
  assert.equal(result.greet, 'Hello, Li! The native host sent this greeting.');
});

// The host's peak memory (VmHWM, reset before the call) while a call far over the 1 MiB cap is
// refused: a copy of the call would show as tens of MiB.
const OVERSIZED_MIB = 64;

async function hostPeakGrowthMiB(call) {
  resetPeakMemory(h.pid);
  const before = peakMemoryKiB(h.pid);
  const answer = await call();
  return { answer, grownMiB: (peakMemoryKiB(h.pid) - before) / 1024 };
}

test('a call over the bridge cap is refused before it crosses to the host', async () => {
  const { answer, grownMiB } = await hostPeakGrowthMiB(() =>
    h.eval(
      `
    const name = 'x'.repeat(${OVERSIZED_MIB} << 20);
    return saiHost.invoke('greet', { name }).then(() => 'answered', (error) => error.message);`,
      120000,
    ),
  );
  assert.equal(answer, 'bridge message is too large');
  assert.ok(grownMiB < 8, `the host's peak grew by ${grownMiB.toFixed(1)} MiB`);
  // Just under the cap still goes through.
  assert.equal(
    await h.eval(`
    const name = 'y'.repeat((1 << 20) - 64);
    return (await saiHost.invoke('greet', { name })).length;`),
    'Hello, !'.length + (1 << 20) - 64 + ' The native host sent this greeting.'.length,
  );
});

// Last: it takes the window away from the private origin.
test('a page the window navigated to elsewhere gets no page API and no bridge handler', async () => {
  await h.eval(`location.href = '${remote}/';`);
  await h.loaded((uri) => uri.startsWith(remote));
  assert.deepEqual(
    await h.eval(`return [document.title, typeof window.saiHost,
    typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.saiHost)]`),
    ['elsewhere', 'undefined', 'undefined'],
  );
});
