// Connected units: the servers the user reads, the host's events folded into the fleet, and the
// fleet drawn worst first. Updates arrive every few seconds while the user may be reading or
// typing, so a redraw touches only the parts of a card that changed, and a card that moves keeps
// the focus and the place on screen where they were. Addresses and everything a unit reports are
// data: they reach the document only as escaped text.
import { $, redrawTexts, setMarkup } from './dom.js';
import {
  LOCAL_SERVER,
  MAX_SERVERS,
  READINGS,
  SERVERS_STORAGE_KEY,
  applyEvent,
  normaliseAddress,
  parseStoredServers,
  readingValue,
  rowTarget,
  sortedUnits,
  unitLevel,
  unitMatches,
} from './fleet.js';
import { findRow } from './fields.js';
import { formatClock, formatMeasure, t, tField, tPlural } from './i18n.js';
import { familyOf, modelByRef, modelsByTech, modelsMatching, techName } from './kb.js';
import { html } from './markup.js';
import { severityPill, sevOf } from './severity.js';
import { state } from './state.js';
import { readStored, writeStored } from './storage.js';
import { announce } from './workspace.js';

const FILTER_MAX = 60;

// The feature's own state: the fleet, the servers the user added (stored), the last markup of each
// card part (to redraw only what changed), the ids given to cards, and the levels last announced.
// Cards, ids and levels are kept for the units in the fleet only: a unit that goes leaves none.
export const connected = {
  fleet: { servers: new Map(), units: new Map() },
  stored: [],
  filter: '',
  host: null,
  parts: new WeakMap(),
  shapes: new WeakMap(), // part -> { shape, nodes }: the shape drawn and its text nodes, for the fast path
  inputs: new WeakMap(), // card -> what its markup parts were drawn from (cardInputs)
  reshaped: false, // whether the update in progress moved a card or changed one's elements
  cards: new Map(),
  ids: new Map(),
  lastId: 0, // only grows: counting the ids kept would give a new card the id of one still shown
  levels: new Map(),
  order: null, // the units in the order shown, until one comes, goes or changes level
  polls: [], // servers' polls not applied yet, one frame each (queuePolls)
  frame: 0, // the frame asked for the next of them
  missed: new Set(), // units changed while the view was not shown, and whether a server did
  serversMissed: false,
};

function hostInvoke(command, args) {
  return connected.host.invoke(command, args);
}

// --- Start and the host ----------------------------------------------------------------------

// Off the first screen's path: the stored servers and this computer's are added, then the events
// are read for as long as the page lives.
export async function startConnected() {
  const host = window.saiHost;
  if (!host || typeof host.invoke !== 'function') {
    $('#nut-no-host').hidden = false;
    renderConnected();
    return;
  }
  connected.host = host;
  connected.stored = parseStoredServers(readStored(SERVERS_STORAGE_KEY));
  tellHostLanguage(state.lang);
  const addresses = connected.stored.includes(LOCAL_SERVER) ? connected.stored : [LOCAL_SERVER, ...connected.stored];
  await Promise.all(addresses.map((a) => addServer(a, a === LOCAL_SERVER && !connected.stored.includes(LOCAL_SERVER))));
  renderConnected();
  readEvents();
}

// The host speaks the flags and the command-line check in the window's language.
export function tellHostLanguage(lang) {
  if (connected.host) hostInvoke('plugin:nut|set_language', { lang }).catch(() => {});
}

// A server the host accepted, in the fleet; `quiet` for this computer's, tried without being asked.
async function addServer(address, quiet) {
  let reply;
  try {
    reply = await hostInvoke('plugin:nut|add_server', { address });
  } catch {
    return null;
  }
  const key = reply && typeof reply.server === 'string' ? reply.server : null;
  if (key && !connected.fleet.servers.has(key)) {
    connected.fleet.servers.set(key, { key, state: 'connecting', quiet, unitCount: 0, reason: '', detail: '' });
  }
  return key;
}

async function readEvents() {
  for (;;) {
    let batch;
    try {
      batch = await hostInvoke('plugin:nut|events');
    } catch {
      return;
    }
    if (Array.isArray(batch) && batch.length) queuePolls(batch);
  }
}

