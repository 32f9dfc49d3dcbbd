// Connected units as data: what the host's events say about servers and units, folded into one
// fleet; the order a support team reads it in (worst first), the text filter, the readings a
// technician checks with their units, and the checks on a server address and on what is stored.
// Pure: no document, so it runs under Node as well.
import { LEVELS } from './vocabulary.js';
import { QUERY_TABLES } from './tables.js';

export const SERVERS_STORAGE_KEY = 'orvane-sai-nut-servers';
export const LOCAL_SERVER = 'localhost:3493';
export const MAX_SERVERS = 64;
export const MAX_ADDRESS = 300;

// The readings of a unit's card, in the order read on site: NUT variable, UI string, unit, and
// how many decimals the value keeps. The runtime comes in seconds and is shown in minutes.
export const READINGS = Object.freeze([
  { name: 'input.voltage', label: 'nut.reading.input_voltage', unit: 'V', digits: 1 },
  { name: 'input.frequency', label: 'nut.reading.input_frequency', unit: 'Hz', digits: 1 },
  { name: 'output.voltage', label: 'nut.reading.output_voltage', unit: 'V', digits: 1 },
  { name: 'output.frequency', label: 'nut.reading.output_frequency', unit: 'Hz', digits: 1 },
  { name: 'ups.load', label: 'nut.reading.load', unit: '%', digits: 0 },
  { name: 'battery.charge', label: 'nut.reading.charge', unit: '%', digits: 0 },
  { name: 'battery.runtime', label: 'nut.reading.runtime', unit: 'min', digits: 0, scale: 1 / 60 },
  { name: 'battery.voltage', label: 'nut.reading.battery_voltage', unit: 'V', digits: 1 },
  { name: 'ups.temperature', label: 'nut.reading.temperature', unit: '°C', digits: 1 },
  { name: 'ambient.temperature', label: 'nut.reading.ambient', unit: '°C', digits: 1 },
]);

// Worst first: the levels in the vocabulary's order (critical first), then anything unknown.
const LEVEL_RANK = new Map(LEVELS.map((level, i) => [level.id, i]));

export function severityRank(level) {
  return LEVEL_RANK.has(level) ? LEVEL_RANK.get(level) : LEVELS.length;
}

export function unitKey(server, unit) {
  return server + '/' + unit;
}

