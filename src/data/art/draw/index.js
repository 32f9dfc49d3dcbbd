#!/usr/bin/env node
/* global require, __dirname */
'use strict';
// Writes the SVG source of every knowledge-base picture into src/data/art/ and the list that
// scripts/render-art renders from (pictures.tsv: name, width, height, alpha, WebP quality).
// Run by scripts/render-art; edit the drawings here, not in the generated SVG files.
const fs = require('node:fs');
const path = require('node:path');
const K = require('./kit');
const S = require('./screens');

const { C, FONT, svg, text, n, box, wordmark, vents, perforation, led, button, floorShadow } = K;

const pictures = [];
function picture(name, w, h, alpha, quality, body) {
  pictures.push({ name, w, h, alpha, quality, svg: svg(w, h, body, { opaque: !alpha }) });
}

const place = (scr, x, y, scale) => `<g transform="translate(${n(x)} ${n(y)}) scale(${n(scale)})">${scr.body}</g>`;
const label = (x, y, s, o = {}) => text(x, y, s, { size: 13, font: FONT.mono, fill: '#c9d1da', anchor: 'middle', spacing: 1.2, ...o });

// Brand stripe down the front edge of a tower.
const stripe = (x, y, h, w = 6) => `<rect x="${x}" y="${y}" width="${w}" height="${h}" rx="${w / 2}" fill="url(#g-brand)"/><rect x="${x}" y="${y}" width="${w / 2}" height="${h}" rx="${w / 4}" fill="${C.accent}" fill-opacity="0.55"/>`;

// A small LCD window with a few lit digits, for unit drawings.
function miniLcd(x, y, w, h, value = '230', { kind = 7, icons = true } = {}) {
  let s = K.lcdGlass(x, y, w, h, { r: 4, bezel: 4 });
  s += K.seg(x + w - 8, y + h * 0.66, value, { size: n(h * 0.44), kind, anchor: 'end', glow: false });
  if (icons) s += K.bars(x + 8, y + h - 7, 4, 2, { w: n(w * 0.05), h: n(h * 0.12), gap: 2 });
  return s + K.lcdSheen(x, y, w, h, 4);
}

// ---------------------------------------------------------------------------------------------
// Unit drawings

// Online tower, 1K-3K V.10: tall tower with a glossy upper fascia, LCD and three keys.
function onlineTowerV10() {
  const W = 900, H = 727;
  const w = 250, h = 560;
  let f = `<rect x="0" y="0" width="${w}" height="${h}" rx="12" fill="url(#g-case-v)"/>`;
  f += `<path d="M0,12 Q0,0 12,0 H${w - 12} Q${w},0 ${w},12 V240 Q${w / 2},262 0,240 Z" fill="url(#g-gloss)"/>`;
  f += miniLcd(45, 50, 160, 84, '230');
  f += button(70, 180, 15, { symbol: 'power' }) + button(125, 180, 15, { symbol: 'off' }) + button(180, 180, 15, { symbol: 'select' });
  f += stripe(w - 16, 24, h - 48);
  f += wordmark(w / 2 - 8, 330, 22, { anchor: 'middle' });
  f += text(w / 2 - 8, 362, 'ONLINE · VFI', { size: 13, font: FONT.mono, fill: '#8a96a3', anchor: 'middle', spacing: 2 });
  f += vents(30, 420, w - 70, 110);
  const unit = box({ x: 0, y: 0, w, h, dx: 90, dy: 48, front: f });
  picture('ov-vf-v10-small_sai_imagen', W, H, false, 82, lineUp(unit, w, h, [0.7, 0.84, 1.0], { floor: 690, x0: 40, step: 0.98 }));
}

// The 1K, 2K and 3K units of a family side by side on one floor, smallest on the left.
function lineUp(unit, w, h, scales, { floor, x0, step }) {
  let s = '';
  let x = x0;
  scales.forEach((k) => { s += floorShadow(x + (w * 0.55 + 20) * k, floor + 4, w * 0.8 * k, 18 * k); x += w * k * step; });
  x = x0;
  for (const k of scales) {
    s += `<g transform="translate(${n(x)} ${n(floor - h * k)}) scale(${k})">${unit}</g>`;
    x += w * k * step;
  }
  return s;
}

