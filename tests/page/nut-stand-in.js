// A stand-in for the host's nut plug-in, for the page suites: window.saiHost answering as the
// host does (servers added by address, events handed over when the test pushes them), and a few
// units as the host reports them.
const SERVERS_KEY = 'orvane-sai-nut-servers';
const SITE = 'site.example:3493';

// Runs in the page before its scripts: window.saiHost with the nut plug-in's operations, and
// window.nutTest to push events and read the calls made.
function standInHost() {
  const calls = [];
  const waiting = [];
  let queue = [];
  const flush = () => {
    if (waiting.length && queue.length) {
      const batch = queue;
      queue = [];
      waiting.shift()(batch);
    }
  };
  window.nutTest = {
    calls,
    push(events) {
      queue.push(...events);
      flush();
    },
    reading: () => waiting.length > 0,
  };
  window.saiHost = {
    invoke(cmd, args) {
      calls.push([cmd, args]);
      if (cmd === 'plugin:nut|add_server') {
        const a = String(args.address);
        return Promise.resolve({ server: /:\d+$/.test(a) ? a : a + ':3493' });
      }
      if (cmd === 'plugin:nut|events') {
        return new Promise((resolve) => {
          waiting.push(resolve);
          flush();
        });
      }
      if (cmd === 'plugin:nut|set_model') return Promise.resolve({ model: args.model, kept: true });
      return Promise.resolve({});
    },
  };
}

function unitEvent(unit, fields) {
  return {
    type: 'nut.unit',
    server: SITE,
    unit,
    description: '',
    stale: false,
    read_at: Date.UTC(2026, 11, 17, 9, 30),
    reported_model: fields.model || '',
    model: null,
    model_chosen: false,
    flags: [],
    alarm: '',
    readings: {},
    diagnoses: [],
    not_diagnosed: [],
    worst: 'OK',
    ...fields,
  };
}

const OVERLOADED = unitEvent('sala-tri', {
  description: 'Three-phase rack',
  model: 'OV-VF3113-20K-V.10',
  flags: ['OL', 'OVER'],
  readings: { 'ups.load': '128', 'input.voltage': '231.4', 'battery.runtime': '1260', 'ups.mfr': 'Orvane' },
  diagnoses: [{ ref: 'codigos_alerta/09', title: 'Sobrecarga en la salida', severity: 'WARN', service: false, because: 'OVER' }],
  worst: 'WARN',
});
const LOW_BATTERY = unitEvent('oficina', {
  model: 'OV-VF-2K-LCD-V.10',
  flags: ['OB', 'DISCHRG', 'LB'],
  diagnoses: [{ ref: 'codigos_alerta/BL', title: 'Batería baja', severity: 'GRAVE', service: false, because: 'LB' }],
  worst: 'GRAVE',
});
const NORMAL = unitEvent('recepcion', { model: 'OV-MRV-850LCD', flags: ['OL', 'CHRG'] });
const MYSTERY = unitEvent('almacen', { reported_model: 'Mystery 3000', model: null, flags: ['OL'] });

const SITE_UNITS = {
  type: 'nut.server',
  server: SITE,
  ok: true,
  units: ['sala-tri', 'oficina', 'recepcion', 'almacen'].map((name) => ({ name, description: '' })),
};
const LOCAL_DOWN = { type: 'nut.server', server: 'localhost:3493', ok: false, reason: 'unreachable', detail: 'connection refused' };

module.exports = { SERVERS_KEY, SITE, standInHost, unitEvent, OVERLOADED, LOW_BATTERY, NORMAL, MYSTERY, SITE_UNITS, LOCAL_DOWN };
