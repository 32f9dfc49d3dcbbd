// Beep cadences played through Web Audio from a play button beside a beep pattern (the result, the
// sheet's beep cards, step 3). One tone at a time: a second press, another play, the end of the
// window or leaving the view stops it. The button's dot pulses with the sound; a computer that
// cannot play sound gets a note beside the button instead.
import { BEEP_RAMP_MS, cadenceSegments, hasCadence, scheduleBeeps } from './cadence.js';
import { $, $$, announce, reducedMotion, setMarkup } from './dom.js';
import { findRow, rowKey } from './fields.js';
import { t, tField } from './i18n.js';
import { familyOf } from './kb.js';
import { html } from './markup.js';
import { state } from './state.js';

const BEEP_MAX_MS = 10000;
// The first ramp must start in the future of the audio clock.
const BEEP_LEAD_MS = 30;
// An engine without an audio sink can leave resume() pending and never change state, and nothing
// announces that nothing will happen: only a wait can tell. The press is still showing "playing"
// meanwhile, so the wait is short; a context that starts later plays the next press.
const BEEP_RESUME_WAIT_MS = 1500;

// The one audio context (made on the first press that can make one) and the sound now playing
// with its button.
const sound = { context: null, session: null };

function beepAudioContext() {
  if (sound.context) return sound.context;
  const Ctor = window.AudioContext || window.webkitAudioContext;
  if (typeof Ctor !== 'function') return null;
  try {
    sound.context = new Ctor();
  } catch {
    sound.context = null;
  }
  return sound.context;
}

// Whether the context runs: true once it reaches "running", false when resume() is refused or
// settles without it, or when the short wait passes with no answer.
function audioRunning(ctx) {
  if (ctx.state === 'running') return Promise.resolve(true);
  return new Promise((resolve) => {
    const done = (running) => {
      ctx.removeEventListener('statechange', onState);
      clearTimeout(timer);
      resolve(running);
    };
    const onState = () => {
      if (ctx.state === 'running') done(true);
    };
    ctx.addEventListener('statechange', onState);
    const timer = setTimeout(() => done(false), BEEP_RESUME_WAIT_MS);
    try {
      Promise.resolve(ctx.resume()).then(
        () => done(ctx.state === 'running'),
        () => done(false),
      );
    } catch {
      done(false);
    }
  });
}

// The dot follows the stretches; under reduced motion the pressed style alone shows the play.
function pulseBeepButton(button, segments, delayMs) {
  const dot = button.querySelector('.beep-pulse');
  const total = segments.length ? segments[segments.length - 1][1] : 0;
  if (!dot || !total || reducedMotion() || typeof dot.animate !== 'function') return null;
  const frame = (offset, on) => ({ offset, opacity: on ? 1 : 0.3, transform: on ? 'scale(1.25)' : 'scale(1)', easing: 'steps(1, end)' });
  const frames = [frame(0, false)];
  for (const [start, end] of segments) frames.push(frame(start / total, true), frame(end / total, false));
  frames.push(frame(1, false));
  return dot.animate(frames, { duration: total, delay: Math.max(0, delayMs) });
}

function markBeepButton(button, playing) {
  button.classList.toggle('playing', playing);
  button.setAttribute('aria-pressed', playing ? 'true' : 'false');
}

function clearNoSoundNotes() {
  $$('.beep-no-sound').forEach((n) => n.remove());
}

// Said beside the pressed button and through the live region: the button itself stays an
// ordinary play button, so that a later press can try again once the computer has sound.
function showNoSound(button) {
  clearNoSoundNotes();
  const note = document.createElement('p');
  note.className = 'beep-no-sound';
  note.textContent = t('beep.no_sound');
  button.insertAdjacentElement('afterend', note);
  announce(t('beep.no_sound'));
}

function endBeepSession(session) {
  if (session.animation) session.animation.cancel();
  if (session.observer) session.observer.disconnect();
  markBeepButton(session.button, false);
}

export function stopBeep() {
  const session = sound.session;
  if (!session) return;
  sound.session = null;
  endBeepSession(session);
  if (!session.nodes) return;
  const ctx = sound.context;
  const now = ctx.currentTime;
  const gain = session.nodes.env.gain;
  gain.cancelScheduledValues(now);
  gain.setValueAtTime(gain.value, now);
  gain.linearRampToValueAtTime(0, now + BEEP_RAMP_MS / 1000);
  session.nodes.osc.stop(now + (2 * BEEP_RAMP_MS) / 1000);
}

function playBeepSegments(session, segments) {
  const ctx = sound.context;
  const at = ctx.currentTime + BEEP_LEAD_MS / 1000;
  session.nodes = scheduleBeeps(ctx, ctx.destination, segments, at);
  session.nodes.osc.addEventListener('ended', () => {
    session.nodes.env.disconnect();
    if (sound.session === session) {
      sound.session = null;
      endBeepSession(session);
    }
  });
  const latency = (ctx.outputLatency || ctx.baseLatency || 0) * 1000;
  session.animation = pulseBeepButton(session.button, segments, BEEP_LEAD_MS + latency);
  // A redraw that takes the button away ends its sound too.
  session.observer = new MutationObserver(() => {
    if (!session.button.isConnected && sound.session === session) stopBeep();
  });
  session.observer.observe(document.body, { childList: true, subtree: true });
}

async function startBeep(button, cadencia) {
  const session = { button, nodes: null, animation: null, observer: null };
  sound.session = session;
  markBeepButton(button, true);
  const ctx = beepAudioContext();
  const running = ctx ? await audioRunning(ctx) : false;
  // Another press, a stop or a redraw came first: that one decides what is shown.
  if (sound.session !== session) return;
  if (!running) {
    sound.session = null;
    endBeepSession(session);
    if (button.isConnected) showNoSound(button);
    return;
  }
  playBeepSegments(session, cadenceSegments(cadencia, BEEP_MAX_MS));
}

// A beep row of the chosen model's family, by its row key.
function beepRowOf(key) {
  const fam = familyOf(state.model);
  return fam ? findRow(fam.patrones_pitido, key) : null;
}

export function onBeepButtonClick(ev) {
  const button = ev.target.closest('.beep-play');
  if (!button) return;
  const again = sound.session && sound.session.button === button;
  stopBeep();
  clearNoSoundNotes();
  if (again) return;
  const row = beepRowOf(button.getAttribute('data-beep'));
  if (hasCadence(row)) startBeep(button, row.cadencia);
}

// Play button of a beep row under its row key, or nothing for a row without a cadence.
export function beepPlayButton(row, key) {
  if (!hasCadence(row)) return '';
  const title = tField(row, 'titulo');
  return html`<button type="button" class="beep-play" data-beep="${key}" aria-pressed="false" aria-label="${t('beep.play')}: ${title}"><span class="beep-pulse" aria-hidden="true"></span><span class="beep-play-text">${t('beep.play')}</span></button>`;
}

// The same button for a row of the family's beep table, found by its place there.
export function beepPlayButtonOf(row) {
  const fam = familyOf(state.model);
  const rows = fam && Array.isArray(fam.patrones_pitido) ? fam.patrones_pitido : [];
  const i = rows.indexOf(row);
  return i < 0 ? '' : beepPlayButton(row, rowKey(row, i));
}

// Step 3: a play button beside the list for the chosen beep pattern.
export function renderValuePlay() {
  const box = $('#value-play');
  if (!box) return;
  const row = state.queryType === 'beep' && state.value ? beepRowOf(state.value) : null;
  setMarkup(box, row ? beepPlayButton(row, state.value) : '');
}