// Front of a 19" rack unit: ears with mounting slots, display fascia, keys and perforation.
function rackFront(w, h, { lcdValue = '230', keys = ['power', 'off', 'select'], perfH = 0.72 } = {}) {
  let f = `<rect x="0" y="0" width="${w}" height="${h}" rx="6" fill="url(#g-case-v)"/>`;
  for (const ex of [0, w - 44]) {
    f += `<rect x="${ex}" y="0" width="44" height="${h}" rx="6" fill="#1a1f24"/>`;
    f += `<rect x="${ex + 15}" y="${h * 0.18}" width="14" height="22" rx="7" fill="#06080a"/><rect x="${ex + 15}" y="${h * 0.7}" width="14" height="22" rx="7" fill="#06080a"/>`;
  }
  const fw = w * 0.14 + 86 + keys.length * 40;
  f += `<rect x="60" y="${h * 0.12}" width="${fw}" height="${h * 0.76}" rx="8" fill="url(#g-gloss)"/>`;
  f += miniLcd(80, h * 0.24, w * 0.14, h * 0.52, lcdValue);
  keys.forEach((symbol, i) => { f += button(120 + w * 0.14 + i * 40, h * 0.5, 13, { symbol }); });
  const px = 60 + fw + 30;
  f += perforation(px, h * 0.14, w * 0.9 - 50 - px, h * perfH, { pitch: 11, r: 3 });
  f += stripe(w * 0.92 - 30, h * 0.14, h * 0.72, 6);
  return f;
}

function rackV10() {
  const W = 1200, H = 475;
  const w = 1000, h = 182, x = 40, y = 230, dx = 120, dy = 150;
  let body = floorShadow(x + w / 2 + 40, y + h + 10, w * 0.6, 26);
  const f = rackFront(w, h, { perfH: 0.56 }) + wordmark(w * 0.62, h - 16, 15, { anchor: 'middle' });
  body += box({ x, y, w, h, dx, dy, r: 6, front: f });
  picture('ov-vf-v10-small_sai_imagen_rack', W, H, false, 82, body);
}

// Compact towers with transparent background (400 px high).
function compactTower(name, W, { front, w = 150, h = 250, dx = 120, dy = 56 }) {
  const H = 400;
  const x = (W - w - dx) / 2, y = 92;
  const body = floorShadow(x + (w + dx) / 2, y + h + 4, (w + dx) * 0.62, 22) + box({ x, y, w, h, dx, dy, r: 14, front });
  picture(name, W, H, true, 86, body);
}

function kbx() {
  const w = 150, h = 250;
  let f = `<path d="M0,14 Q0,0 14,0 H${w - 14} Q${w},0 ${w},14 V120 Q${w / 2},136 0,120 Z" fill="url(#g-gloss)"/>`;
  f += button(w / 2, 58, 20, { symbol: 'power' });
  f += led(w / 2 - 22, 104, 5, 'green', true) + led(w / 2 + 22, 104, 5, 'red', false);
  f += wordmark(w / 2, 176, 13, { anchor: 'middle' });
  f += vents(22, 196, w - 44, 40, { pitch: 8, slot: 3 });
  f += stripe(8, 20, 90, 4);
  compactTower('ov-kbx-offline_sai_imagen', 507, { front: f, w, h, dx: 170, dy: 64 });
}

function mrv() {
  const w = 150, h = 250;
  let f = `<rect x="16" y="16" width="${w - 32}" height="118" rx="12" fill="url(#g-gloss)"/>`;
  f += button(w / 2, 66, 22, { symbol: 'power' });
  f += led(w / 2, 112, 5, 'green', true);
  f += wordmark(w / 2, 178, 13, { anchor: 'middle' });
  f += text(w / 2, 198, 'AVR', { size: 11, font: FONT.mono, fill: '#8a96a3', anchor: 'middle', spacing: 2 });
  f += perforation(26, 210, w - 52, 30, { pitch: 9, r: 2.4 });
  compactTower('ov-mrv_sai_imagen', 476, { front: f, w, h, dx: 150, dy: 60 });
}

function mrvLcd() {
  const w = 160, h = 260;
  let f = `<rect x="12" y="12" width="${w - 24}" height="140" rx="12" fill="url(#g-gloss)"/>`;
  f += miniLcd(26, 30, w - 52, 58, '230', { icons: true });
  f += button(w / 2, 118, 18, { symbol: 'power' });
  f += wordmark(w / 2, 190, 13, { anchor: 'middle' });
  f += perforation(24, 210, w - 48, 36, { pitch: 9, r: 2.4 });
  compactTower('ov-mrv-lcd_sai_imagen', 416, { front: f, w, h, dx: 100, dy: 46 });
}

