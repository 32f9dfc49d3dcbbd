// Client of probe-host (tests/engine/probe_host.cpp): the application's own shell and start-up in
// WebKitGTK, driven over its standard input and output. Needs a display (run under xvfb-run).
//
//   ensureProbe();                                     // builds probe-host when needed
//   const host = await ProbeHost.start({ profile });   // profile: a directory for the web view's
//   await host.loaded();                               //   storage; a fresh one when omitted
//   const title = await host.run('return document.title;');
//   await host.close();                                // ends the process as closing the window does
//
// run() takes the body of an async function; its value comes back as JSON.

const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');

const ROOT = path.resolve(__dirname, '..', '..');
const BUILD = path.resolve(ROOT, process.env.SAI_BUILD_DIR || process.env.BUILD_DIR || 'build');
const PROBE = path.join(BUILD, 'probe-host');

// Builds probe-host from the build's host libraries when it is missing or older than they are.
function ensureProbe() {
  execFileSync(path.join(__dirname, 'build-probe'), [BUILD], { stdio: ['ignore', 'inherit', 'inherit'] });
  return PROBE;
}

function freshProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'sai-probe-'));
}

// The web view's profile folders, named after the application identifier, go under
// XDG_DATA_HOME and XDG_CACHE_HOME. cacheHome keeps the caches of the libraries underneath (font
// configuration, media registry) between runs while the application's own folder starts empty.
const APP_ID = 'com.orvane.saivelquor';
function profileEnv(profile, cacheHome) {
  if (cacheHome) fs.rmSync(path.join(cacheHome, APP_ID), { recursive: true, force: true });
  return {
    ...process.env,
    XDG_DATA_HOME: path.join(profile, 'data'),
    XDG_CACHE_HOME: cacheHome || path.join(profile, 'cache'),
    XDG_CONFIG_HOME: path.join(profile, 'config'),
  };
}

class ProbeHost {
  static async start({ profile = freshProfile(), cacheHome, empty = false, timeoutMs = 30000 } = {}) {
    return new ProbeHost(profile, cacheHome, empty ? ['--empty'] : [], timeoutMs);
  }

  constructor(profile, cacheHome, args, timeoutMs) {
    this.profile = profile;
    this.timeoutMs = timeoutMs;
    this.spawnedAt = performance.timeOrigin + performance.now();
    this.child = spawn(PROBE, args, { env: profileEnv(profile, cacheHome), stdio: ['pipe', 'pipe', 'pipe'] });
    this.pid = this.child.pid;
    this.events = [];
    this.waiters = [];
    this.stderr = '';
    this.exit = new Promise((resolve) => this.child.on('exit', (code, signal) => {
      this.exited = { code, signal };
      this.flushWaiters();
      resolve(this.exited);
    }));
    this.child.stderr.on('data', (d) => { this.stderr += d; });
    readline.createInterface({ input: this.child.stdout }).on('line', (line) => {
      let event;
      try { event = JSON.parse(line); } catch { return; }
      this.events.push(event);
      this.flushWaiters();
    });
  }

  flushWaiters() {
    for (const w of [...this.waiters]) {
      const i = this.events.findIndex(w.match);
      if (i >= 0) {
        this.waiters.splice(this.waiters.indexOf(w), 1);
        clearTimeout(w.timer);
        w.resolve(this.events.splice(i, 1)[0]);
      } else if (this.exited) {
        this.waiters.splice(this.waiters.indexOf(w), 1);
        clearTimeout(w.timer);
        w.reject(new Error(`probe-host ended (${JSON.stringify(this.exited)}): ${this.stderr.trim()}`));
      }
    }
  }

  next(match) {
    return new Promise((resolve, reject) => {
      const w = { match, resolve, reject };
      w.timer = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(w), 1);
        reject(new Error(`probe-host: no answer within ${this.timeoutMs} ms`));
      }, this.timeoutMs);
      this.waiters.push(w);
      this.flushWaiters();
    });
  }

  // The next finished load: { uri, startupEnd } (startupEnd: the page's mark, epoch ms).
  loaded() {
    return this.next((e) => e.event === 'loaded');
  }

  // Calls are answered in order: the page's handlers are synchronous and each body is awaited.
  async run(body) {
    this.child.stdin.write(body.replace(/\n/g, ' ') + '\n');
    const e = await this.next((x) => x.event === 'result' || x.event === 'error');
    if (e.event === 'error') throw new Error(`in the page: ${e.message}`);
    return e.value;
  }

  async close() {
    if (!this.exited) this.child.stdin.end();
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 10000);
    const result = await this.exit;
    clearTimeout(timer);
    return result;
  }
}

module.exports = { ProbeHost, freshProfile, ensureProbe, PROBE };
