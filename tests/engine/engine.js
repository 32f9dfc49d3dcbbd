// Helpers of the engine suite: the real executable and the engine harness (built from the same
// run routine and shell) under the X display that scripts/test starts with xvfb-run, each with a
// private XDG profile so runs never share or touch the user's.
const { spawn, execFile, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');

const ROOT = path.resolve(__dirname, '..', '..');
const BUILD = process.env.SAI_BUILD_DIR || path.join(ROOT, 'build');
const EXECUTABLE = path.join(BUILD, 'sai-tools-orvane');
const HARNESS = path.join(BUILD, 'tests', 'engine', 'sai_engine_harness');
const CLOSE_WINDOW = path.join(BUILD, 'tests', 'engine', 'close_window');
const CLIPBOARD_MANAGER = path.join(BUILD, 'tests', 'engine', 'clipboard_manager');
const CAPTION = 'sai-velquor-orvane';

// motion: false (the default) is a user who turned the desktop's animations off, which the web
// view reports to the page as prefers-reduced-motion: the page then neither glides nor eases, and
// the tests that are not about motion never wait for it.
function makeProfile({ motion = false } = {}) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'sai-engine-'));
  const dirs = { root, data: path.join(root, 'data'), cache: path.join(root, 'cache'), config: path.join(root, 'config') };
  for (const dir of [dirs.data, dirs.cache, dirs.config]) fs.mkdirSync(dir, { recursive: true });
  if (!motion) {
    fs.mkdirSync(path.join(dirs.config, 'gtk-3.0'));
    fs.writeFileSync(path.join(dirs.config, 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-enable-animations=false\n');
  }
  return dirs;
}

// The web view's helper processes may still be writing caches for a moment after the host ends.
function removeProfile(profile) {
  try {
    fs.rmSync(profile.root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch {
    // a leftover temporary folder is not a test failure
  }
}

// No session bus unless a test starts one: the application claims its id there (one instance
// per user), and processes of different tests must not find each other through a shared one.
function profileEnv(profile, extra = {}) {
  return {
    ...process.env,
    XDG_DATA_HOME: profile.data,
    XDG_CACHE_HOME: profile.cache,
    XDG_CONFIG_HOME: profile.config,
    DBUS_SESSION_BUS_ADDRESS: `unix:path=${path.join(profile.root, 'no-bus')}`,
    ...extra,
  };
}

// A session bus of the test's own: resolves with { address, stop }.
function startSessionBus() {
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--print-address=1'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  return new Promise((resolve, reject) => {
    let text = '';
    bus.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({ address: text.trim(), stop: () => bus.kill() });
    });
    bus.once('exit', (code) => reject(new Error(`dbus-daemon ended with ${code} before it was ready`)));
  });
}

function exitOf(child) {
  if (child.exitCode !== null) return Promise.resolve(child.exitCode);
  return new Promise((resolve) => child.once('exit', (code, signal) => resolve(code ?? signal)));
}