function tnsSh() {
  const w = 160, h = 260;
  let f = `<path d="M0,14 Q0,0 14,0 H${w - 14} Q${w},0 ${w},14 V150 L0,150 Z" fill="url(#g-gloss)"/>`;
  f += miniLcd(22, 26, w - 44, 64, '230', { icons: true });
  f += button(w / 2, 122, 17, { symbol: 'power' });
  f += stripe(0, 150, 4, w) + wordmark(w / 2, 194, 13, { anchor: 'middle' });
  f += text(w / 2, 214, 'SINE WAVE', { size: 10, font: FONT.mono, fill: '#8a96a3', anchor: 'middle', spacing: 2 });
  f += vents(24, 226, w - 48, 24, { pitch: 8, slot: 3 });
  compactTower('ov-tns-sh_sai_imagen', 446, { front: f, w, h, dx: 120, dy: 54 });
}

// Line-interactive unit with a built-in power strip: low, long body, sockets on top.
function mrvRg() {
  const W = 850, H = 740;
  let s = floorShadow(470, 545, 400, 40);
  // body in a three-quarter top view
  const x = 90, y = 380, w = 560, h = 150, dx = 170, dy = 190;
  let f = `<rect x="0" y="0" width="${w}" height="${h}" rx="18" fill="url(#g-case-v)"/>`;
  f += `<rect x="24" y="26" width="220" height="98" rx="14" fill="url(#g-gloss)"/>`;
  f += button(72, 75, 24, { symbol: 'power' });
  f += led(136, 75, 7, 'green', true) + led(172, 75, 7, 'amber', false) + led(208, 75, 7, 'red', false);
  f += wordmark(270, 86, 24, {});
  f += stripe(24, h - 14, 4, w - 48);
  s += box({ x, y, w, h, dx, dy, r: 18, front: f });
  // sockets on the top face (sheared grid)
  const sock = (cx, cy) => `<g transform="translate(${n(cx)} ${n(cy)}) skewX(-41) scale(1 0.55)"><circle r="36" fill="#2b323a" stroke="#7b8591" stroke-width="3"/><circle r="27" fill="#15191d" stroke="#000" stroke-opacity="0.5" stroke-width="2"/><circle cx="-10" r="5" fill="#000"/><circle cx="10" r="5" fill="#000"/><rect x="-4" y="-31" width="8" height="9" rx="1" fill="url(#g-silver)"/><rect x="-4" y="22" width="8" height="9" rx="1" fill="url(#g-silver)"/></g>`;
  for (let i = 0; i < 4; i++) {
    for (let j = 0; j < 2; j++) {
      const t = 0.3 + j * 0.4;
      s += sock(x + 90 + i * 128 + dx * t, y - dy * t);
    }
  }
  // cable
  s += `<path d="M${x + w + dx / 2},${y + h - dy / 2 - 20} C${x + w + dx},${y + h + 10} 800,640 700,670" fill="none" stroke="#15181b" stroke-width="12" stroke-linecap="round"/>`;
  picture('ov-mrv-rg_sai_imagen', W, H, false, 82, s);
}

// TNS V.09 rack/tower unit shown lying as a rack unit with its stand beside it.
function tnsV09Unit() {
  const W = 1200, H = 574;
  const x = 70, y = 250, w = 900, h = 170, dx = 150, dy = 90;
  let f = `<rect x="0" y="0" width="${w}" height="${h}" rx="10" fill="url(#g-case-v)"/>`;
  f += `<rect x="24" y="20" width="300" height="${h - 40}" rx="10" fill="url(#g-gloss)"/>`;
  f += miniLcd(44, 40, 150, 90, '230');
  f += button(260, 72, 20, { symbol: 'power' }) + label(260, 118, 'ON / OFF', { size: 11 });
  f += perforation(350, 24, 420, h - 48, { pitch: 12, r: 3.2 });
  f += wordmark(752, h - 34, 18, {});
  f += stripe(790, 40, 4, 86);
  let s = floorShadow(x + w / 2 + 80, y + h + 4, w * 0.62, 26);
  s += box({ x, y, w, h, dx, dy, r: 10, front: f });
  // tower stands
  for (const sx of [x + 60, x + w - 150]) {
    s += `<path d="M${sx},${y + h} h90 l24,-14 h-90 z" fill="#101316"/><rect x="${sx}" y="${y + h - 6}" width="90" height="14" rx="4" fill="#22272d"/>`;
  }
  picture('ov-tns-v09_sai_imagen', W, H, false, 82, s);
}

