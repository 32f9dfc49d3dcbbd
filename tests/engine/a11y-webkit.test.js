// What a screen reader gets from the real window, read on the accessibility bus (AT-SPI) as a
// screen reader reads it: a diagnosis that appears takes the focus as one object whose name is its
// title and whose description says its severity and whether it needs the technical service (the
// focus event is what a screen reader speaks from in this engine; it ignores a focused heading, and
// a live region's insertions do not reach the bus); every visible text of the result is in the
// tree, the code line once and in reading order; after a language switch the names on the bus are
// the new language's, also through the client cache that a screen reader reads them from.
// Run under xvfb-run, after the build (scripts/test does both).
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const { EventEmitter } = require('node:events');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const { ROOT, makeProfile, removeProfile, startHarness, startSessionBus, findWindow, x, pageUntil } = require('./engine');
const { startNutServer } = require('../nut/server');

const profile = makeProfile();
after(() => removeProfile(profile));

const STRINGS = JSON.parse(fs.readFileSync(path.join(ROOT, 'src', 'i18n', 'strings.json'), 'utf8'));
const norm = (s) =>
  String(s || '')
    .replace(/\s+/g, ' ')
    .trim()
    .toLocaleLowerCase();

// The probe on the bus: its events in order, and the tree on request.
function startProbe(env) {
  const child = spawn('/usr/bin/python3', [path.join(__dirname, 'atspi_probe.py')], {
    env: { ...process.env, ...env },
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  const events = [];
  const bus = new EventEmitter();
  let stderr = '';
  child.stderr.on('data', (c) => {
    stderr += c;
  });
  readline.createInterface({ input: child.stdout }).on('line', (line) => {
    const m = JSON.parse(line);
    if (m.tree) bus.emit('tree', m);
    else if (m.ready) bus.emit('ready');
    else {
      events.push(m);
      bus.emit('event', m);
    }
  });
  const ended = new Promise((resolve) => child.once('exit', resolve));
  const fail = (what) => new Error(`${what}; probe stderr: ${stderr}; events: ${JSON.stringify(events.slice(-12))}`);
  const probe = {
    ready: new Promise((resolve, reject) => {
      bus.once('ready', resolve);
      ended.then(() => reject(fail('the probe ended before it listened')));
    }),
    mark: () => events.length,
    // The first event from `from` on that the predicate accepts.
    event(predicate, what, from = 0, timeoutMs = 30000) {
      const seen = events.slice(from).find(predicate);
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => {
          bus.off('event', on);
          reject(fail(`no event: ${what}`));
        }, timeoutMs);
        const on = (m) => {
          if (!predicate(m)) return;
          clearTimeout(timer);
          bus.off('event', on);
          resolve(m);
        };
        bus.on('event', on);
      });
    },
    tree() {
      return new Promise((resolve, reject) => {
        bus.once('tree', (m) => (m.found ? resolve(m.tree) : reject(fail('no document on the bus'))));
        child.stdin.write(`${JSON.stringify({ cmd: 'tree' })}\n`);
      });
    },
    stop() {
      child.stdin.end();
      child.kill();
      return ended;
    },
  };
  return probe;
}

// The flattened subtree of the object with this id, and its text as a reader reads it.
function subtree(tree, id) {
  const at = tree.findIndex((n) => n.id === id);
  if (at < 0) return null;
  const nodes = [tree[at]];
  for (let i = at + 1; i < tree.length && tree[i].depth > tree[at].depth; i++) nodes.push(tree[i]);
  const said = nodes.map((n) => `${n.name} ${n.text.replace(/\ufffc/g, ' ')}`).join(' ');
  return { root: tree[at], nodes, said: norm(said) };
}

// The result's visible texts in the page, each as one piece (hidden and aria-hidden parts left out).
const RESULT_TEXTS = `return (() => {
  const root = document.querySelector('#result-section .result');
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const out = [];
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const el = n.parentElement;
    if (!n.data.trim() || el.closest('[aria-hidden="true"]') || !el.getClientRects().length) continue;
    if (getComputedStyle(el).visibility === 'hidden') continue;
    out.push(n.data);
  }
  return out;
})();`;

async function openWindow(env) {
  const host = startHarness(profile, env);
  await host.loaded();
  const id = await findWindow();
  x('xdotool', ['windowfocus', '--sync', id]);
  const key = (...names) => {
    for (const name of names) x('xdotool', ['key', '--window', id, '--clearmodifiers', name]);
  };
  return { host, id, key, until: (expr, what) => pageUntil(host, expr, what) };
}