// The servers of a site are polled at the same pace, so one batch of events often holds several
// servers' polls: each is applied in a frame of its own, as one update for the whole site would
// hold the page for several frames. With the window hidden, or the view not shown, no frame is
// drawn for it, and everything waiting is applied at once.
function queuePolls(batch) {
  const polls = new Map();
  for (const event of batch) {
    const server = event && event.server;
    if (!polls.has(server)) polls.set(server, []);
    polls.get(server).push(event);
  }
  connected.polls.push(...polls.values());
  if (document.hidden || state.section !== 'conectados') applyBatch(connected.polls.splice(0).flat());
  else if (!connected.frame) applyNextPoll();
}

function applyNextPoll() {
  connected.frame = 0;
  const poll = connected.polls.shift();
  if (!poll) return;
  applyBatch(poll);
  if (connected.polls.length) connected.frame = requestAnimationFrame(applyNextPoll);
}

// Each batch is marked (one mark, replaced each time) so that a benchmark can time the update
// with the style and layout it causes.
function applyBatch(batch) {
  performance.clearMarks('nut-batch');
  performance.mark('nut-batch');
  const changed = new Set();
  let servers = false;
  for (const event of batch) {
    for (const key of applyEvent(connected.fleet, event)) changed.add(key);
    if (event && event.type === 'nut.server') servers = true;
  }
  announceLevelChanges(changed);
  if (state.section !== 'conectados') {
    for (const key of changed) connected.missed.add(key);
    connected.serversMissed ||= servers;
    return;
  }
  if (servers) renderServers();
  updateUnits(changed);
}

// The view shown again: what changed while it was not is drawn now.
export function catchUpConnected() {
  if (connected.serversMissed) renderServers();
  if (connected.missed.size) updateUnits(connected.missed);
  connected.missed = new Set();
  connected.serversMissed = false;
}

// A unit whose worst level changes after its first reading is said once, with the new level.
function announceLevelChanges(keys) {
  const said = [];
  for (const key of keys) {
    const unit = connected.fleet.units.get(key);
    const level = unit ? unitLevel(unit) : null;
    const before = connected.levels.get(key);
    if (unit) connected.levels.set(key, level);
    else connected.levels.delete(key);
    if (before !== level) connected.order = null;
    if (unit && level !== null && before !== undefined && before !== level) said.push(unit.name + ': ' + sevOf(level).label);
  }
  if (said.length) announce(t('nut.view.level_changed') + ' ' + said.join('; '));
}

// --- Servers ---------------------------------------------------------------------------------

function storeServers() {
  writeStored(SERVERS_STORAGE_KEY, JSON.stringify(connected.stored));
}

function addressError(key) {
  if (key === '') return 'nut.view.address_empty';
  if (key === null) return 'nut.view.address_bad';
  if (connected.stored.includes(key) || (connected.fleet.servers.has(key) && !connected.fleet.servers.get(key).quiet))
    return 'nut.view.address_dup';
  if (connected.stored.length >= MAX_SERVERS) return 'nut.view.address_full';
  return null;
}

async function onAddServer(ev) {
  ev.preventDefault();
  const input = $('#nut-address');
  const text = input.value.trim();
  const key = text === '' ? '' : normaliseAddress(text);
  const problem = connected.host ? addressError(key) : 'nut.view.no_host';
  const error = $('#nut-address-error');
  if (problem === null) {
    const added = await addServer(key, false);
    if (added !== null) {
      const server = connected.fleet.servers.get(added);
      server.quiet = false;
      connected.stored.push(added);
      storeServers();
      input.value = '';
      error.hidden = true;
      input.removeAttribute('aria-invalid');
      renderServers();
      announce(t('nut.view.added') + ' ' + added);
      return;
    }
  }
  error.textContent = t(problem || 'nut.view.address_bad');
  error.hidden = false;
  input.setAttribute('aria-invalid', 'true');
  input.focus();
}