// Plug-in DC adapter with Li-ion battery: wall-plug body, DC cable, two LEDs and a button.
function dcAdapter() {
  const W = 700, H = 904;
  const x = 190, y = 200, w = 260, h = 380, dx = 90, dy = 60;
  let f = `<rect x="0" y="0" width="${w}" height="${h}" rx="34" fill="url(#g-case-v)"/>`;
  f += `<rect x="22" y="22" width="${w - 44}" height="${h - 44}" rx="24" fill="url(#g-gloss)"/>`;
  f += wordmark(w / 2, 96, 24, { anchor: 'middle' });
  f += text(w / 2, 130, 'DC UPS 12V', { size: 16, font: FONT.mono, fill: '#aab4bf', anchor: 'middle', spacing: 2 });
  f += led(w / 2 - 40, 190, 9, 'green', true) + led(w / 2 + 40, 190, 9, 'red', false);
  f += label(w / 2 - 40, 224, 'POWER') + label(w / 2 + 40, 224, 'FAULT');
  f += button(w / 2, 284, 26, { symbol: 'power' });
  f += stripe(40, h - 50, 4, w - 80);
  let s = floorShadow(x + w / 2 + 30, 840, 230, 26);
  // wall plug on the back (visible on the side)
  s += `<rect x="${x + w + dx - 30}" y="${y + 110}" width="70" height="120" rx="20" fill="#1a1f24"/>`;
  s += `<rect x="${x + w + dx + 30}" y="${y + 136}" width="46" height="12" rx="6" fill="url(#g-silver)"/><rect x="${x + w + dx + 30}" y="${y + 190}" width="46" height="12" rx="6" fill="url(#g-silver)"/>`;
  s += box({ x, y, w, h, dx, dy, r: 34, front: f });
  // DC cable with a barrel plug
  s += `<path d="M${x + w / 2},${y + h - 4} C${x + w / 2},${y + h + 120} 470,700 520,780" fill="none" stroke="#111417" stroke-width="14" stroke-linecap="round"/>`;
  s += `<g transform="translate(520 780) rotate(52)"><rect x="-12" y="-20" width="80" height="40" rx="12" fill="#1d2227"/><rect x="66" y="-10" width="40" height="20" rx="4" fill="url(#g-silver)"/></g>`;
  s += `<rect x="${x + w / 2 - 18}" y="${y + h - 8}" width="36" height="34" rx="8" fill="#1d2227"/>`;
  picture('ov-vf-dc_sai_imagen', W, H, false, 82, s);
}

// Online tower, SH V.09 (Schuko): rounded fascia with the LCD high up and a silver band.
function onlineTowerSh() {
  const W = 900, H = 636;
  const w = 220, h = 470;
  let f = `<rect x="0" y="0" width="${w}" height="${h}" rx="16" fill="url(#g-case-v)"/>`;
  f += `<rect x="14" y="14" width="${w - 28}" height="230" rx="22" fill="url(#g-gloss)"/>`;
  f += miniLcd(34, 40, w - 68, 82, '230');
  [['power', 'ON'], ['off', 'OFF'], ['select', 'SEL'], ['enter', 'ENT']].forEach(([symbol, l], i) => {
    f += button(47 + i * 42, 170, 13, { symbol }) + label(47 + i * 42, 204, l, { size: 10, spacing: 0.5 });
  });
  f += `<rect x="0" y="262" width="${w}" height="16" fill="url(#g-silver)"/>`;
  f += wordmark(w / 2, 320, 18, { anchor: 'middle' });
  f += perforation(28, 350, w - 56, 96, { pitch: 11, r: 3 });
  const unit = box({ x: 0, y: 0, w, h, dx: 100, dy: 52, r: 16, front: f });
  picture('ov-vf-sh-v09_sai_imagen', W, H, false, 82, lineUp(unit, w, h, [0.76, 0.9, 1.06], { floor: 600, x0: 60, step: 1.08 }));
}

// 6K/10K rack: 2U UPS over a 3U battery pack, one stack in a three-quarter view.
function rack6k10k() {
  const W = 1100, H = 733;
  const x = 60, y = 230, w = 860, dx = 120, dy = 64, hu = 150, hb = 240, gap = 8;
  let f = `<g>${rackFront(w, hu, { keys: ['power', 'off', 'select', 'down', 'enter'], perfH: 0.56 })}${wordmark(w * 0.64, hu - 18, 16, { anchor: 'middle' })}</g>`;
  f += `<rect x="0" y="${hu}" width="${w}" height="${gap}" fill="#07090b"/>`;
  let fb = `<rect x="0" y="0" width="${w}" height="${hb}" rx="6" fill="url(#g-case-v)"/>`;
  for (const ex of [0, w - 44]) fb += `<rect x="${ex}" y="0" width="44" height="${hb}" rx="6" fill="#1a1f24"/><rect x="${ex + 15}" y="40" width="14" height="22" rx="7" fill="#06080a"/><rect x="${ex + 15}" y="178" width="14" height="22" rx="7" fill="#06080a"/>`;
  fb += perforation(70, 30, w - 140, 180, { pitch: 13, r: 3.4 });
  fb += `<rect x="${w / 2 - 120}" y="96" width="240" height="48" rx="8" fill="#1b2025" stroke="#5b6470"/>` + text(w / 2, 128, 'BATTERY 3U', { size: 18, font: FONT.mono, fill: '#c9d1da', anchor: 'middle', spacing: 3 });
  f += `<g transform="translate(0 ${hu + gap})">${fb}</g>`;
  let s = floorShadow(x + w / 2 + 60, y + hu + gap + hb + 8, w * 0.6, 28);
  s += box({ x, y, w, h: hu + gap + hb, dx, dy, r: 6, front: f });
  picture('ov-vf-6k-10k_sai_imagen_rack', W, H, false, 82, s);
}

