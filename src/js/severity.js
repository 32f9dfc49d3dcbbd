// Severity levels: label, style class and colour of each, and whether a level itself calls for service.
import { hasOwn } from './fields.js';
import { t } from './i18n.js';
import { html } from './markup.js';

function sevLevel(key, cls, colour, needsSvc) {
  return Object.freeze({
    get label() {
      return t('sev.label.' + key);
    },
    cls,
    hero: cls,
    colour,
    needsSvc,
  });
}

const SEV = Object.freeze({
  CRITICO: sevLevel('CRITICO', 'crit', '--critico', true),
  GRAVE: sevLevel('GRAVE', 'grave', '--grave', false),
  WARN: sevLevel('WARN', 'warn', '--warn', false),
  INFO: sevLevel('INFO', 'info', '--info', false),
  OK: sevLevel('OK', 'ok', '--ok', false),
});

// Severity record of a level; anything outside the vocabulary reads as INFO.
export function sevOf(level) {
  return hasOwn(SEV, level) ? SEV[level] : SEV.INFO;
}

export function needsService(row) {
  return row.servicio === true || sevOf(row.criticidad).needsSvc;
}

export function severityPill(code) {
  const sev = sevOf(code);
  return html`<span class="pill ${sev.cls}">${sev.label}</span>`;
}
