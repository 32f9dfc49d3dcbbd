// Severity levels: label, style class and colour of each, and whether a level itself calls for service.
import { hasOwn } from './fields.js';
import { t } from './i18n.js';
import { html } from './markup.js';
import { LEVELS } from './vocabulary.js';

function sevLevel({ id, class: cls, colour, service }) {
  return Object.freeze({
    get label() {
      return t('sev.label.' + id);
    },
    cls,
    hero: cls,
    colour,
    needsSvc: service,
  });
}

const SEV = Object.freeze(Object.fromEntries(LEVELS.map((level) => [level.id, sevLevel(level)])));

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

// A row's severity and service as two lines of words: what a ticket carries and what a screen
// reader says of a diagnosis as it appears.
export function severityLines(row) {
  const svc = needsService(row);
  return [`${t('res.criticidad')}: ${sevOf(row.criticidad).label}`, `${t('res.svc_required')}: ${t(svc ? 'res.svc_yes' : 'res.svc_no')}`];
}