// Three-phase cabinet with a colour touch screen.
function threePhase() {
  const W = 700, H = 1050;
  const x = 100, y = 120, w = 350, h = 840, dx = 130, dy = 80;
  let f = `<rect x="0" y="0" width="${w}" height="${h}" rx="10" fill="url(#g-case-v)"/>`;
  f += `<rect x="20" y="20" width="${w - 40}" height="260" rx="12" fill="url(#g-gloss)"/>`;
  // the touch screen, showing its home page
  f += place(S.tft(), 50, 48, (w - 100) / 800);
  f += wordmark(w / 2, 252, 18, { anchor: 'middle' });
  f += stripe(20, 296, 6, w - 40);
  f += perforation(40, 336, w - 80, 210, { pitch: 14, r: 4 });
  f += `<rect x="40" y="580" width="${w - 80}" height="200" rx="8" fill="#1b2025"/>` + vents(60, 600, w - 120, 160, { pitch: 14, slot: 6 });
  f += `<rect x="${w - 36}" y="360" width="10" height="120" rx="5" fill="#5b6470"/>`;
  let s = floorShadow(x + (w + dx) / 2, y + h + 34, w * 0.85, 24);
  s += box({ x, y, w, h, dx, dy, r: 10, front: f });
  // casters
  for (const cx of [x + 40, x + w - 40]) s += `<rect x="${cx - 16}" y="${y + h}" width="32" height="16" fill="#15181b"/><circle cx="${cx}" cy="${y + h + 24}" r="12" fill="#22272d"/>`;
  picture('ov-vf3113-v10_sai_imagen', W, H, false, 82, s);
}

// ---------------------------------------------------------------------------------------------
// Panel pictures: the front fascia around each display.

function fascia(W, H, m = 24) {
  return `<rect x="${m}" y="${m + 6}" width="${W - 2 * m}" height="${H - 2 * m}" rx="26" fill="#0b0f14" fill-opacity="0.18" filter="url(#f-soft)"/>
<rect x="${m}" y="${m}" width="${W - 2 * m}" height="${H - 2 * m}" rx="26" fill="url(#g-gloss)"/>
<rect x="${m + 1}" y="${m + 1}" width="${W - 2 * m - 2}" height="${H - 2 * m - 2}" rx="25" fill="none" stroke="#ffffff" stroke-opacity="0.14" stroke-width="2"/>`;
}

function keyWithLabel(cx, cy, r, symbol, lbl) {
  return button(cx, cy, r, { symbol }) + label(cx, cy + r + 26, lbl, { size: 15 });
}

function panelOnlineSmall() {
  const W = 1000, H = 602;
  const scr = S.lcdOnlineSmall();
  let s = fascia(W, H);
  s += place(scr, 80, 100, 1.0);
  s += wordmark(80, 520, 26, {});
  const kx = 850;
  s += keyWithLabel(kx, 150, 34, 'power', 'ON / MUTE') + keyWithLabel(kx, 290, 34, 'off', 'OFF / ENTER') + keyWithLabel(kx, 430, 34, 'select', 'SELECT');
  s += stripe(740, 92, 370, 5);
  picture('ov-vf-v10-small_panel_imagen', W, H, false, 84, s);
}

function panelTnsV09() {
  const W = 900, H = 900;
  const scr = S.lcdTnsV09();
  let s = fascia(W, H);
  s += wordmark(W / 2, 112, 30, { anchor: 'middle' });
  s += place(scr, 90, 168, 1.2);
  s += keyWithLabel(W / 2, 716, 42, 'power', 'ON / OFF');
  s += stripe(100, 820, 5, W - 200);
  picture('ov-tns-v09_panel_imagen', W, H, false, 85, s);
}

function panelShV09() {
  const W = 1200, H = 600;
  const scr = S.lcdFlow();
  let s = fascia(W, H);
  s += place(scr, 76, 96, 1.0);
  s += wordmark(76, 540, 24, {});
  const kx = 1000;
  s += keyWithLabel(kx - 60, 170, 32, 'power', 'ON') + keyWithLabel(kx + 60, 170, 32, 'off', 'OFF');
  s += keyWithLabel(kx - 60, 330, 32, 'select', 'SELECT') + keyWithLabel(kx + 60, 330, 32, 'enter', 'ENTER');
  s += stripe(860, 440, 5, 260);
  picture('ov-vf-sh-v09_panel_imagen', W, H, false, 84, s);
}