async function removeServer(key) {
  try {
    await hostInvoke('plugin:nut|remove_server', { server: key });
  } catch {
    // The host forgets nothing it was not given; the page forgets the server either way.
  }
  connected.fleet.servers.delete(key);
  connected.stored = connected.stored.filter((s) => s !== key);
  storeServers();
  const gone = [];
  for (const [unitKey, unit] of connected.fleet.units) {
    if (unit.server === key) {
      connected.fleet.units.delete(unitKey);
      connected.levels.delete(unitKey);
      gone.push(unitKey);
    }
  }
  renderServers();
  updateUnits(new Set(gone));
  announce(t('nut.view.removed') + ' ' + key);
  $('#nut-address').focus();
}

function serverState(server) {
  if (server.state === 'ok')
    return html`<span class="nut-server-ok">${server.unitCount} ${tPlural('nut.view.units', server.unitCount)}</span>`;
  if (server.state === 'failed') {
    return html`<span class="nut-server-failed">${t('nut.reason.' + server.reason)}${server.detail && html` <code>${server.detail}</code>`}. ${t('nut.reason.retry')}</span>`;
  }
  return html`<span class="nut-server-wait">${t('nut.view.connecting')}</span>`;
}

function renderServers() {
  const shown = [...connected.fleet.servers.values()].filter((s) => !(s.quiet && s.state !== 'ok'));
  const items = shown.map(
    (s) =>
      html`<li class="nut-server nut-server-${s.state}"><span class="nut-server-name">${s.key}</span> ${serverState(s)} <button type="button" class="btn btn-ghost nut-remove" data-server="${s.key}" aria-label="${t('nut.view.remove_server') + ' ' + s.key}">${t('nut.view.remove')}</button></li>`,
  );
  // Every poll reports each server again, mostly unchanged: the list is redrawn only when its
  // markup differs, so that a poll neither restyles it nor takes the focus off a remove button.
  drawPart($('#nut-server-list'), html`${items}`);
  const local = connected.fleet.servers.get(LOCAL_SERVER);
  const noLocal = connected.host !== null && local !== undefined && local.quiet && local.state === 'failed' && shown.length === 0;
  const notice = $('#nut-local');
  if (noLocal) {
    setMarkup(
      notice,
      html`<p>${t('nut.view.no_local')}</p><button type="button" class="btn btn-ghost nut-help-link" data-help-topic="help-nut">${t('nut.view.how_to')}</button>`,
    );
  }
  notice.hidden = !noLocal;
}

// --- Units -----------------------------------------------------------------------------------

function cardId(key) {
  if (!connected.ids.has(key)) connected.ids.set(key, 'nut-unit-' + ++connected.lastId);
  return connected.ids.get(key);
}

function flagWords(read) {
  return read.flags.map((f) => (t('nut.flag.' + f) === 'nut.flag.' + f ? f : t('nut.flag.' + f)));
}

// A matched row's title in the chosen language, from the knowledge base by its reference; the
// host's own title when the row is not found (the checker sees to it that it always is).
function rowTitle(modelRef, row) {
  const target = rowTarget(row.ref);
  const model = modelRef ? modelByRef(modelRef) : null;
  const fam = model ? familyOf(model) : null;
  const found = fam && target ? findRow(fam[row.ref.slice(0, row.ref.indexOf('/'))], target.key) : null;
  if (!found) return String(row.title || row.ref);
  const title = tField(found, 'titulo');
  return found.cod !== undefined ? found.cod + ' — ' + title : title;
}

function unitWords(unit) {
  if (!unit.read) return [];
  return [...flagWords(unit.read), ...unit.read.diagnoses.map((d) => rowTitle(unit.read.model, d))];
}

function headPart(unit) {
  const level = unitLevel(unit);
  const badge = !unit.read
    ? html`<span class="pill nut-pill-wait">${t('nut.view.not_read')}</span>`
    : level === null
      ? html`<span class="pill nut-pill-wait">${t('nut.model_unknown')}</span>`
      : severityPill(level);
  return html`<h3 class="nut-unit-name" id="${cardId(unit.key)}-name">${unit.name}<span class="nut-unit-server">@${unit.server}</span></h3>${badge}${
    unit.stale && html`<span class="pill nut-pill-stale">${t('nut.view.stale')}</span>`
  }`;
}