function x(tool, args) {
  return execFileSync(tool, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
}

// The visible top-level window with our caption, once it maps (xdotool waits for it).
function findWindow(timeoutMs = 30000) {
  return new Promise((resolve, reject) => {
    execFile(
      'xdotool',
      ['search', '--sync', '--onlyvisible', '--name', `^${CAPTION}$`],
      { encoding: 'utf8', timeout: timeoutMs },
      (error, stdout) => {
        const ids = (stdout || '').trim().split('\n').filter(Boolean);
        if (ids.length) resolve(ids[0]);
        else reject(new Error(`no visible window "${CAPTION}" after ${timeoutMs} ms${error ? `: ${error.message}` : ''}`));
      },
    );
  });
}

// Resolves with `value()` once it is truthy, checking whenever `subscribe` reports a change;
// rejects with `describe()` after the timeout.
function when(subscribe, value, timeoutMs, describe) {
  return new Promise((resolve, reject) => {
    let unsubscribe = () => {};
    const timer = setTimeout(() => {
      unsubscribe();
      reject(new Error(describe()));
    }, timeoutMs);
    const check = () => {
      let result;
      try {
        result = value();
      } catch (error) {
        clearTimeout(timer);
        unsubscribe();
        reject(error);
        return;
      }
      if (!result) return;
      clearTimeout(timer);
      unsubscribe();
      resolve(result);
    };
    unsubscribe = subscribe(check);
    check();
  });
}

// Resolves once `file` exists (watching its folder), or with false after the timeout.
function fileAppears(file, timeoutMs) {
  const subscribe = (check) => {
    const watcher = fs.watch(path.dirname(file), check);
    return () => watcher.close();
  };
  return when(
    subscribe,
    () => fs.existsSync(file),
    timeoutMs,
    () => `${file} did not appear`,
  ).catch(() => false);
}

// The processes below `pid`, as { pid, name } from /proc.
function descendants(pid) {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const close = stat.lastIndexOf(')');
      const name = stat.slice(stat.indexOf('(') + 1, close);
      const ppid = Number(stat.slice(close + 2).split(' ')[1]);
      parents.set(Number(entry), { ppid, name });
    } catch {
      // the process ended while the table was read
    }
  }
  const found = [];
  const walk = (parent) => {
    for (const [child, info] of parents) {
      if (info.ppid === parent) {
        found.push({ pid: child, name: info.name });
        walk(child);
      }
    }
  };
  walk(pid);
  return found;
}

// The web process of the harness or executable `pid`.
function webProcessPid(pid) {
  const web = descendants(pid).filter((p) => p.name.startsWith('WebKitWebProces'));
  if (web.length !== 1) throw new Error(`expected one web process under ${pid}, found ${JSON.stringify(web)}`);
  return web[0].pid;
}

// The peak resident memory of a process in KiB since the last resetPeakMemory.
function peakMemoryKiB(pid) {
  return Number(fs.readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmHWM:\s+(\d+)/)[1]);
}

function resetPeakMemory(pid) {
  fs.writeFileSync(`/proc/${pid}/clear_refs`, '5');
}

function windowInfo(id) {
  const info = x('xwininfo', ['-id', id]);
  const field = (name) => info.match(new RegExp(`${name}:\\s+(\\S+)`))[1];
  return {
    x: Number(field('Absolute upper-left X')),
    y: Number(field('Absolute upper-left Y')),
    width: Number(field('Width')),
    height: Number(field('Height')),
    mapState: field('Map State'),
  };
}

function closeWindow(id) {
  x(CLOSE_WINDOW, [id]);
}

