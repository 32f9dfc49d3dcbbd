/* global module */
'use strict';
// Drawing kit shared by every knowledge-base picture: palette, housings, LCD parts, LEDs,
// buttons, icons and callouts. Every function returns SVG markup in the caller's user units,
// which are the output pixels (each picture's viewBox equals its pixel size).

const C = {
  brand: '#0f245a',
  brandLight: '#1a3475',
  brandDeep: '#091840',
  accent: '#3f8cff',
  accentSoft: '#9ad6ff',
  ink: '#0b0f14',
  steel: '#3d4852',
  slate: '#6b7785',
  mist: '#dde2e8',
  fog: '#eef1f4',
  paper: '#f7f8fa',
  lcdBg: '#141a0c',
  lcdBg2: '#1f2a12',
  lcdOn: '#9be02a',
  lcdDimOpacity: 0.13,
  amber: '#ffb020',
  green: '#4ade80',
  red: '#ef4444',
  yellow: '#fbbf24',
};

const FONT = {
  display: 'Archivo Black',
  bold: 'Manrope',
  semi: 'Manrope SemiBold',
  mono: 'JetBrains Mono',
  seg7: 'DSEG7 Classic',
  seg14: 'DSEG14 Classic',
};

const esc = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const n = (v) => Number(v.toFixed(2));

// Gradients and filters every picture may refer to by id.
const DEFS = `
  <linearGradient id="g-case" x1="0" y1="0" x2="1" y2="0">
    <stop offset="0" stop-color="#262c33"/><stop offset="0.5" stop-color="#2f363e"/><stop offset="1" stop-color="#1f242a"/>
  </linearGradient>
  <linearGradient id="g-case-v" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#343b44"/><stop offset="1" stop-color="#1b2025"/>
  </linearGradient>
  <linearGradient id="g-side" x1="0" y1="0" x2="1" y2="0.3">
    <stop offset="0" stop-color="#2a3139"/><stop offset="0.35" stop-color="#1b2025"/><stop offset="1" stop-color="#111417"/>
  </linearGradient>
  <linearGradient id="g-top" x1="0" y1="1" x2="0.3" y2="0">
    <stop offset="0" stop-color="#434c57"/><stop offset="1" stop-color="#596370"/>
  </linearGradient>
  <linearGradient id="g-gloss" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#3a424c"/><stop offset="0.55" stop-color="#1c2126"/><stop offset="1" stop-color="#101316"/>
  </linearGradient>
  <linearGradient id="g-brand" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#1a3475"/><stop offset="1" stop-color="#0f245a"/>
  </linearGradient>
  <linearGradient id="g-brand-h" x1="0" y1="0" x2="1" y2="0">
    <stop offset="0" stop-color="#091840"/><stop offset="0.5" stop-color="#1a3475"/><stop offset="1" stop-color="#091840"/>
  </linearGradient>
  <linearGradient id="g-lcd" x1="0" y1="0" x2="0.1" y2="1">
    <stop offset="0" stop-color="#1f2a12"/><stop offset="1" stop-color="#141a0c"/>
  </linearGradient>
  <linearGradient id="g-bezel" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#0c0f12"/><stop offset="1" stop-color="#2a3037"/>
  </linearGradient>
  <linearGradient id="g-studio" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#ffffff"/><stop offset="0.75" stop-color="#fbfcfd"/><stop offset="1" stop-color="#f6f7f9"/>
  </linearGradient>
  <linearGradient id="g-silver" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#e9ecef"/><stop offset="0.5" stop-color="#c3c8ce"/><stop offset="1" stop-color="#9aa0a7"/>
  </linearGradient>
  <linearGradient id="g-button" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#4a525c"/><stop offset="1" stop-color="#1d2227"/>
  </linearGradient>
  <linearGradient id="g-battery" x1="0" y1="0" x2="1" y2="0">
    <stop offset="0" stop-color="#30363d"/><stop offset="0.5" stop-color="#4b535d"/><stop offset="1" stop-color="#2a2f35"/>
  </linearGradient>
  <radialGradient id="g-shadow" cx="0.5" cy="0.5" r="0.5">
    <stop offset="0" stop-color="#0b0f14" stop-opacity="0.35"/><stop offset="1" stop-color="#0b0f14" stop-opacity="0"/>
  </radialGradient>
  <radialGradient id="g-led-green" cx="0.35" cy="0.3" r="0.75">
    <stop offset="0" stop-color="#bef264"/><stop offset="0.55" stop-color="#4ade80"/><stop offset="1" stop-color="#16a34a"/>
  </radialGradient>
  <radialGradient id="g-led-amber" cx="0.35" cy="0.3" r="0.75">
    <stop offset="0" stop-color="#fef3c7"/><stop offset="0.55" stop-color="#fbbf24"/><stop offset="1" stop-color="#b45309"/>
  </radialGradient>
  <radialGradient id="g-led-red" cx="0.35" cy="0.3" r="0.75">
    <stop offset="0" stop-color="#fca5a5"/><stop offset="0.55" stop-color="#ef4444"/><stop offset="1" stop-color="#b91c1c"/>
  </radialGradient>
  <radialGradient id="g-led-off" cx="0.35" cy="0.3" r="0.75">
    <stop offset="0" stop-color="#3a3f45"/><stop offset="1" stop-color="#15181b"/>
  </radialGradient>
  <filter id="f-glow" x="-50%" y="-50%" width="200%" height="200%">
    <feGaussianBlur stdDeviation="3"/>
  </filter>
  <filter id="f-soft" x="-20%" y="-20%" width="140%" height="140%">
    <feGaussianBlur stdDeviation="10"/>
  </filter>`;