function identity(read) {
  const model = read.model
    ? html`${read.model}${modelByRef(read.model) && html` <span class="nut-sub">${tField(modelByRef(read.model), 'nombre')}</span>`}${
        read.modelChosen && html` <span class="nut-sub">(${t('nut.view.chosen')})</span>`
      }`
    : html`<span class="nut-sub">${t('nut.model_unknown')}</span>`;
  const reported =
    read.reportedModel && read.reportedModel !== read.model
      ? html` <span class="nut-sub">(${t('nut.view.reported')} “${read.reportedModel}”)</span>`
      : '';
  return html`<dl class="nut-ident">${read.mfr && html`<div><dt>${t('nut.view.manufacturer')}</dt><dd>${read.mfr}</dd></div>`}<div class="nut-ident-model"><dt>${t('nut.view.model')}</dt><dd>${model}${reported}</dd></div>${
    read.serial && html`<div><dt>${t('nut.view.serial')}</dt><dd>${read.serial}</dd></div>`
  }</dl>`;
}

// The readings as the card shows them: which ones the unit reports (the part's shape) and their
// texts, which change at every poll.
function readingTexts(unit) {
  const read = unit.read;
  const shown = [];
  const values = [];
  if (read) {
    for (const r of READINGS) {
      const value = readingValue(r, read.readings[r.name]);
      if (value === null) continue;
      shown.push(r);
      values.push(formatMeasure(value, r.digits) + ' ' + r.unit);
    }
  }
  return { shape: state.lang + ' ' + shown.map((r) => r.name).join(' '), values, shown };
}

function readingsPart(unit) {
  const { values, shown } = readingTexts(unit);
  if (!shown.length) return '';
  const items = shown.map((r, i) => html`<div><dt>${t(r.label)}</dt><dd data-v>${values[i]}</dd></div>`);
  return html`<h4>${t('nut.view.readings')}</h4><dl class="nut-readings">${items}</dl>`;
}

function timeTexts(unit) {
  const read = unit.read;
  return { shape: state.lang + ' ' + Boolean(read) + ' ' + unit.stale, values: [read && read.at ? formatClock(new Date(read.at)) : '—'] };
}

function timePart(unit) {
  if (!unit.read) return '';
  return html`<p class="nut-time">${t('nut.view.read_at')}: <span data-v>${timeTexts(unit).values[0]}</span>${unit.stale && html` · ${t('nut.view.stale_note')}`}</p>`;
}

function statePart(unit) {
  const read = unit.read;
  if (!read) return html`<p class="nut-desc">${unit.description}</p>`;
  const words = flagWords(read);
  return html`<p class="nut-desc">${unit.description}</p>${identity(read)}<p class="nut-status"><strong>${t('nut.view.status')}:</strong> ${words.length ? words.join(', ') : t('nut.none')}</p>${
    read.alarm && html`<p class="nut-alarm"><strong>${t('nut.view.alarm')}:</strong> ${read.alarm}</p>`
  }`;
}

function diagnosesPart(unit) {
  const read = unit.read;
  if (!read || read.model === null) return '';
  const rows = read.diagnoses.map((d) => {
    const target = rowTarget(d.ref);
    const title = rowTitle(read.model, d);
    const open = target
      ? html`<button type="button" class="nut-open" data-model="${read.model}" data-type="${target.type}" data-key="${target.key}">${title}</button>`
      : html`<span>${title}</span>`;
    return html`<li>${open} ${severityPill(d.severity)}${d.service && html` <span class="nut-service">${t('res.svc_required_h')}</span>`} <span class="nut-because">(${t('nut.view.because')} ${d.because})</span></li>`;
  });
  const none = read.notDiagnosed.map((s) => html`<li class="nut-undiagnosed">${s}: ${t('nut.view.not_diagnosed')}</li>`);
  const body =
    rows.length || none.length
      ? html`<ul class="nut-diagnoses">${rows}${none}</ul>`
      : html`<p class="nut-fine">${t('nut.view.no_diagnoses')}</p>`;
  return html`<h4>${t('nut.view.diagnoses')}</h4>${body}`;
}