// "host", "host:port", "[v6]" or "[v6]:port" as the host takes it: the key the host gives back,
// or null when the text cannot be an address (the host checks again; this answers at once).
export function normaliseAddress(text) {
  const s = String(text).trim();
  if (s === '' || s.length > MAX_ADDRESS) return null;
  const m = /^(?:\[([0-9A-Fa-f:.]+)\]|([A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?))(?::(\d{1,5}))?$/.exec(s);
  if (!m) return null;
  const port = m[3] === undefined ? 3493 : Number(m[3]);
  if (port < 1 || port > 65535) return null;
  return (m[1] !== undefined ? '[' + m[1] + ']' : m[2].toLowerCase()) + ':' + port;
}

// The servers the user added, as stored: a list of addresses, each taken only if it still reads
// as one; anything else is dropped rather than trusted.
export function parseStoredServers(text) {
  let list;
  try {
    list = JSON.parse(text);
  } catch {
    return [];
  }
  if (!Array.isArray(list)) return [];
  const out = [];
  for (const item of list) {
    const key = typeof item === 'string' ? normaliseAddress(item) : null;
    if (key !== null && !out.includes(key) && out.length < MAX_SERVERS) out.push(key);
  }
  return out;
}

// A reading's number in the card's unit, or null when the unit reported no number.
export function readingValue(reading, text) {
  if (typeof text !== 'string' || !/^\s*-?\d+(\.\d+)?\s*$/.test(text)) return null;
  const n = Number(text) * (reading.scale || 1);
  const f = 10 ** reading.digits;
  return Math.round(n * f) / f;
}

// A matched row's "table/key" as a diagnosis the page opens: query type and row key.
export function rowTarget(ref) {
  const slash = typeof ref === 'string' ? ref.indexOf('/') : -1;
  if (slash < 1) return null;
  const q = QUERY_TABLES.find((x) => x.table === ref.slice(0, slash));
  return q ? { type: q.type, key: ref.slice(slash + 1) } : null;
}

// The fleet after one event of the host. The fleet is { servers: Map(key -> server),
// units: Map(unitKey -> unit) }; events are applied in place and the keys changed are returned.
export function applyEvent(fleet, event) {
  if (!event || typeof event !== 'object' || typeof event.server !== 'string') return [];
  const server = fleet.servers.get(event.server);
  if (!server) return [];
  if (event.type === 'nut.server') return applyServerEvent(fleet, server, event);
  if (event.type === 'nut.unit' && typeof event.unit === 'string') return applyUnitEvent(fleet, event);
  return [];
}

function applyServerEvent(fleet, server, event) {
  const changed = [];
  if (event.ok === true && Array.isArray(event.units)) {
    server.state = 'ok';
    server.answered = true;
    const names = new Set();
    for (const u of event.units) {
      if (!u || typeof u.name !== 'string') continue;
      const key = unitKey(event.server, u.name);
      names.add(key);
      if (!fleet.units.has(key)) {
        fleet.units.set(key, {
          key,
          server: event.server,
          name: u.name,
          description: String(u.description || ''),
          read: null,
          stale: false,
        });
        changed.push(key);
      }
    }
    for (const key of [...fleet.units.keys()]) {
      if (fleet.units.get(key).server === event.server && !names.has(key)) {
        fleet.units.delete(key);
        changed.push(key);
      }
    }
    server.unitCount = names.size;
  } else if (event.ok === false) {
    server.state = 'failed';
    server.reason = typeof event.reason === 'string' ? event.reason : 'protocol';
    server.detail = typeof event.detail === 'string' ? event.detail : '';
  }
  return changed;
}

function applyUnitEvent(fleet, event) {
  const key = unitKey(event.server, event.unit);
  const unit = fleet.units.get(key);
  if (!unit) return [];
  if (event.stale === true) {
    unit.stale = true;
  } else {
    unit.stale = false;
    unit.read = {
      at: Number(event.read_at) || null,
      reportedModel: String(event.reported_model || ''),
      model: typeof event.model === 'string' ? event.model : null,
      modelChosen: event.model_chosen === true,
      flags: Array.isArray(event.flags) ? event.flags.filter((f) => typeof f === 'string') : [],
      alarm: String(event.alarm || ''),
      readings: event.readings && typeof event.readings === 'object' ? event.readings : {},
      diagnoses: Array.isArray(event.diagnoses) ? event.diagnoses.filter((d) => d && typeof d.ref === 'string') : [],
      notDiagnosed: Array.isArray(event.not_diagnosed) ? event.not_diagnosed.filter((s) => typeof s === 'string') : [],
      worst: typeof event.worst === 'string' ? event.worst : 'OK',
      mfr: String((event.readings && (event.readings['ups.mfr'] || event.readings['device.mfr'])) || ''),
      serial: String((event.readings && (event.readings['ups.serial'] || event.readings['device.serial'])) || ''),
    };
    if (typeof event.description === 'string') unit.description = event.description;
  }
  return [key];
}

// The level a unit is sorted and badged by: its worst diagnosis; a unit not read yet or whose
// model is unknown has none to give and goes after those that do.
export function unitLevel(unit) {
  if (!unit.read || unit.read.model === null) return null;
  return unit.read.worst;
}

function sortRank(unit) {
  const level = unitLevel(unit);
  return level === null ? LEVELS.length + 1 : severityRank(level);
}

// Worst severity first, then by name (unit, then server), in the language's order.
const COLLATORS = new Map();

export function sortedUnits(units, lang) {
  if (!COLLATORS.has(lang)) COLLATORS.set(lang, new Intl.Collator(lang, { numeric: true, sensitivity: 'base' }));
  const collator = COLLATORS.get(lang);
  return [...units].sort((a, b) => sortRank(a) - sortRank(b) || collator.compare(a.name, b.name) || collator.compare(a.server, b.server));
}

// Whether every word of the filter is found in the unit's name, server, description, model or
// the words shown for its flags and diagnoses (`words` gives those in the current language).
export function unitMatches(unit, filter, words) {
  const wanted = fold(filter).split(/\s+/).filter(Boolean);
  if (wanted.length === 0) return true;
  const read = unit.read;
  const haystack = fold(
    [unit.name, unit.server, unit.description, read && read.model, read && read.reportedModel, read && read.alarm, ...words]
      .filter(Boolean)
      .join(' '),
  );
  return wanted.every((w) => haystack.includes(w));
}

function fold(text) {
  return String(text)
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase();
}