function svg(w, h, body, { opaque = true } = {}) {
  const bg = opaque ? `<rect width="${w}" height="${h}" fill="url(#g-studio)"/>` : '';
  return `<?xml version="1.0" encoding="UTF-8"?>
<!-- Written by src/data/art/draw/index.js: change the drawing there, then run scripts/render-art. -->
<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">
<defs>${DEFS}
</defs>
${bg}
${body}
</svg>
`;
}

function text(x, y, s, { size = 14, font = FONT.bold, fill = '#ffffff', anchor = 'start', weight, spacing, opacity } = {}) {
  const extra = [
    weight ? ` font-weight="${weight}"` : '',
    spacing !== undefined ? ` letter-spacing="${spacing}"` : '',
    opacity !== undefined ? ` fill-opacity="${opacity}"` : '',
  ].join('');
  return `<text x="${n(x)}" y="${n(y)}" font-family="${font}" font-size="${size}" fill="${fill}" text-anchor="${anchor}"${extra}>${esc(s)}</text>`;
}

// Soft contact shadow under a unit.
function floorShadow(cx, cy, rx, ry) {
  return `<ellipse cx="${n(cx)}" cy="${n(cy)}" rx="${n(rx)}" ry="${n(ry)}" fill="url(#g-shadow)"/>`;
}

// A box in a three-quarter view: front face, right side and top, extruded by (dx, -dy).
// `front` is drawn inside the front face in its own coordinates (0..w, 0..h).
function box({ x, y, w, h, dx, dy, r = 10, front = '', faceFill = 'url(#g-case)', topFill = 'url(#g-top)', sideFill = 'url(#g-side)' }) {
  const side = `M${x + w - r / 2},${y} L${x + w + dx},${y - dy} L${x + w + dx},${y + h - dy - r / 2} L${x + w},${y + h} Z`;
  const top = `M${x + r / 2},${y} L${x + dx + r / 2},${y - dy} L${x + w + dx},${y - dy} L${x + w},${y} Z`;
  return `<g>
  <path d="${side}" fill="${sideFill}"/>
  <path d="${top}" fill="${topFill}"/>
  <path d="M${x + w},${y} L${x + w + dx},${y - dy}" stroke="#6c7682" stroke-width="1.2" stroke-opacity="0.6"/>
  <rect x="${x}" y="${y}" width="${w}" height="${h}" rx="${r}" fill="${faceFill}"/>
  <rect x="${x + 0.75}" y="${y + 0.75}" width="${w - 1.5}" height="${h - 1.5}" rx="${r}" fill="none" stroke="#ffffff" stroke-opacity="0.12" stroke-width="1.5"/>
  <g transform="translate(${x} ${y})">${front}</g>
</g>`;
}