// Types a query into the search and opens its first result with Enter, then a model with Enter if
// the result asks for one.
async function searchAndOpen(w, probe, query) {
  const from = probe.mark();
  w.key('slash');
  await w.until("document.activeElement.id === 'search-input'", 'focus on "/"');
  w.key('ctrl+a', 'BackSpace');
  x('xdotool', ['type', '--window', w.id, '--delay', '40', query]);
  await w.until("document.querySelectorAll('#search-list [role=option]').length > 0", 'search results');
  w.key('Return');
  await w.until(
    "document.activeElement.closest('.search-model') || document.activeElement.closest('#result-section')",
    'a model chooser or the result',
  );
  const chooser = await w.host.eval("return document.activeElement.closest('.search-model') ? document.activeElement.textContent : null;");
  if (chooser !== null) {
    // The chooser of the family's models: its first button is said by its model.
    const said = await probe.event((e) => e.event.endsWith('focused') && e.role === 'push button', 'focus on the chooser', from);
    assert.equal(said.name, chooser, 'the focused model button is said by its name');
    w.key('Return');
  }
  await w.until("document.activeElement.closest('#result-section')", 'the result in focus');
}

async function withBus(fn) {
  const bus = await startSessionBus();
  const env = { DBUS_SESSION_BUS_ADDRESS: bus.address };
  // What a screen reader does as it starts: tell the desktop that assistive technology listens.
  execFileSync(
    'dbus-send',
    [
      '--session',
      '--print-reply',
      '--dest=org.a11y.Bus',
      '/org/a11y/bus',
      'org.freedesktop.DBus.Properties.Set',
      'string:org.a11y.Status',
      'string:IsEnabled',
      'variant:boolean:true',
    ],
    { env: { ...process.env, ...env }, stdio: 'ignore' },
  );
  const probe = startProbe(env);
  let w = null;
  try {
    await probe.ready;
    w = await openWindow(env);
    // A reader that runs reads a window's objects in bulk when it first meets it. This engine's web
    // process can crash when that first read falls in the middle of a view switch (a backtrace on
    // the cache's GetItems call, in about 1 run in 9 under load), so the probe meets the window
    // first, as a reader started before the application does.
    await probe.tree();
    await fn(w, probe);
    // The page that answered must be the page the test drove: a web process that ended and came
    // back would leave a test passing on a page reloaded under it.
    assert.doesNotMatch(w.host.stderr(), /web process ended/, 'the web process ended during the test');
  } finally {
    if (w) await w.host.close();
    await probe.stop();
    bus.stop();
  }
}

// What the focus event of a diagnosis must carry, read from the page itself.
const EXPECTED = `return (() => {
  const article = document.querySelector('#result-section .result');
  return {
    title: document.getElementById('result-title').textContent,
    severity: article.querySelector('.sev-badge').textContent,
    service: article.querySelector('.res-meta-item:last-child .v').textContent,
    code: article.querySelector('.result-ref .lcd') ? article.querySelector('.result-ref .lcd').textContent : null,
    label: article.querySelector('.res-code-label') ? article.querySelector('.res-code-label').textContent : null,
  };
})();`;

async function checkSpokenDiagnosis(w, probe, from, lang) {
  const want = await w.host.eval(EXPECTED);
  const focus = await probe.event((e) => e.event.endsWith('focused') && e.id === 'result-article', `focus on the result (${lang})`, from);
  assert.equal(focus.role, 'article', lang);
  assert.equal(focus.name, want.title, lang);
  for (const part of [want.severity, want.service])
    assert.ok(norm(focus.desc).includes(norm(part)), `${lang}: "${part}" in "${focus.desc}"`);
  const tree = await probe.tree();
  const result = subtree(tree, 'result-article');
  assert.ok(result, `${lang}: the result on the bus`);
  const missing = (await w.host.eval(RESULT_TEXTS)).filter((piece) => !result.said.includes(norm(piece)));
  assert.deepEqual(missing, [], `${lang}: visible texts of the result missing from the tree`);
  if (want.code) {
    const line = subtree(tree, 'result-code');
    assert.ok(line, `${lang}: the code line on the bus`);
    assert.ok(line.said.startsWith(`${norm(want.label)} ${norm(want.code)}`), `${lang}: code line read as "${line.said}"`);
    assert.ok(!line.said.includes('88'), `${lang}: the unlit segments are read: "${line.said}"`);
    assert.equal(line.said.split(norm(want.code)).length - 1, 1, `${lang}: code read once: "${line.said}"`);
  }
}

// Names on the bus that are a Spanish UI text where the English one differs.
function staleSpanishNames(tree) {
  const spanish = new Set();
  for (const v of Object.values(STRINGS)) {
    if (v && typeof v.es === 'string' && v.es !== v.en && v.es.length >= 6) spanish.add(norm(v.es));
  }
  return tree.filter(
    (n) => n.name && [...spanish].some((es) => norm(n.name) === es || (es.split(' ').length >= 3 && norm(n.name).includes(es))),
  );
}