function panel6k10k() {
  const W = 1200, H = 800;
  const scr = S.lcdFlow({ input: '230', output: '230' });
  let s = fascia(W, H);
  s += wordmark(80, 118, 30, {});
  s += text(W - 80, 116, 'ONLINE 6K / 10K', { size: 20, font: FONT.mono, fill: '#8a96a3', anchor: 'end', spacing: 3 });
  s += place(scr, 84, 190, 1.14);
  const kx = 1022;
  s += keyWithLabel(kx - 56, 260, 32, 'power', 'ON') + keyWithLabel(kx + 56, 260, 32, 'off', 'OFF');
  s += keyWithLabel(kx - 56, 420, 32, 'select', 'UP') + keyWithLabel(kx + 56, 420, 32, 'down', 'DOWN');
  s += keyWithLabel(kx, 580, 32, 'enter', 'ENTER');
  s += stripe(80, 720, 5, W - 160);
  picture('ov-vf-6k-10k_panel_imagen', W, H, false, 84, s);
}

function panelMrvLcd() {
  const W = 800, H = 364;
  const scr = S.lcdMrv();
  let s = fascia(W, H, 16);
  s += place(scr, 52, 56, 1.0);
  s += keyWithLabel(700, 150, 40, 'power', 'POWER');
  s += wordmark(640, 300, 16, {});
  picture('ov-mrv-lcd_panel_imagen', W, H, false, 84, s);
}

function panelTnsSh() {
  const W = 600, H = 330;
  const scr = S.lcdTnsSh();
  let s = fascia(W, H, 12);
  s += place(scr, 40, 44, 0.8);
  s += keyWithLabel(532, 120, 28, 'power', 'POWER');
  s += wordmark(478, 290, 12, {});
  s += stripe(40, 276, 4, 380);
  picture('ov-tns-sh_panel_imagen', W, H, false, 86, s);
}

function panelTft() {
  const W = 1000, H = 667;
  const scr = S.tft();
  let s = fascia(W, H, 20);
  s += place(scr, 100, 76, 1.0);
  s += wordmark(100, 620, 18, {});
  s += text(W - 100, 620, 'TOUCH · 7"', { size: 16, font: FONT.mono, fill: '#8a96a3', anchor: 'end', spacing: 3 });
  picture('ov-vf3113-v10_panel_imagen', W, H, false, 86, s);
}

// ---------------------------------------------------------------------------------------------
// Zones maps: the display with each zone outlined and numbered, and a legend.

function zonesMap(name, W, H, scr, items) {
  // display on top, as large as the frame allows; legend in two rows below it
  const legendH = 150;
  const sc = Math.min((W - 120) / scr.W, (H - legendH - 70) / scr.H);
  const x0 = (W - scr.W * sc) / 2;
  const y0 = 44;
  let s = '';
  s += `<rect x="${n(x0 - 24)}" y="${n(y0 - 24)}" width="${n(scr.W * sc + 48)}" height="${n(scr.H * sc + 48)}" rx="22" fill="url(#g-gloss)"/>`;
  s += place(scr, x0, y0, sc);
  const cols = Math.ceil(items.length / 2);
  const colW = (W - 80) / cols;
  const ly0 = H - legendH + 44;
  items.forEach((it, i) => {
    for (const zi of [].concat(it.zone)) {
      const z = scr.zones[zi];
      s += K.zone(x0 + z.x * sc, y0 + z.y * sc, z.w * sc, z.h * sc);
      const cx = x0 + (z.x + (it.dx !== undefined ? it.dx : 0.5) * z.w) * sc;
      const cy = y0 + (z.y + (it.dy !== undefined ? it.dy : 0) * z.h) * sc;
      s += `<circle cx="${n(cx)}" cy="${n(cy)}" r="21" fill="${C.brand}" stroke="#ffffff" stroke-width="3"/>` + text(cx, cy + 8, String(i + 1), { size: 22, font: FONT.display, anchor: 'middle' });
    }
    s += K.legendItem(40 + (i % cols) * colW, ly0 + Math.floor(i / cols) * 66, i + 1, it.title, it.sub);
  });
  picture(name, W, H, false, 84, s);
}