// The Orvane wordmark (power ring + name) for fronts, `h` is the cap height.
function wordmark(x, y, h, { fill = '#ffffff', ring = C.accent, anchor = 'start' } = {}) {
  const size = h / 0.72;
  const ringR = h * 0.42;
  const w = size * 3.9 + ringR * 2.4; // approximate advance of the whole mark
  const x0 = anchor === 'middle' ? x - w / 2 : x;
  const cx = x0 + ringR + h * 0.05;
  const cy = y - h / 2;
  const sw = h * 0.17;
  const a = 0.62; // gap half-angle (radians)
  const p1 = [cx - ringR * Math.sin(a), cy - ringR * Math.cos(a)];
  const p2 = [cx + ringR * Math.sin(a), cy - ringR * Math.cos(a)];
  return `<g>
  <path d="M${n(p1[0])},${n(p1[1])} A${n(ringR)},${n(ringR)} 0 1 0 ${n(p2[0])},${n(p2[1])}" fill="none" stroke="${fill}" stroke-width="${n(sw)}" stroke-linecap="round"/>
  <line x1="${n(cx)}" y1="${n(cy - ringR - sw * 0.6)}" x2="${n(cx)}" y2="${n(cy + ringR * 0.05)}" stroke="${ring}" stroke-width="${n(sw)}" stroke-linecap="round"/>
  ${text(cx + ringR + h * 0.22, y, 'RVANE', { size: n(size), font: FONT.display, fill, spacing: n(h * 0.06) })}
</g>`;
}

// Horizontal vent slots filling a rectangle.
function vents(x, y, w, h, { pitch = 9, slot = 4, opacity = 0.55 } = {}) {
  let s = '';
  for (let yy = y; yy + slot <= y + h; yy += pitch) {
    s += `<rect x="${n(x)}" y="${n(yy)}" width="${n(w)}" height="${slot}" rx="${slot / 2}" fill="#07090b" fill-opacity="${opacity}"/>`;
  }
  return s;
}

// Grid of round perforations.
function perforation(x, y, w, h, { pitch = 10, r = 2.6, opacity = 0.7 } = {}) {
  let s = '';
  let row = 0;
  for (let yy = y + r; yy <= y + h - r; yy += pitch * 0.866, row++) {
    const off = row % 2 ? pitch / 2 : 0;
    for (let xx = x + r + off; xx <= x + w - r; xx += pitch) {
      s += `<circle cx="${n(xx)}" cy="${n(yy)}" r="${r}" fill="#06080a" fill-opacity="${opacity}"/>`;
    }
  }
  return s;
}

function led(cx, cy, r, colour, on = true) {
  const id = on ? `g-led-${colour}` : 'g-led-off';
  const glowColour = { green: C.green, amber: C.yellow, red: C.red }[colour];
  const glow = on ? `<circle cx="${n(cx)}" cy="${n(cy)}" r="${n(r * 1.9)}" fill="${glowColour}" fill-opacity="0.45" filter="url(#f-glow)"/>` : '';
  return `${glow}<circle cx="${n(cx)}" cy="${n(cy)}" r="${n(r + 1.5)}" fill="#0a0c0e"/><circle cx="${n(cx)}" cy="${n(cy)}" r="${n(r)}" fill="url(#${id})"/>`;
}