test('a screen reader hears each diagnosis as it appears, and the names of the language on screen', async () => {
  await withBus(async (w, probe) => {
    // Spanish, from the search: its title, severity and service in the focus event; the tree
    // holds the whole result, the code line once: an error code, an alert code with its icons and
    // an LED pattern with its lamps.
    let from;
    for (const query of ['F14', 'OL', 'LED rojo fijo']) {
      from = probe.mark();
      await searchAndOpen(w, probe, query);
      await checkSpokenDiagnosis(w, probe, from, `es, ${query}`);
    }

    // The model changed with each search: the query types the last model cannot use, and only
    // those, are said to be not applicable (a title that changed without an event stays stale).
    const notApplicable = STRINGS['step.2.not_applicable'].es;
    const disabled = await w.host.eval('return document.querySelectorAll(\'input[name="qtype"]:disabled\').length;');
    const saidNa = (await probe.tree()).filter((n) => n.name === notApplicable || n.desc === notApplicable);
    assert.equal(saidNa.length, disabled, `"${notApplicable}" said ${saidNa.length} times for ${disabled} disabled types`);

    // No control's name starts or ends with a drawn symbol ("🖨", "→", "##"): a reader would say it.
    const SYMBOL_EDGE = /^[^\p{L}\p{N}]|[^\p{L}\p{N}%).…]$/u;
    const CONTROLS = new Set(['push button', 'toggle button', 'radio button', 'page tab', 'link', 'combo box']);
    const symbols = (await probe.tree()).filter((n) => CONTROLS.has(n.role) && n.name && SYMBOL_EDGE.test(n.name.trim()));
    assert.deepEqual(
      symbols.map((n) => `${n.role}: ${n.name}`),
      [],
      'control names with a symbol at an edge',
    );

    // A language switch by keyboard: the focus stays on the pressed button, said again in the
    // new language, and no name on the bus is left in Spanish.
    from = probe.mark();
    await w.host.eval('document.querySelector(\'.lang-btn[data-lang="en"]\').focus(); return null;');
    w.key('space');
    await w.until("document.documentElement.lang === 'en' && document.activeElement.dataset.lang === 'en'", 'English on screen');
    await probe.event((e) => e.event.endsWith('focused') && e.role === 'toggle button', 'the language button said again', from);
    const stale = staleSpanishNames(await probe.tree());
    assert.deepEqual(
      stale.map((n) => `${n.role}: ${n.name}`),
      [],
      'names still in Spanish after the switch to English',
    );

    // Portuguese, then a diagnosis opened from the steps' result by the search again.
    await w.host.eval('document.querySelector(\'.lang-btn[data-lang="pt"]\').focus(); return null;');
    w.key('space');
    await w.until("document.documentElement.lang === 'pt'", 'Portuguese on screen');
    from = probe.mark();
    await searchAndOpen(w, probe, 'sobrecarga');
    await checkSpokenDiagnosis(w, probe, from, 'pt');
  });
});

test('a screen reader hears the diagnosis of an overloaded unit that a NUT server reports, in es, en and pt', async () => {
  const server = startNutServer({
    'sala-tri': ['Three-phase rack', { 'ups.model': 'OV-VF3113-20K-V.10', 'ups.status': 'OL OVER', 'ups.load': '128' }],
  });
  try {
    const address = `127.0.0.1:${await server.port}`;
    await withBus(async (w, probe) => {
      const open = 'document.querySelector(\'#nut-units > li[data-unit$="/sala-tri"] .nut-open\')';
      await w.host.eval(`document.getElementById('section-tab-conectados').click();
        document.getElementById('nut-address').value = ${JSON.stringify(address)};
        document.getElementById('nut-add').requestSubmit(); return null;`);
      await w.until(open, 'the unit with its diagnosis');
      for (const lang of ['es', 'en', 'pt']) {
        await w.host.eval(`document.querySelector('.lang-btn[data-lang="${lang}"]').click();
          document.getElementById('section-tab-conectados').click(); return null;`);
        await w.until(`document.documentElement.lang === '${lang}' && ${open} && !${open}.closest('[hidden]')`, `the unit in ${lang}`);
        await w.host.eval(`${open}.focus(); return null;`);
        await w.until(`document.activeElement === ${open}`, "focus on the unit's diagnosis");
        const from = probe.mark();
        w.key('Return');
        await w.until("document.activeElement.id === 'result-article'", 'the result in focus');
        await checkSpokenDiagnosis(w, probe, from, `${lang}, from the unit`);
      }
    });
  } finally {
    await server.stop();
  }
});