// The harness: eval() runs an async function body in the page and resolves with its value.
// args: ['--empty'] for the engine's floor (a one-line document in place of our page).
function startHarness(profile, extraEnv = {}, { args = [] } = {}) {
  const spawnedAt = performance.timeOrigin + performance.now();
  const child = spawn(HARNESS, args, { env: profileEnv(profile, extraEnv), stdio: ['pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
  const loads = [];
  const hangOffers = [];
  const loadListeners = new Set();
  const replies = [];
  const lines = readline.createInterface({ input: child.stdout });
  lines.on('line', (line) => {
    let message;
    try {
      message = JSON.parse(line);
    } catch {
      return;
    }
    if ('loaded' in message) {
      loads.push(message);
      loadListeners.forEach((listener) => listener());
    } else if ('hangOffered' in message) {
      hangOffers.push(message.hangOffered);
      loadListeners.forEach((listener) => listener());
    } else if (replies.length) {
      replies.shift()(message);
    }
  });
  // A page blocked in a modal loop never answers: fail the call instead of hanging the suite.
  // A change to watch for: a finished load or the harness's end.
  const subscribe = (listener) => {
    loadListeners.add(listener);
    child.on('exit', listener);
    return () => {
      loadListeners.delete(listener);
      child.off('exit', listener);
    };
  };
  const send = (command, timeoutMs = 60000) =>
    new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no answer to ${JSON.stringify(command).slice(0, 80)}`)), timeoutMs);
      replies.push((message) => {
        clearTimeout(timer);
        resolve(message);
      });
      child.stdin.write(`${JSON.stringify(command)}\n`);
    });
  const harness = {
    child,
    pid: child.pid,
    profile,
    spawnedAt,
    stderr: () => stderr,
    // The first finished load whose URI matches: { loaded: uri, startupEnd, timeOrigin, ... }
    // (startupEnd: the page's "startup-end" mark in milliseconds since the epoch, or null).
    loaded(predicate = () => true, timeoutMs = 30000, { after = 0 } = {}) {
      return when(
        subscribe,
        () => {
          const load = loads.slice(after).find((l) => predicate(l.loaded));
          if (load) return load;
          if (child.exitCode !== null) throw new Error(`harness exited ${child.exitCode}: ${stderr}`);
          return null;
        },
        timeoutMs,
        () => `no matching load; loads: ${loads.map((l) => l.loaded).join(', ')}; stderr: ${stderr}`,
      );
    },
    // The bar offered for a page that does not answer: { text, buttons }, once it is shown.
    hangOffered(timeoutMs = 60000) {
      return when(
        subscribe,
        () => {
          if (hangOffers.length) return hangOffers[0];
          if (child.exitCode !== null) throw new Error(`harness exited ${child.exitCode}: ${stderr}`);
          return null;
        },
        timeoutMs,
        () => `no offer to wait or reload; stderr: ${stderr}`,
      );
    },
    async answerHang(answer) {
      return send({ answer });
    },
    // How many loads have finished: pass it as `after` to wait for a later one.
    loadCount: () => loads.length,
    async eval(body, timeoutMs, { world } = {}) {
      const reply = await send(world ? { eval: body, world } : { eval: body }, timeoutMs);
      if (!reply.ok) throw new Error(`page script failed: ${reply.error}`);
      return reply.value;
    },
    async zoom() {
      return (await send({ zoom: true })).zoom;
    },
    // Closes the window as the window manager would and resolves with the exit code.
    async close() {
      if (child.exitCode === null) child.stdin.write(`${JSON.stringify({ close: true })}\n`);
      return exitOf(child);
    },
  };
  return harness;
}

// Resolves once a page expression is truthy, checked in the page on every frame (key presses
// reach the page asynchronously); the page gives up after timeoutMs, so that a failed wait leaves
// no call unanswered.
async function pageUntil(host, expr, what, timeoutMs = 30000) {
  const body = `return await new Promise((resolve, reject) => {
    const giveUp = setTimeout(() => resolve(false), ${Number(timeoutMs)});
    const tick = () => {
      try {
        if (${expr}) {
          clearTimeout(giveUp);
          resolve(true);
        } else requestAnimationFrame(tick);
      } catch (error) {
        clearTimeout(giveUp);
        reject(error);
      }
    };
    tick();
  });`;
  let met;
  try {
    met = await host.eval(body, timeoutMs + 30000);
  } catch (error) {
    // A wait the engine cannot answer ("Unsupported result type", "Completion handler ... is no
    // longer reachable") is most often a web process that ended under it: the host's own words
    // on that go with the failure.
    const said = host
      .stderr()
      .split('\n')
      .filter((line) => /web process/.test(line));
    throw new Error(`waiting for ${what}: ${error.message}${said.length ? `; the host said: ${said.join(' ')}` : ''}`, { cause: error });
  }
  if (!met) throw new Error(`timed out waiting for ${what}`);
}

module.exports = {
  pageUntil,
  BUILD,
  ROOT,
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
  HARNESS,
  fileAppears,
  webProcessPid,
  peakMemoryKiB,
  resetPeakMemory,
};
