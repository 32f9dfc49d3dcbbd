// Helpers of the engine suite: the real executable and the engine harness (built from the same
// run routine and shell) under the X display that scripts/test starts with xvfb-run, each with a
// private XDG profile so runs never share or touch the user's.
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');

const ROOT = path.resolve(__dirname, '..', '..');
const BUILD = process.env.SAI_BUILD_DIR || path.join(ROOT, 'build');
const EXECUTABLE = path.join(BUILD, 'sai-tools-orvane');
const HARNESS = path.join(BUILD, 'tests', 'engine', 'sai_engine_harness');
const CLOSE_WINDOW = path.join(BUILD, 'tests', 'engine', 'close_window');
const CAPTION = 'sai-velquor-orvane';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function makeProfile() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'sai-engine-'));
  const dirs = { root, data: path.join(root, 'data'), cache: path.join(root, 'cache'), config: path.join(root, 'config') };
  for (const dir of [dirs.data, dirs.cache, dirs.config]) fs.mkdirSync(dir, { recursive: true });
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

function profileEnv(profile, extra = {}) {
  return {
    ...process.env,
    XDG_DATA_HOME: profile.data,
    XDG_CACHE_HOME: profile.cache,
    XDG_CONFIG_HOME: profile.config,
    ...extra,
  };
}

function exitOf(child) {
  if (child.exitCode !== null) return Promise.resolve(child.exitCode);
  return new Promise((resolve) => child.once('exit', (code, signal) => resolve(code ?? signal)));
}

function x(tool, args) {
  return execFileSync(tool, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
}

// The visible top-level window with our caption, polled until it maps.
async function findWindow(timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    try {
      const ids = x('xdotool', ['search', '--onlyvisible', '--name', `^${CAPTION}$`]).trim().split('\n').filter(Boolean);
      if (ids.length) return ids[0];
    } catch {
      // xdotool exits 1 while nothing matches
    }
    await sleep(200);
  }
  throw new Error(`no visible window "${CAPTION}" after ${timeoutMs} ms`);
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
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const loads = [];
  const loadWaiters = [];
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
      loadWaiters.splice(0).forEach((waiter) => waiter());
    } else if (replies.length) {
      replies.shift()(message);
    }
  });
  // A page blocked in a modal loop never answers: fail the call instead of hanging the suite.
  const send = (command, timeoutMs = 60000) => new Promise((resolve, reject) => {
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
    async loaded(predicate = () => true, timeoutMs = 30000) {
      const end = Date.now() + timeoutMs;
      for (;;) {
        const load = loads.find((l) => predicate(l.loaded));
        if (load) return load;
        if (Date.now() > end) throw new Error(`no matching load; loads: ${loads.map((l) => l.loaded).join(', ')}; stderr: ${stderr}`);
        if (child.exitCode !== null) throw new Error(`harness exited ${child.exitCode}: ${stderr}`);
        await Promise.race([new Promise((resolve) => loadWaiters.push(resolve)), sleep(250)]);
      }
    },
    async eval(body, timeoutMs) {
      const reply = await send({ eval: body }, timeoutMs);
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

module.exports = {
  BUILD, EXECUTABLE, CAPTION, sleep, makeProfile, removeProfile, profileEnv, exitOf, x, findWindow, windowInfo,
  closeWindow, startHarness, HARNESS,
};