function modelOptions() {
  return modelsByTech(modelsMatching('', '')).map(
    ({ tech, models }) =>
      html`<optgroup label="${techName(tech).toUpperCase()}">${models.map((m) => html`<option value="${m.ref}">${m.ref} — ${tField(m, 'nombre')}</option>`)}</optgroup>`,
  );
}

// The model choice: offered when the reported model is not recognised, and undone when it was the
// user's. The list is drawn only when needed: it is the whole catalogue.
function modelPart(unit) {
  const read = unit.read;
  if (!read) return '';
  const id = cardId(unit.key);
  if (read.model === null) {
    return html`<div class="nut-choose"><p>${t('nut.view.unknown_model')}</p><label for="${id}-model">${t('nut.view.choose_model')}</label><select id="${id}-model" class="nut-model-select">${modelOptions()}</select> <button type="button" class="btn btn-primary nut-model-keep" data-unit="${unit.key}">${t('nut.view.keep_model')}</button></div>`;
  }
  if (read.modelChosen)
    return html`<button type="button" class="btn btn-ghost nut-model-forget" data-unit="${unit.key}">${t('nut.view.forget_model')}</button>`;
  return '';
}

// A card's parts, each redrawn on its own. The readings and the time change at every poll: while
// their shape holds, their texts are written straight into the marked nodes. The other parts are
// drawn from the unit without its readings and reading time, and only when that has changed.
const PARTS = [
  ['head', headPart],
  ['state', statePart],
  ['readings', readingsPart, readingTexts],
  ['time', timePart, timeTexts],
  ['diagnoses', diagnosesPart],
  ['model', modelPart],
];

function newCard(unit) {
  const li = document.createElement('li');
  li.className = 'nut-unit';
  li.dataset.unit = unit.key;
  const article = document.createElement('article');
  article.setAttribute('aria-labelledby', cardId(unit.key) + '-name');
  for (const [name] of PARTS) {
    const part = document.createElement(name === 'head' ? 'header' : 'div');
    part.className = 'nut-part-' + name;
    article.append(part);
  }
  li.append(article);
  return li;
}

// Redraws the parts of a card whose markup changed. A poll mostly changes numbers and the time:
// when the new markup has the same elements as the drawn one, only the texts that differ are
// written, which leaves the elements, the focus and the layout of the rest as they were.
function drawCard(li, unit) {
  const level = unitLevel(unit);
  const cls = 'nut-unit' + (level ? ' nut-' + sevOf(level).cls : '') + (unit.stale ? ' nut-stale' : '');
  if (li.className !== cls) li.className = cls;
  const article = li.firstElementChild;
  const inputs = cardInputs(unit);
  const same = connected.inputs.get(li) === inputs;
  connected.inputs.set(li, inputs);
  PARTS.forEach(([, draw, texts], i) => {
    const part = article.children[i];
    const fast = texts ? texts(unit) : null;
    if (fast ? writeTexts(part, fast) : same) return;
    drawPart(part, html`${draw(unit)}`);
    if (fast) connected.shapes.set(part, { shape: fast.shape, nodes: textNodes(part) });
  });
}

// What the parts drawn from markup show, as one text: the unit, its report but for the readings
// and when they were read, and the language. Building that markup for each of a site's units at
// every poll cost more than the rest of the update; most polls leave this text as it was.
function cardInputs(unit) {
  const read = unit.read && { ...unit.read, at: null, readings: null };
  return JSON.stringify([state.lang, unit.name, unit.server, unit.description, unit.stale, read]);
}

function drawPart(part, markup) {
  if (connected.parts.get(part) === markup.text) return;
  connected.parts.set(part, markup.text);
  const focused = part.contains(document.activeElement) ? focusSignature(document.activeElement) : null;
  if (redrawTexts(part, markup)) return;
  connected.reshaped = true;
  if (focused) refocus(part, focused);
}