function zones() {
  zonesMap('ov-vf-v10-small_zonas_imagen', 1200, 718, S.lcdOnlineSmall(), [
    { zone: 0, title: 'INPUT', sub: 'V · Hz' },
    { zone: 1, title: 'OUTPUT', sub: 'V · Hz' },
    { zone: 2, title: 'CODE ⚠', sub: 'fault / warning' },
    { zone: 3, title: 'LINE · BATT', sub: 'BYPASS · ECO' },
    { zone: 4, title: 'LOAD · BATT', sub: '0 – 100 %' },
    { zone: 5, title: 'BACKUP', sub: 'min', dx: 0.3 },
  ]);
  zonesMap('ov-mrv-lcd_zonas_imagen', 1200, 655, S.lcdMrv(), [
    { zone: 0, title: 'INPUT VAC', sub: '230 V' },
    { zone: 1, title: 'OUTPUT VAC', sub: '230 V' },
    { zone: 2, title: 'AC MODE', sub: 'BATT. MODE' },
    { zone: 3, title: 'LOAD', sub: '4 bars' },
    { zone: 4, title: 'BATTERY', sub: '4 bars' },
  ]);
  zonesMap('ov-tns-v09_zonas_imagen', 1200, 655, S.lcdTnsV09(), [
    { zone: 0, title: 'LOAD', sub: '5 bars', dy: 0.42 },
    { zone: 1, title: 'BATT', sub: '5 bars', dy: 0.42 },
    { zone: 2, title: 'INPUT / OUTPUT', sub: 'BATT · V · Hz' },
    { zone: 3, title: 'AC · BAT', sub: 'FAULT · MUTE' },
    { zone: 4, title: 'BACKUP', sub: 'min' },
  ]);
  zonesMap('ov-tns-sh_zonas_imagen', 1200, 655, S.lcdTnsSh(), [
    { zone: 0, title: 'INPUT VAC', sub: '' },
    { zone: 1, title: 'OUTPUT VAC', sub: '' },
    { zone: 2, title: 'AC MODE', sub: 'BATT. MODE' },
    { zone: 3, title: 'LOAD LEVEL', sub: 'OVER LOAD' },
    { zone: 4, title: 'BATT. LEVEL', sub: 'LOW' },
    { zone: 5, title: 'FAULT', sub: '' },
  ]);
  zonesMap('ov-vf-sh-v09_zonas_imagen', 1200, 665, S.lcdFlow(), [
    { zone: [0, 1], title: 'INPUT · OUTPUT', sub: 'V · Hz' },
    { zone: 2, title: 'CODE ⚠', sub: 'fault / warning' },
    { zone: 3, title: 'FLOW', sub: 'mains · bypass · inverter · batt.', dy: 0.12 },
    { zone: [4, 5], title: 'LOAD · BATT', sub: '% · level bars' },
  ]);
}

// ---------------------------------------------------------------------------------------------
// Battery connection: remove the front panel, join the battery cables, refit the panel.