// A round push button with an optional symbol drawn on it.
function button(cx, cy, r, { symbol = '', ring = '#5b6470' } = {}) {
  const sym = {
    power: `<path d="M${n(cx - r * 0.3)},${n(cy - r * 0.32)} A${n(r * 0.42)},${n(r * 0.42)} 0 1 0 ${n(cx + r * 0.3)},${n(cy - r * 0.32)}" fill="none" stroke="#ffffff" stroke-width="${n(r * 0.12)}" stroke-linecap="round"/><line x1="${n(cx)}" y1="${n(cy - r * 0.5)}" x2="${n(cx)}" y2="${n(cy - r * 0.05)}" stroke="${C.accentSoft}" stroke-width="${n(r * 0.12)}" stroke-linecap="round"/>`,
    off: `<circle cx="${n(cx)}" cy="${n(cy)}" r="${n(r * 0.36)}" fill="none" stroke="#ffffff" stroke-width="${n(r * 0.12)}"/>`,
    select: `<path d="M${n(cx - r * 0.3)},${n(cy + r * 0.14)} L${n(cx)},${n(cy - r * 0.22)} L${n(cx + r * 0.3)},${n(cy + r * 0.14)}" fill="none" stroke="#ffffff" stroke-width="${n(r * 0.12)}" stroke-linecap="round" stroke-linejoin="round"/>`,
    enter: `<path d="M${n(cx + r * 0.32)},${n(cy - r * 0.3)} V${n(cy + r * 0.1)} H${n(cx - r * 0.3)} M${n(cx - r * 0.12)},${n(cy - r * 0.08)} L${n(cx - r * 0.32)},${n(cy + r * 0.1)} L${n(cx - r * 0.12)},${n(cy + r * 0.28)}" fill="none" stroke="#ffffff" stroke-width="${n(r * 0.11)}" stroke-linecap="round" stroke-linejoin="round"/>`,
    down: `<path d="M${n(cx - r * 0.3)},${n(cy - r * 0.14)} L${n(cx)},${n(cy + r * 0.22)} L${n(cx + r * 0.3)},${n(cy - r * 0.14)}" fill="none" stroke="#ffffff" stroke-width="${n(r * 0.12)}" stroke-linecap="round" stroke-linejoin="round"/>`,
  }[symbol] || '';
  return `<circle cx="${n(cx)}" cy="${n(cy + r * 0.08)}" r="${n(r * 1.06)}" fill="#050607" fill-opacity="0.6"/>
<circle cx="${n(cx)}" cy="${n(cy)}" r="${n(r)}" fill="url(#g-button)" stroke="${ring}" stroke-width="${n(Math.max(1, r * 0.06))}"/>
<ellipse cx="${n(cx)}" cy="${n(cy - r * 0.45)}" rx="${n(r * 0.6)}" ry="${n(r * 0.32)}" fill="#ffffff" fill-opacity="0.08"/>${sym}`;
}

// LCD glass: bezel, background and scan-line sheen. Contents are drawn by the caller.
function lcdGlass(x, y, w, h, { r = 10, bezel = 8 } = {}) {
  return `<rect x="${n(x - bezel)}" y="${n(y - bezel)}" width="${n(w + 2 * bezel)}" height="${n(h + 2 * bezel)}" rx="${n(r + bezel / 2)}" fill="url(#g-bezel)"/>
<rect x="${n(x)}" y="${n(y)}" width="${n(w)}" height="${n(h)}" rx="${n(r)}" fill="url(#g-lcd)"/>
<rect x="${n(x + 1)}" y="${n(y + 1)}" width="${n(w - 2)}" height="${n(h - 2)}" rx="${n(r)}" fill="none" stroke="${C.lcdOn}" stroke-opacity="0.1" stroke-width="1.5"/>`;
}

