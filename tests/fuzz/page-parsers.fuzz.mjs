// Fuzzes the page's own parsers with generated input, in the JS engine they run in: the reader of
// the stored recent list, the cadence scheduler and the search ranking. Each case must return a
// well-formed result without throwing, and must end: a case that makes no progress for
// HANG_SECONDS is reported with its input, as libFuzzer reports a timeout.
//
//   node tests/fuzz/page-parsers.fuzz.mjs [seconds] [seed]
import { readFileSync } from 'node:fs';
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';

const HANG_SECONDS = 10;

// A small seeded generator, so that a failing run can be repeated with its seed.
function rng(seed) {
  let s = seed >>> 0 || 1;
  return () => {
    s ^= s << 13;
    s ^= s >>> 17;
    s ^= s << 5;
    return (s >>> 0) / 4294967296;
  };
}

const NUMBERS = [
  0,
  -0,
  1,
  -1,
  0.5,
  1e-300,
  -1e-300,
  1e300,
  8.64e15,
  8.64e15 + 1,
  1e20,
  NaN,
  Infinity,
  -Infinity,
  2 ** 53,
  200,
  800,
  10000,
  '200',
  '5',
  '0',
];
const WORDS = [
  '',
  ' ',
  'a',
  'OL',
  '2a',
  'bateria',
  'BATERÍA',
  'sobrecarga',
  'ñ',
  '\u0301',
  '<b>',
  '"',
  '\\',
  'constructor',
  '__proto__',
  'error',
  'led',
];

function value(r, depth) {
  const pick = (list) => list[Math.floor(r() * list.length)];
  const k = r();
  if (depth > 3 || k < 0.3) return pick(NUMBERS);
  if (k < 0.55) return pick(WORDS) + (r() < 0.3 ? pick(WORDS) : '');
  if (k < 0.6) return pick([null, true, false, undefined]);
  if (k < 0.8) return Array.from({ length: Math.floor(r() * 6) }, () => value(r, depth + 1));
  const o = {};
  for (const key of ['ref', 'type', 'key', 'at', 'pares', 'repite', pick(WORDS)]) if (r() < 0.6) o[key] = value(r, depth + 1);
  return o;
}

// Inputs of the shape each parser expects, with values at and beyond its edges: most damage
// is one bad member in an otherwise good record.
function cadence(r) {
  const pick = (list) => list[Math.floor(r() * list.length)];
  if (r() < 0.2) return value(r, 0);
  const pairs = Array.from({ length: 1 + Math.floor(r() * 4) }, () => (r() < 0.9 ? [pick(NUMBERS), pick(NUMBERS)] : value(r, 2)));
  return { pares: pairs, repite: r() < 0.7 ? r() < 0.6 : value(r, 3) };
}

function recentText(r) {
  const pick = (list) => list[Math.floor(r() * list.length)];
  const entry = () => ({
    ref: r() < 0.9 ? 'OV-KBX-600' : value(r, 2),
    type: r() < 0.8 ? pick(['error', 'alert', 'led', 'beep', 'symptom']) : value(r, 2),
    key: r() < 0.9 ? pick(['01', 'OL', 'led-ac']) : value(r, 2),
    at: r() < 0.5 ? 1765000000000 : pick(NUMBERS),
  });
  const list = Array.from({ length: Math.floor(r() * 14) }, () => (r() < 0.9 ? entry() : value(r, 1)));
  return r() < 0.8 ? JSON.stringify(list) : text(r);
}

function text(r) {
  const k = r();
  if (k < 0.5) return JSON.stringify(value(r, 0)) ?? 'undefined';
  if (k < 0.7) return Array.from({ length: Math.floor(r() * 40) }, () => WORDS[Math.floor(r() * WORDS.length)]).join(' ');
  const s = JSON.stringify(value(r, 0)) ?? '';
  return s.slice(0, Math.floor(r() * (s.length + 1)));
}

