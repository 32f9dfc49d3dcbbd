// Beep cadences as sounding stretches of time: the arithmetic of what the play button schedules.
// Pure, so that it runs under Node as well.

// Ramps are centred on each written edge: no click, and the half-level crossing stays on the edge,
// so a beep is heard as long as the cadence says.
export const BEEP_RAMP_MS = 4;

function cadencePairs(cadencia) {
  const pairs = cadencia && Array.isArray(cadencia.pares) ? cadencia.pares : [];
  // Numbers only: a text such as "200" would compare as a number and add up as a text.
  return pairs.filter((p) => Array.isArray(p) && Number.isFinite(p[0]) && p[0] > 0 && Number.isFinite(p[1]) && p[1] >= 0);
}

export function hasCadence(row) {
  return !!row && cadencePairs(row.cadencia).length > 0;
}

// Sounding stretches [start, end] in ms from the start of playback, cut at limitMs. A repeating
// cadence fills the window; a single one ends with its last beep, as its trailing silence says
// nothing. Beeps closer than a ramp run into one stretch, so that ramps never overlap.
export function cadenceSegments(cadencia, limitMs) {
  const pairs = cadencePairs(cadencia);
  const cycle = pairs.reduce((sum, [on, off]) => sum + on + off, 0);
  const segments = [];
  if (!cycle) return segments;
  // A repeating cycle shorter than a ramp is one continuous tone: stepping through it would take
  // as many steps as the window holds cycles, and a cycle too short to move the clock never ends.
  if (cadencia.repite && cycle < BEEP_RAMP_MS) return limitMs > 0 ? [[0, limitMs]] : segments;
  for (let t = 0, i = 0; t < limitMs; i += 1) {
    if (i === pairs.length) {
      if (!cadencia.repite) break;
      i = 0;
    }
    const [on, off] = pairs[i];
    const end = Math.min(t + on, limitMs);
    const last = segments[segments.length - 1];
    if (last && t - last[1] < BEEP_RAMP_MS) last[1] = end;
    else segments.push([t, end]);
    t += on + off;
  }
  return segments;
}

const BEEP_TONE_HZ = 2700;
const BEEP_LEVEL = 0.2;

// Schedules the stretches on an audio context from its time `at` (s) into destination; the tone
// stops itself.
export function scheduleBeeps(ctx, destination, segments, at) {
  const half = BEEP_RAMP_MS / 2000;
  const osc = ctx.createOscillator();
  osc.type = 'sine';
  osc.frequency.value = BEEP_TONE_HZ;
  const env = ctx.createGain();
  env.gain.setValueAtTime(0, 0);
  for (const [start, end] of segments) {
    const s = at + start / 1000;
    const e = at + end / 1000;
    env.gain.setValueAtTime(0, s - half);
    env.gain.linearRampToValueAtTime(BEEP_LEVEL, s + half);
    env.gain.setValueAtTime(BEEP_LEVEL, e - half);
    env.gain.linearRampToValueAtTime(0, e + half);
  }
  osc.connect(env).connect(destination);
  const last = segments.length ? segments[segments.length - 1][1] / 1000 : 0;
  osc.start(Math.max(0, at - 2 * half));
  osc.stop(at + last + 2 * half);
  return { osc, env };
}
