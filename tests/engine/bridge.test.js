// The command bridge and the opener in the real shell: greet from a page script, the refusals,
// the footer link handed to the system's https handler, and no page API for other origins.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { sleep, makeProfile, removeProfile, x, findWindow, windowInfo, startHarness } = require('./engine');

let h;
let profile;
let server;
let remote;
let recorded;

// A browser stand-in registered as the default handler of http and https in the profile: it
// writes the argument it was started with, and beside it the start-up switches it inherited.
function registerRecorder(p) {
  recorded = path.join(p.root, 'opened.txt');
  const recorder = path.join(p.root, 'record-url');
  fs.writeFileSync(recorder, `#!/bin/sh\nprintf '%s %s\\n' "\${GDK_GL-unset}" "\${WEBKIT_DISABLE_DMABUF_RENDERER-unset}" > '${recorded}.env'\n`
    + `printf '%s\\n' "$1" >> '${recorded}'\n`, { mode: 0o755 });
  const apps = path.join(p.data, 'applications');
  fs.mkdirSync(apps, { recursive: true });
  fs.writeFileSync(path.join(apps, 'sai-test-browser.desktop'), [
    '[Desktop Entry]', 'Type=Application', 'Name=Test browser', `Exec=${recorder} %u`,
    'MimeType=x-scheme-handler/http;x-scheme-handler/https;', '',
  ].join('\n'));
  const defaults = '[Default Applications]\nx-scheme-handler/http=sai-test-browser.desktop\n'
    + 'x-scheme-handler/https=sai-test-browser.desktop\n';
  fs.writeFileSync(path.join(p.config, 'mimeapps.list'), defaults);
}

async function recordedUrls(timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    if (fs.existsSync(recorded)) return fs.readFileSync(recorded, 'utf8').split('\n').filter(Boolean);
    await sleep(200);
  }
  return [];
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
  assert.deepEqual(await recordedUrls(1000), [], 'no refused call opened anything');
});

test('a click on the footer link hands exactly its URL to the https handler and the page stays', async () => {
  const link = await h.eval(`
    const a = document.querySelector('footer a[target="_blank"]');
    a.scrollIntoView({ block: 'center', behavior: 'instant' });
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const box = a.getBoundingClientRect();
    return { href: a.href, x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };`);
  assert.match(link.href, /^https:\/\//);
  const id = await findWindow();
  const origin = windowInfo(id);
  x('xdotool', ['mousemove', String(origin.x + link.x), String(origin.y + link.y), 'click', '1']);
  assert.deepEqual(await recordedUrls(), [link.href]);
  // The shell's start-up switches are its own.
  assert.equal(fs.readFileSync(`${recorded}.env`, 'utf8'), 'unset unset\n');
  await sleep(500);
  assert.equal(await h.eval('return location.href'), 'app://localhost/index.html');
});

test('a frame of another origin gets no page API and its bridge messages are dropped', async () => {
  const seen = await h.eval(`
    const replies = [];
    let report = null;
    window.addEventListener('message', (event) => {
      if (event.data && event.data.type === 'sai-host:reply') replies.push(event.data.id);
      if (event.data && event.data.frameReport) report = event.data.frameReport;
    });
    // The same message from the page itself is answered: the listener above would see a reply.
    window.postMessage({ type: 'sai-host:request', id: 4141, cmd: 'greet', args: { name: 'top' } }, '*');
    const frame = document.createElement('iframe');
    frame.src = '${remote}/frame.html';
    document.body.appendChild(frame);
    const end = Date.now() + 10000;
    while (!report && Date.now() < end) await new Promise((r) => setTimeout(r, 100));
    await new Promise((r) => setTimeout(r, 1500));
    frame.remove();
    return { replies, report };`);
  assert.deepEqual(seen.report, { api: 'undefined', handler: 'undefined' });
  assert.deepEqual(seen.replies, [4141]);
});

test('a page the window navigated to elsewhere gets no page API and no bridge handler', async () => {
  await h.eval(`location.href = '${remote}/';`);
  await h.loaded((uri) => uri.startsWith(remote));
  assert.deepEqual(await h.eval(`return [document.title, typeof window.saiHost,
    typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.saiHost)]`),
  ['elsewhere', 'undefined', 'undefined']);
});