async function fuzzInWorker({ seconds, seed }) {
  const { parseRecentList, RECENT_MAX } = await import('../../src/js/recent-list.js');
  const { cadenceSegments } = await import('../../src/js/cadence.js');
  const { buildSearchIndex, rankRows } = await import('../../src/js/search-index.js');
  const { QUERY_TABLES } = await import('../../src/js/tables.js');
  const data = JSON.parse(readFileSync(new URL('../../src/data/knowledge-base.json', import.meta.url), 'utf8'));
  const index = buildSearchIndex(data, 'es', QUERY_TABLES);
  const table = Object.fromEntries(QUERY_TABLES.map((q) => [q.type, q.table]));
  const homes = [null, ...new Set(data.modelos.map((m) => m.familia_fallos))];
  const r = rng(seed);
  const end = Date.now() + seconds * 1000;
  let runs = 0;
  while (Date.now() < end) {
    const kind = runs % 3;
    const input = kind === 0 ? recentText(r) : kind === 1 ? cadence(r) : text(r);
    const shown = kind === 1 ? JSON.stringify(input) : input;
    parentPort.postMessage({ runs, kind, input: shown });
    try {
      check(kind, input, r);
    } catch (error) {
      parentPort.postMessage({ failed: `${error.message}; case ${runs}`, input: shown });
      return;
    }
    runs += 1;
  }
  parentPort.postMessage({ done: runs });

  function check(kind, input, r) {
    if (kind === 0) {
      const list = parseRecentList(input, table);
      if (!Array.isArray(list) || list.length > RECENT_MAX) throw new Error('recent list: not a bounded list');
      for (const e of list)
        if (!Number.isFinite(new Date(e.at).getTime())) throw new Error('recent list: an entry whose time cannot be shown');
    } else if (kind === 1) {
      // The window is the page's own constant, not data: only the cadence comes from outside.
      const limit = [0, 1, 2500, 10000][Math.floor(r() * 4)];
      const segments = cadenceSegments(input, limit);
      for (const [a, b] of segments) {
        if (typeof a !== 'number' || typeof b !== 'number') throw new Error('cadence: a stretch that is not in numbers');
        if (!(a <= b && a >= 0 && b <= limit)) throw new Error('cadence: a stretch outside the window or ending before it starts');
      }
    } else {
      const found = rankRows(index, input, homes[Math.floor(r() * homes.length)]);
      if (!Array.isArray(found)) throw new Error('ranking: not a list');
    }
  }
}

if (isMainThread) {
  const seconds = Number(process.argv[2] || process.env.FUZZ_SECONDS || 20);
  const seed = Number(process.argv[3] || Date.now() % 2147483647);
  const worker = new Worker(new URL(import.meta.url), { workerData: { seconds, seed } });
  let last = null;
  let seen = Date.now();
  const watchdog = setInterval(() => {
    if (Date.now() - seen < HANG_SECONDS * 1000) return;
    console.error(
      `page_parsers_fuzz: case ${last && last.runs} (kind ${last && last.kind}) made no progress for ${HANG_SECONDS} s; seed ${seed}; input:\n${last && last.input}`,
    );
    worker.terminate();
    process.exitCode = 1;
  }, 1000);
  worker.on('message', (m) => {
    seen = Date.now();
    if (m.done !== undefined) console.log(`page_parsers_fuzz: stat::number_of_executed_units: ${m.done}, seed ${seed}`);
    else if (m.failed !== undefined) {
      console.error(`page_parsers_fuzz: ${m.failed}; seed ${seed}; input:\n${m.input}`);
      process.exitCode = 1;
    } else last = m;
  });
  worker.on('error', (e) => {
    console.error(`page_parsers_fuzz: ${e.message}; seed ${seed}; input:\n${last && last.input}`);
    process.exitCode = 1;
  });
  worker.on('exit', () => clearInterval(watchdog));
} else {
  fuzzInWorker(workerData);
}