function lcdSheen(x, y, w, h, r = 10) {
  return `<path d="M${n(x + r)},${n(y + 2)} H${n(x + w - r)} Q${n(x + w - 2)},${n(y + 2)} ${n(x + w - 2)},${n(y + r)} V${n(y + h * 0.28)} Q${n(x + w * 0.5)},${n(y + h * 0.42)} ${n(x + 2)},${n(y + h * 0.3)} V${n(y + r)} Q${n(x + 2)},${n(y + 2)} ${n(x + r)},${n(y + 2)} Z" fill="#ffffff" fill-opacity="0.035"/>`;
}

// Segment digits with their unlit ghost behind. `kind` 7 or 14 segments.
function seg(x, y, value, { size = 40, kind = 7, colour = C.lcdOn, anchor = 'start', ghost, glow = true } = {}) {
  const font = kind === 14 ? FONT.seg14 : FONT.seg7;
  const g = ghost !== undefined ? ghost : (kind === 14 ? '~' : '8').repeat(String(value).replace(/\./g, '').length);
  const common = `font-family="${font}" font-weight="bold" font-size="${size}" text-anchor="${anchor}"`;
  const glowText = glow ? `<text x="${n(x)}" y="${n(y)}" ${common} fill="${colour}" fill-opacity="0.6" filter="url(#f-glow)">${esc(value)}</text>` : '';
  return `<text x="${n(x)}" y="${n(y)}" ${common} fill="${colour}" fill-opacity="${C.lcdDimOpacity}">${esc(g)}</text>${glowText}<text x="${n(x)}" y="${n(y)}" ${common} fill="${colour}">${esc(value)}</text>`;
}

// A row of level bars, lit from the first; `grow` makes them rise in height.
function bars(x, y, count, lit, { w = 16, h = 26, gap = 5, colour = C.lcdOn, grow = 0, vertical = false } = {}) {
  let s = '';
  for (let i = 0; i < count; i++) {
    const on = i < lit;
    const hh = h + grow * i;
    const xx = vertical ? x : x + i * (w + gap);
    const yy = vertical ? y - i * (h + gap) - h : y - hh;
    s += `<rect x="${n(xx)}" y="${n(yy)}" width="${n(w)}" height="${n(hh)}" rx="1.5" fill="${colour}" fill-opacity="${on ? 1 : C.lcdDimOpacity}"/>`;
  }
  return s;
}

// A label box as printed on icon LCDs (lit or unlit).
function lcdTag(x, y, label, { size = 14, on = true, boxed = false, colour = C.lcdOn, anchor = 'start' } = {}) {
  const op = on ? 1 : C.lcdDimOpacity + 0.07;
  const t = text(x, y, label, { size, font: FONT.mono, fill: colour, anchor, spacing: size * 0.06, opacity: op });
  if (!boxed) return t;
  const w = label.length * size * 0.66 + size * 1.2;
  const bx = anchor === 'middle' ? x - w / 2 : anchor === 'end' ? x - w + size * 0.6 : x - size * 0.6;
  return `<rect x="${n(bx)}" y="${n(y - size * 1.05)}" width="${n(w)}" height="${n(size * 1.5)}" rx="3" fill="${colour}" fill-opacity="${on ? 0.1 : 0}" stroke="${colour}" stroke-opacity="${on ? 0.9 : 0.25}" stroke-width="1.4"/>${t}`;
}