// The text node of each marked element of a part, made when the element is empty. A text node's
// data is written in place: setting an element's text would put a new node and a new box there,
// which WebKit then styles and builds again.
function textNodes(part) {
  return [...part.querySelectorAll('[data-v]')].map((el) => {
    if (el.childNodes.length === 1 && el.firstChild.nodeType === Node.TEXT_NODE) return el.firstChild;
    const text = document.createTextNode(el.textContent);
    el.replaceChildren(text);
    return text;
  });
}

// Writes a part's texts into its marked nodes when its shape is the one drawn; false when the part
// must be drawn anew.
function writeTexts(part, { shape, values }) {
  const drawn = connected.shapes.get(part);
  if (drawn && drawn.shape === shape) {
    drawn.nodes.forEach((node, i) => {
      if (node.data !== values[i]) node.data = values[i];
    });
    connected.parts.delete(part);
    return true;
  }
  return false;
}

function focusKey(el) {
  return el.dataset.key || el.dataset.unit || el.dataset.server || '';
}

function focusSignature(el) {
  return { cls: el.className, key: focusKey(el) };
}

function refocus(part, { cls, key }) {
  const again = [...part.querySelectorAll('button, select, a, input')].find((e) => e.className === cls && focusKey(e) === key);
  if (again) again.focus({ preventScroll: true });
}

function cardOf(key) {
  return connected.cards.get(key) || null;
}

// A unit gone from the fleet: its card and the id the card was named by go with it.
function dropCard(key) {
  const li = cardOf(key);
  if (li) li.remove();
  connected.order = null;
  connected.cards.delete(key);
  connected.ids.delete(key);
}

// Cards drawn or removed for the keys given, then the list put in order: worst first, the filter
// applied. The focused card, or else the first card in view, stays where it is on screen.
function updateUnits(keys) {
  const list = $('#nut-units');
  connected.reshaped = false;
  const place = screenPlace(list);
  for (const key of keys) {
    const unit = connected.fleet.units.get(key);
    if (!unit) {
      dropCard(key);
      continue;
    }
    let li = cardOf(key);
    if (!li) {
      li = newCard(unit);
      connected.order = null;
      connected.cards.set(key, li);
      list.append(li);
    }
    drawCard(li, unit);
  }
  orderCards(place);
}

function anchorCard(list) {
  const focused = document.activeElement && document.activeElement.closest && document.activeElement.closest('#nut-units > li');
  if (focused) return focused;
  for (const li of list.children) {
    if (!li.hidden && li.getBoundingClientRect().bottom > 0) return li;
  }
  return null;
}

// Where the focused card (or the first in view) stands, to keep it there through a redraw.
function screenPlace(list) {
  const anchor = anchorCard(list);
  const focused = anchor && anchor.contains(document.activeElement) ? document.activeElement : null;
  if (!anchor) return null;
  return { focused, focusedTop: focused && focused.getBoundingClientRect().top, anchor, top: anchor.getBoundingClientRect().top };
}

function orderCards(place) {
  const list = $('#nut-units');
  const units = (connected.order ||= sortedUnits(connected.fleet.units.values(), state.lang));
  const active = document.activeElement;
  let shown = 0;
  const wanted = [];
  for (const unit of units) {
    const li = cardOf(unit.key);
    if (!li) continue;
    const hidden = connected.filter !== '' && !unitMatches(unit, connected.filter, unitWords(unit));
    if (li.hidden !== hidden) li.hidden = hidden;
    if (!hidden) shown++;
    wanted.push(li);
  }
  reorder(list, wanted);
  if (active && active !== document.activeElement && active.isConnected) active.focus({ preventScroll: true });
  // The focused control when it was kept, else its card (a redrawn part put a new one in its place).
  // Only when cards moved or changed shape: new numbers and times leave every card where it was.
  if (place && connected.reshaped && place.anchor.isConnected) {
    const kept = place.focused && place.focused.isConnected;
    const moved = kept
      ? place.focused.getBoundingClientRect().top - place.focusedTop
      : place.anchor.getBoundingClientRect().top - place.top;
    if (moved !== 0) window.scrollBy(0, moved);
  }
  drawCount(units.length, shown);
}

