// Beep cadences played through Web Audio from a play button beside a beep pattern (the result, the
// sheet's beep cards, step 3). One tone at a time: a second press, another play, the end of the
// window or leaving the view stops it. The button's dot pulses with the sound.
import { BEEP_RAMP_MS, cadenceSegments, hasCadence, scheduleBeeps } from './cadence.js';
import { $, $$, reducedMotion, setMarkup } from './dom.js';
import { findRow, rowKey } from './fields.js';
import { t, tField } from './i18n.js';
import { familyOf } from './kb.js';
import { html } from './markup.js';
import { state } from './state.js';

const BEEP_MAX_MS = 10000;
// The first ramp must start in the future of the audio clock.
const BEEP_LEAD_MS = 30;
// An engine without an audio sink can leave resume() pending for ever; a busy machine can take
// seconds to start a context. Past this wait the press says there is no sound, but only a
// definite refusal stops later presses from trying again.
const BEEP_RESUME_WAIT_MS = 5000;

// The one audio context (made on the first press), whether the engine refused to play, and the
// sound now playing with its button.
const sound = { context: null, missing: false, session: null };

function beepAudioCtor() {
  return window.AudioContext || window.webkitAudioContext || null;
}

function beepAudioPossible() {
  return !sound.missing && typeof beepAudioCtor() === 'function';
}

function beepAudioContext() {
  if (sound.context) return sound.context;
  try {
    const Ctor = beepAudioCtor();
    sound.context = Ctor ? new Ctor() : null;
  } catch {
    sound.context = null;
  }
  return sound.context;
}

// first: 'running', 'refused' (the engine said no) or 'late' (no answer within the wait);
// settled: the engine's own answer, 'running' or 'refused', whenever it comes.
function audioRunning(ctx) {
  if (ctx.state === 'running') return { first: Promise.resolve('running'), settled: Promise.resolve('running') };
  let settled;
  try {
    settled = Promise.resolve(ctx.resume()).then(
      () => (ctx.state === 'running' ? 'running' : 'refused'),
      () => 'refused',
    );
  } catch {
    settled = Promise.resolve('refused');
  }
  const gaveUp = new Promise((resolve) => setTimeout(() => resolve('late'), BEEP_RESUME_WAIT_MS));
  return { first: Promise.race([settled, gaveUp]), settled };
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

function beepButtonInner(label) {
  return html`<span class="beep-pulse" aria-hidden="true"></span><span class="beep-play-text">${label}</span>`;
}

// Every button says so once the engine has shown that it cannot play.
function showNoAudio() {
  $$('.beep-play').forEach((b) => {
    const title = b.getAttribute('data-beep-title') || '';
    b.classList.remove('playing');
    b.classList.add('no-audio');
    b.removeAttribute('aria-pressed');
    b.setAttribute('aria-disabled', 'true');
    b.setAttribute('aria-label', t('beep.no_audio') + ': ' + title);
    setMarkup(b, beepButtonInner(t('beep.no_audio')));
  });
}

// The buttons as they were before a slow start said there was no audio.
function showAudioAgain() {
  $$('.beep-play.no-audio').forEach((b) => {
    const title = b.getAttribute('data-beep-title') || '';
    b.classList.remove('no-audio');
    b.removeAttribute('aria-disabled');
    b.setAttribute('aria-pressed', 'false');
    b.setAttribute('aria-label', t('beep.play') + ': ' + title);
    setMarkup(b, beepButtonInner(t('beep.play')));
  });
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
  const answer = ctx ? audioRunning(ctx) : null;
  let outcome = answer ? await answer.first : 'refused';
  if (sound.session !== session) return;
  if (outcome === 'late') {
    // A slow engine: say so meanwhile, and play when it answers unless something else was asked.
    showNoAudio();
    outcome = await answer.settled;
    if (sound.session !== session) return;
    if (!button.isConnected) {
      sound.session = null;
      return;
    }
    if (outcome === 'running') {
      showAudioAgain();
      markBeepButton(button, true);
    }
  }
  if (outcome !== 'running') {
    sound.session = null;
    if (outcome === 'refused') sound.missing = true;
    showNoAudio();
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
  if (again || !beepAudioPossible()) return;
  const row = beepRowOf(button.getAttribute('data-beep'));
  if (hasCadence(row)) startBeep(button, row.cadencia);
}

// Play button of a beep row under its row key, or nothing for a row without a cadence.
export function beepPlayButton(row, key) {
  if (!hasCadence(row)) return '';
  const title = tField(row, 'titulo');
  if (!beepAudioPossible()) {
    return html`<button type="button" class="beep-play no-audio" data-beep="${key}" data-beep-title="${title}" aria-disabled="true" aria-label="${t('beep.no_audio')}: ${title}">${beepButtonInner(t('beep.no_audio'))}</button>`;
  }
  return html`<button type="button" class="beep-play" data-beep="${key}" data-beep-title="${title}" aria-pressed="false" aria-label="${t('beep.play')}: ${title}">${beepButtonInner(t('beep.play'))}</button>`;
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