// Line icons used on LCDs, drawn in a 24-unit box at (x, y) scaled by s.
function icon(name, x, y, s = 1, { colour = C.lcdOn, on = true, width = 2 } = {}) {
  const p = {
    plug: 'M8 2v5M16 2v5M5 7h14v4a7 7 0 0 1-14 0zM12 18v4',
    battery: 'M3 7h16v10H3zM19 10h2v4h-2M6 10v4M9 10v4M12 10v4',
    bypass: 'M2 16h5l4-8h5M16 4l4 4-4 4M2 16h20M18 13l3 3-3 3',
    eco: 'M5 19C5 10 11 5 20 4c0 9-5 15-13 15zM5 19l8-8',
    warn: 'M12 3 2 21h20zM12 10v5M12 18v.5',
    bulb: 'M9 18h6M10 21h4M12 3a6 6 0 0 0-4 10.5c.8.8 1 1.8 1 2.5h6c0-.7.2-1.7 1-2.5A6 6 0 0 0 12 3z',
    fan: 'M12 12c0-4 1-8 4-8s3 4-4 8zM12 12c4 0 8 1 8 4s-4 3-8-4zM12 12c0 4-1 8-4 8s-3-4 4-8zM12 12c-4 0-8-1-8-4s4-3 8 4z',
    mute: 'M4 9h4l5-4v14l-5-4H4zM16 9l5 6M21 9l-5 6',
    bolt: 'M13 2 4 14h7l-1 8 9-12h-7z',
    inverter: 'M3 3h18v18H3zM3 21 21 3M6 8h5M13 16c1-2 2-2 3 0s2 2 3 0',
    rectifier: 'M3 3h18v18H3zM3 21 21 3M5 8c1-2 2-2 3 0s2 2 3 0M13 16h6',
    home: 'M3 11 12 4l9 7M6 10v10h12V10',
    gear: 'M12 8a4 4 0 1 0 0 8 4 4 0 0 0 0-8zM12 2v3M12 19v3M2 12h3M19 12h3M5 5l2 2M17 17l2 2M5 19l2-2M17 7l2-2',
    bell: 'M6 17V11a6 6 0 0 1 12 0v6l2 2H4zM10 21h4',
    chart: 'M3 21h18M6 17v-6M11 17V7M16 17v-9M21 17V4',
    wrench: 'M14 6a4 4 0 0 0 5 5l-9 9a2 2 0 0 1-3-3l9-9a4 4 0 0 0-2-2z',
  }[name];
  return `<path transform="translate(${n(x)} ${n(y)}) scale(${s})" d="${p}" fill="none" stroke="${colour}" stroke-opacity="${on ? 1 : C.lcdDimOpacity + 0.05}" stroke-width="${width}" stroke-linecap="round" stroke-linejoin="round"/>`;
}

// Numbered callout: a brand-blue disc with a leader line to the point it names.
function callout(num, cx, cy, tx, ty, { r = 17 } = {}) {
  return `<line x1="${n(cx)}" y1="${n(cy)}" x2="${n(tx)}" y2="${n(ty)}" stroke="${C.brand}" stroke-width="2.5"/>
<circle cx="${n(tx)}" cy="${n(ty)}" r="5" fill="${C.brand}" stroke="#ffffff" stroke-width="2"/>
<circle cx="${n(cx)}" cy="${n(cy)}" r="${r}" fill="${C.brand}" stroke="#ffffff" stroke-width="3"/>
${text(cx, cy + r * 0.38, String(num), { size: n(r * 1.05), font: FONT.display, anchor: 'middle' })}`;
}

// A dashed zone outline in the brand accent.
function zone(x, y, w, h) {
  return `<rect x="${n(x)}" y="${n(y)}" width="${n(w)}" height="${n(h)}" rx="8" fill="${C.accent}" fill-opacity="0.08" stroke="${C.accentSoft}" stroke-width="2.5" stroke-dasharray="9 6"/>`;
}

// Legend entry: disc with number, bold title and a small grey line.
function legendItem(x, y, num, title, sub) {
  return `<circle cx="${n(x + 20)}" cy="${n(y - 8)}" r="20" fill="${C.brand}"/>
${text(x + 20, y + 0.5, String(num), { size: 22, font: FONT.display, anchor: 'middle' })}
${text(x + 54, y - 1, title, { size: 24, font: FONT.display, fill: C.ink })}
${sub ? text(x + 54, y + 24, sub, { size: 17, font: FONT.mono, fill: C.slate }) : ''}`;
}

module.exports = {
  C, FONT, esc, n, svg, text, floorShadow, box, wordmark, vents, perforation, led, button,
  lcdGlass, lcdSheen, seg, bars, lcdTag, icon, callout, zone, legendItem,
};