function batterySteps() {
  const W = 1400, H = 512;
  let s = `<rect x="0" y="0" width="${W}" height="${H}" fill="#ffffff"/>`;
  const pw = 440, gap = 20, top = 20;
  const unit = (ox, oy, open) => {
    let u = `<rect x="${ox}" y="${oy}" width="340" height="200" rx="10" fill="url(#g-case-v)"/>`;
    if (open) {
      u += `<rect x="${ox + 16}" y="${oy + 16}" width="308" height="168" rx="6" fill="#0c0f12"/>`;
      for (const bx of [ox + 32, ox + 180]) {
        u += `<rect x="${bx}" y="${oy + 40}" width="128" height="128" rx="6" fill="url(#g-battery)"/><rect x="${bx + 8}" y="${oy + 48}" width="112" height="24" rx="3" fill="${C.brand}"/>`;
        u += text(bx + 64, oy + 66, '12V', { size: 16, font: FONT.display, anchor: 'middle' });
        u += `<rect x="${bx + 16}" y="${oy + 30}" width="18" height="12" rx="2" fill="#ef4444"/><rect x="${bx + 94}" y="${oy + 30}" width="18" height="12" rx="2" fill="#111"/>`;
      }
    }
    return u;
  };
  const badge = (x, y, num) => `<circle cx="${x}" cy="${y}" r="26" fill="${C.brand}"/>` + text(x, y + 10, String(num), { size: 28, font: FONT.display, anchor: 'middle' });
  const arrow = (d) => `<path d="${d}" fill="none" stroke="${C.accent}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>`;
  for (let i = 0; i < 3; i++) {
    const px = 20 + i * (pw + gap);
    s += `<rect x="${px}" y="${top}" width="${pw}" height="${H - 40}" rx="18" fill="${C.paper}" stroke="${C.mist}" stroke-width="2"/>`;
    s += badge(px + 44, top + 44, i + 1);
  }
  // 1: the front panel comes off towards the viewer
  let x = 20 + 50, y = 170;
  s += unit(x, y, true);
  s += `<g transform="translate(${x + 120} ${y - 40}) skewY(-8)"><rect width="300" height="200" rx="10" fill="url(#g-gloss)" stroke="#5b6470" stroke-width="2"/>${wordmark(150, 112, 20, { anchor: 'middle' })}<circle cx="20" cy="20" r="6" fill="#8a96a3"/><circle cx="280" cy="20" r="6" fill="#8a96a3"/><circle cx="20" cy="180" r="6" fill="#8a96a3"/><circle cx="280" cy="180" r="6" fill="#8a96a3"/></g>`;
  s += arrow(`M${x + 300},${y + 250} l60,-36 m-26,-2 l26,2 l-10,24`);
  s += floorShadow(x + 170, y + 230, 190, 12);
  // 2: the battery cables are joined
  x = 20 + pw + gap + 50; y = 170;
  s += unit(x, y, true);
  // cable from the first battery's negative and from the second battery's positive, each
  // ending in one half of the connector; the halves are pushed together
  const cy = y - 44;
  s += `<path d="M${x + 135},${y + 32} C${x + 135},${y - 10} ${x + 128},${cy} ${x + 142},${cy}" fill="none" stroke="#15181b" stroke-width="9" stroke-linecap="round"/>`;
  s += `<path d="M${x + 205},${y + 32} C${x + 205},${y - 10} ${x + 212},${cy} ${x + 198},${cy}" fill="none" stroke="#dc2626" stroke-width="9" stroke-linecap="round"/>`;
  s += `<rect x="${x + 132}" y="${cy - 20}" width="34" height="40" rx="5" fill="#f1f3f5" stroke="#5b6470" stroke-width="2.5"/><rect x="${x + 166}" y="${cy - 11}" width="8" height="22" fill="#c3c8ce" stroke="#5b6470" stroke-width="1.5"/>`;
  s += `<rect x="${x + 176}" y="${cy - 20}" width="34" height="40" rx="5" fill="#f1f3f5" stroke="#5b6470" stroke-width="2.5"/><rect x="${x + 182}" y="${cy - 8}" width="6" height="16" fill="#5b6470"/>`;
  s += arrow(`M${x + 70},${cy} h44 m-14,-14 l14,14 l-14,14`) + arrow(`M${x + 272},${cy} h-44 m14,-14 l-14,14 l14,14`);
  s += `<circle cx="${x + 171}" cy="${cy}" r="62" fill="none" stroke="${C.accent}" stroke-width="4" stroke-dasharray="10 8"/>`;
  s += floorShadow(x + 170, y + 220, 190, 12);
  // 3: the front panel back in place, unit ready
  x = 20 + 2 * (pw + gap) + 50; y = 170;
  s += unit(x, y, false);
  s += `<rect x="${x + 6}" y="${y + 6}" width="328" height="188" rx="8" fill="url(#g-gloss)" stroke="#5b6470" stroke-width="2"/>` + `<g transform="translate(${x + 170} ${y + 112})">${wordmark(0, 0, 20, { anchor: 'middle' })}</g>`;
  for (const [cx, cy] of [[20, 20], [320, 20], [20, 180], [320, 180]]) s += `<circle cx="${x + cx}" cy="${y + cy}" r="6" fill="#8a96a3"/>`;
  s += `<circle cx="${x + 330}" cy="${y - 10}" r="34" fill="#047857"/><path d="M${x + 314},${y - 10} l11,12 l20,-24" fill="none" stroke="#fff" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>`;
  s += floorShadow(x + 170, y + 220, 190, 12);
  picture('battery_connect_steps', W, H, false, 84, s);
}

// ---------------------------------------------------------------------------------------------

onlineTowerV10();
rackV10();
kbx();
mrv();
mrvLcd();
mrvRg();
tnsV09Unit();
tnsSh();
dcAdapter();
onlineTowerSh();
rack6k10k();
threePhase();
panelOnlineSmall();
panelTnsV09();
panelShV09();
panel6k10k();
panelMrvLcd();
panelTnsSh();
panelTft();
zones();
batterySteps();

const outDir = path.join(__dirname, '..');
let tsv = '# name\twidth\theight\talpha\tquality (written by draw/index.js)\n';
for (const p of pictures) {
  fs.writeFileSync(path.join(outDir, `${p.name}.svg`), p.svg);
  tsv += `${p.name}\t${p.w}\t${p.h}\t${p.alpha ? 'yes' : 'no'}\t${p.quality}\n`;
}
fs.writeFileSync(path.join(outDir, 'pictures.tsv'), tsv);