// Puts the list's children in the order wanted with the fewest moves: the cards already in order
// (the longest run of them that is) stay, the others are moved around them. A moved node is taken
// out and put back, which costs style and layout and, for the focused one, the focus.
function reorder(list, wanted) {
  const current = new Map([...list.children].map((li, i) => [li, i]));
  const stays = new Set(longestIncreasing(wanted.map((li) => current.get(li))).map((i) => wanted[i]));
  let next = null;
  for (let i = wanted.length - 1; i >= 0; i--) {
    const li = wanted[i];
    if (!stays.has(li)) {
      list.insertBefore(li, next);
      connected.reshaped = true;
    }
    next = li;
  }
}

// Indices into `values` of one longest strictly increasing subsequence (patience sorting).
function longestIncreasing(values) {
  const tails = [];
  const before = new Array(values.length);
  values.forEach((v, i) => {
    let lo = 0;
    let hi = tails.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (values[tails[mid]] < v) lo = mid + 1;
      else hi = mid;
    }
    before[i] = lo > 0 ? tails[lo - 1] : -1;
    tails[lo] = i;
  });
  const out = [];
  for (let i = tails.length ? tails[tails.length - 1] : -1; i >= 0; i = before[i]) out.push(i);
  return out.reverse();
}

function drawCount(total, shown) {
  const count = total ? '(' + (shown === total ? total : shown + ' / ' + total) + ')' : '';
  if ($('#nut-count').textContent !== count) $('#nut-count').textContent = count;
  const empty = $('#nut-empty');
  const text = total === 0 ? t('nut.view.none_yet') : shown === 0 ? t('nut.view.none_match') : '';
  if (empty.textContent !== text) empty.textContent = text;
  empty.hidden = text === '';
}

// The whole view in the current language.
export function renderConnected() {
  connected.inputs = new WeakMap();
  connected.order = null;
  connected.missed = new Set();
  connected.serversMissed = false;
  renderServers();
  const list = $('#nut-units');
  for (const li of [...list.children]) {
    if (!connected.fleet.units.has(li.dataset.unit)) dropCard(li.dataset.unit);
  }
  updateUnits(new Set(connected.fleet.units.keys()));
}

// --- Handlers ----------------------------------------------------------------------------------

function onFilterInput(ev) {
  connected.filter = ev.target.value.slice(0, FILTER_MAX);
  orderCards(null);
  const n = [...$('#nut-units').children].filter((li) => !li.hidden).length;
  announce(n + ' ' + tPlural('nut.view.units', n) + ' ' + t('nut.view.shown'));
}

async function chooseUnitModel(unitKey, model) {
  const unit = connected.fleet.units.get(unitKey);
  if (!unit || !connected.host) return;
  let reply;
  try {
    reply = await hostInvoke('plugin:nut|set_model', { server: unit.server, unit: unit.name, model });
  } catch {
    return;
  }
  if (model !== null) announce(t(reply && reply.kept ? 'nut.view.model_kept' : 'nut.view.model_not_kept') + ' ' + unit.name + ': ' + model);
}

function onUnitsClick(ev) {
  const keep = ev.target.closest('.nut-model-keep');
  if (keep) {
    const select = keep.parentElement.querySelector('select');
    if (select && select.value) chooseUnitModel(keep.dataset.unit, select.value);
    return;
  }
  const forget = ev.target.closest('.nut-model-forget');
  if (forget) chooseUnitModel(forget.dataset.unit, null);
}

function onServersClick(ev) {
  const remove = ev.target.closest('.nut-remove');
  if (remove) removeServer(remove.dataset.server);
}

export function bindConnected() {
  $('#nut-add').addEventListener('submit', onAddServer);
  $('#nut-filter').addEventListener('input', onFilterInput);
  $('#nut-units').addEventListener('click', onUnitsClick);
  $('#nut-server-list').addEventListener('click', onServersClick);
}
