/* global require, module */
'use strict';
// The display of each family, drawn at a fixed design size. Each returns the markup and the
// zones (design coordinates) that the zones maps number and outline.
const { C, FONT, text, n, lcdGlass, lcdSheen, seg, bars, lcdTag, icon } = require('./kit');

const dim = { on: false };

// Online units, 1K-3K V.10: readings, fault/warning code, mode icons, levels and runtime.
function lcdOnlineSmall() {
  const W = 640, H = 340;
  let s = lcdGlass(0, 0, W, H, { r: 14, bezel: 12 });
  s += lcdTag(34, 46, 'INPUT', { size: 18 });
  s += seg(30, 120, '230', { size: 62 });
  s += lcdTag(200, 82, 'V', { size: 18 }) + lcdTag(200, 118, 'Hz', { size: 16, ...dim });
  s += lcdTag(W - 34, 46, 'OUTPUT', { size: 18, anchor: 'end' });
  s += seg(W - 74, 120, '230', { size: 62, anchor: 'end' });
  s += lcdTag(W - 60, 82, 'V', { size: 18 }) + lcdTag(W - 60, 118, 'Hz', { size: 16, ...dim });
  // fault / warning code
  s += icon('warn', 282, 32, 1.3, { ...dim, width: 2.2 });
  s += seg(W / 2, 120, '!!', { size: 44, kind: 14, colour: C.amber, anchor: 'middle', ghost: '~~' });
  // operating mode icons: mains, battery, bypass, ECO
  const modes = [['plug', 'LINE', true], ['battery', 'BATT', false], ['bypass', 'BYPASS', false], ['eco', 'ECO', false]];
  modes.forEach(([ic, label, on], i) => {
    const x = 148 + i * 96;
    s += icon(ic, x, 150, 1.6, { on, width: 2.2 });
    s += lcdTag(x + 19, 214, label, { size: 15, on, anchor: 'middle' });
  });
  // load and battery levels
  s += icon('bulb', 30, 238, 1.25, { width: 2.2 });
  s += bars(72, 300, 5, 2, { w: 22, h: 22, gap: 6, grow: 5 });
  s += lcdTag(72, 324, 'LOAD %', { size: 15 });
  s += icon('battery', 242, 252, 1.3, { width: 2.2 });
  s += bars(286, 300, 5, 5, { w: 22, h: 22, gap: 6, grow: 5 });
  s += lcdTag(286, 324, 'BATT %', { size: 15 });
  // runtime
  s += lcdTag(W - 34, 250, 'BACKUP', { size: 15, anchor: 'end' });
  s += seg(W - 74, 306, '45', { size: 46, anchor: 'end' });
  s += lcdTag(W - 34, 306, 'min', { size: 14, anchor: 'end' });
  s += lcdSheen(0, 0, W, H, 14);
  const zones = [
    { x: 14, y: 22, w: 218, h: 112, label: 'INPUT', sub: 'V · Hz' },
    { x: W - 232, y: 22, w: 218, h: 112, label: 'OUTPUT', sub: 'V · Hz' },
    { x: 250, y: 22, w: 140, h: 112, label: 'CODE', sub: 'fault / warning' },
    { x: 130, y: 140, w: 380, h: 84, label: 'MODE', sub: 'LINE · BATT · BYPASS · ECO' },
    { x: 14, y: 232, w: 410, h: 98, label: 'LOAD · BATT', sub: 'level %' },
    { x: W - 196, y: 232, w: 182, h: 98, label: 'BACKUP', sub: 'runtime, min' },
  ];
  return { W, H, body: s, zones };
}

// TNS V.09: load and battery columns, one numeric value with its source, status icons, runtime.
function lcdTnsV09() {
  const W = 600, H = 380;
  let s = lcdGlass(0, 0, W, H, { r: 14, bezel: 12 });
  s += lcdTag(42, 40, 'LOAD', { size: 16, anchor: 'middle' });
  s += bars(22, 330, 5, 2, { w: 40, h: 44, gap: 10, vertical: true });
  s += icon('bulb', 28, 336, 1.15, { width: 2 });
  s += lcdTag(W - 42, 40, 'BATT', { size: 16, anchor: 'middle' });
  s += bars(W - 62, 330, 5, 4, { w: 40, h: 44, gap: 10, vertical: true });
  s += icon('battery', W - 56, 336, 1.15, { width: 2 });
  // numeric value and what it shows
  const srcs = [['INPUT', true], ['OUTPUT', false], ['BATT', false]];
  srcs.forEach(([l, on], i) => { s += lcdTag(156 + i * 116, 52, l, { size: 17, on, boxed: true, anchor: 'middle' }); });
  s += seg(W / 2 + 20, 166, '230', { size: 88, anchor: 'middle' });
  s += lcdTag(W / 2 + 148, 120, 'V', { size: 20 }) + lcdTag(W / 2 + 148, 164, 'Hz', { size: 16, ...dim });
  // status icons
  const st = [['plug', 'AC', true], ['battery', 'BAT', false], ['warn', 'FAULT', false], ['mute', 'MUTE', false]];
  st.forEach(([ic, l, on], i) => {
    const x = 128 + i * 90;
    s += icon(ic, x, 196, 1.5, { on, width: 2.2 });
    s += lcdTag(x + 18, 258, l, { size: 15, on, anchor: 'middle' });
  });
  // runtime
  s += lcdTag(120, 326, 'BACKUP', { size: 16 });
  s += seg(W / 2 + 60, 340, '38', { size: 56, anchor: 'end' });
  s += lcdTag(W / 2 + 72, 340, 'min', { size: 16 });
  s += lcdSheen(0, 0, W, H, 14);
  const zones = [
    { x: 12, y: 20, w: 62, h: 344, label: 'LOAD', sub: 'load level' },
    { x: W - 74, y: 20, w: 62, h: 344, label: 'BATT', sub: 'battery level' },
    { x: 96, y: 24, w: 408, h: 160, label: '230 V', sub: 'INPUT · OUTPUT · BATT' },
    { x: 96, y: 188, w: 408, h: 82, label: 'STATUS', sub: 'AC · BAT · FAULT · MUTE' },
    { x: 96, y: 280, w: 408, h: 80, label: 'BACKUP', sub: 'runtime, min' },
  ];
  return { W, H, body: s, zones };
}

// Online units with a power-flow diagram (1K-3K SH V.09 and 6K/10K V.10).
function lcdFlow({ code = '', input = '230', output = '230' } = {}) {
  const W = 720, H = 360;
  let s = lcdGlass(0, 0, W, H, { r: 14, bezel: 12 });
  // numeric values
  s += lcdTag(30, 40, 'INPUT', { size: 16 });
  s += seg(26, 104, input, { size: 54 });
  s += lcdTag(178, 72, 'V', { size: 16 }) + lcdTag(178, 102, 'Hz', { size: 14, ...dim });
  s += lcdTag(W - 30, 40, 'OUTPUT', { size: 16, anchor: 'end' });
  s += seg(W - 62, 104, output, { size: 54, anchor: 'end' });
  s += lcdTag(W - 50, 72, 'V', { size: 16 }) + lcdTag(W - 50, 102, 'Hz', { size: 14, ...dim });
  // code
  s += icon('warn', 300, 26, 1.1, { ...dim, width: 2 });
  s += seg(W / 2 + 30, 70, code || '!!!', { size: 34, kind: 14, colour: C.amber, anchor: 'middle', ghost: '~~~' });
  // power-flow diagram
  const y = 190;
  const line = (d, on) => `<path d="${d}" fill="none" stroke="${C.lcdOn}" stroke-opacity="${on ? 1 : C.lcdDimOpacity + 0.05}" stroke-width="4" stroke-linecap="round"/>`;
  const block = (x, ic, label, on) => `<rect x="${x}" y="${y - 28}" width="70" height="56" rx="6" fill="none" stroke="${C.lcdOn}" stroke-opacity="${on ? 1 : 0.2}" stroke-width="3"/>${icon(ic, x + 11, y - 24, 2, { on, width: 1.4 })}${lcdTag(x + 35, y + 52, label, { size: 15, on, anchor: 'middle' })}`;
  s += icon('plug', 40, y - 26, 2.1, { width: 2 }) + lcdTag(66, y + 52, 'MAINS', { size: 15, anchor: 'middle' });
  s += line(`M100,${y} H190`, true) + block(190, 'rectifier', 'AC/DC', true);
  s += line(`M260,${y} H390`, true) + block(390, 'inverter', 'DC/AC', true);
  s += line(`M460,${y} H590`, true) + icon('bulb', 600, y - 26, 2.1, { width: 2 }) + lcdTag(626, y + 52, 'LOAD', { size: 15, anchor: 'middle' });
  // bypass path over the top
  s += line(`M145,${y} V${y - 52} H545 V${y}`, false) + icon('bypass', 330, y - 74, 1.5, { ...dim, width: 2 });
  s += lcdTag(400, y - 60, 'BYPASS', { size: 14, ...dim });
  // battery on the DC link
  s += line(`M325,${y} V${y + 44}`, true) + icon('battery', 302, y + 40, 2, { width: 1.6 });
  // levels
  s += lcdTag(30, 302, 'LOAD', { size: 15 }) + bars(30, 336, 5, 2, { w: 26, h: 22, gap: 5 }) + seg(276, 338, '38', { size: 32, anchor: 'end' }) + lcdTag(282, 338, '%', { size: 15 });
  s += lcdTag(W - 30, 302, 'BATT', { size: 15, anchor: 'end' }) + seg(W - 218, 338, '100', { size: 32, anchor: 'end' }) + lcdTag(W - 212, 338, '%', { size: 15 }) + bars(W - 30 - 5 * 26 - 4 * 5, 336, 5, 5, { w: 26, h: 22, gap: 5 });
  s += lcdSheen(0, 0, W, H, 14);
  const zones = [
    { x: 14, y: 20, w: 212, h: 96, label: 'INPUT / OUTPUT', sub: 'V · Hz' },
    { x: W - 226, y: 20, w: 212, h: 96, label: '', sub: '' },
    { x: 270, y: 14, w: 184, h: 74, label: 'CODE', sub: 'fault / warning' },
    { x: 24, y: 108, w: 672, h: 156, label: 'FLOW', sub: 'mains · bypass · inverter · battery' },
    { x: 18, y: 282, w: 290, h: 66, label: 'LOAD · BATT', sub: 'level %' },
    { x: W - 308, y: 282, w: 290, h: 66, label: '', sub: '' },
  ];
  return { W, H, body: s, zones };
}

// MRV LCD: icon LCD with two voltages, two mode icons, LOAD and BATTERY bars.
function lcdMrv() {
  const W = 560, H = 230;
  let s = lcdGlass(0, 0, W, H, { r: 12, bezel: 10 });
  s += seg(26, 92, '230', { size: 56 });
  s += lcdTag(28, 124, 'INPUT VAC', { size: 14 });
  s += seg(W - 26, 92, '230', { size: 56, anchor: 'end' });
  s += lcdTag(W - 28, 124, 'OUTPUT VAC', { size: 14, anchor: 'end' });
  s += lcdTag(W / 2, 58, 'AC MODE', { size: 14, boxed: true, anchor: 'middle' });
  s += icon('bolt', W / 2 - 12, 72, 1, { width: 2 });
  s += lcdTag(W / 2, 130, 'BATT. MODE', { size: 14, boxed: true, on: false, anchor: 'middle' });
  s += bars(28, 200, 4, 4, { w: 22, h: 26, gap: 6 }) + icon('battery', 152, 174, 1.1, { width: 2 });
  s += lcdTag(28, 220, 'BATTERY', { size: 12 });
  s += bars(W - 28 - 4 * 22 - 3 * 6, 200, 4, 2, { w: 22, h: 26, gap: 6 }) + icon('bulb', W - 176, 172, 1.1, { width: 2 });
  s += lcdTag(W - 28, 220, 'LOAD', { size: 12, anchor: 'end' });
  s += lcdSheen(0, 0, W, H, 12);
  const zones = [
    { x: 12, y: 18, w: 196, h: 116, label: 'INPUT VAC', sub: 'input voltage' },
    { x: W - 208, y: 18, w: 196, h: 116, label: 'OUTPUT VAC', sub: 'output voltage' },
    { x: W / 2 - 74, y: 30, w: 148, h: 120, label: 'AC MODE · BATT. MODE', sub: 'operating mode' },
    { x: W - 206, y: 158, w: 194, h: 68, label: 'LOAD', sub: 'load level' },
    { x: 12, y: 158, w: 194, h: 68, label: 'BATTERY', sub: 'battery level' },
  ];
  return { W, H, body: s, zones };
}

// TNS SH: icon LCD with voltages, mode icons, level bars and the three warnings.
function lcdTnsSh() {
  const W = 560, H = 250;
  let s = lcdGlass(0, 0, W, H, { r: 12, bezel: 10 });
  s += seg(24, 82, '230', { size: 50 });
  s += lcdTag(26, 110, 'INPUT VAC', { size: 13 });
  s += seg(W - 24, 82, '230', { size: 50, anchor: 'end' });
  s += lcdTag(W - 26, 110, 'OUTPUT VAC', { size: 13, anchor: 'end' });
  s += lcdTag(W / 2, 48, 'AC MODE', { size: 13, boxed: true, anchor: 'middle' });
  s += lcdTag(W / 2, 92, 'BATT. MODE', { size: 13, boxed: true, on: false, anchor: 'middle' });
  s += lcdTag(26, 150, 'LOAD LEVEL', { size: 12 });
  s += bars(26, 196, 5, 2, { w: 20, h: 18, gap: 5, grow: 4 });
  s += lcdTag(26, 230, 'OVER LOAD', { size: 13, boxed: true, on: false });
  s += lcdTag(W - 26, 150, 'BATT. LEVEL', { size: 12, anchor: 'end' });
  s += bars(W - 26 - 5 * 20 - 4 * 5, 196, 5, 5, { w: 20, h: 18, gap: 5, grow: 4 });
  s += lcdTag(W - 26, 230, 'LOW', { size: 13, boxed: true, on: false, anchor: 'end' });
  s += icon('warn', W / 2 - 22, 140, 1.8, { ...dim, width: 2 });
  s += lcdTag(W / 2, 218, 'FAULT', { size: 13, boxed: true, on: false, anchor: 'middle' });
  s += lcdSheen(0, 0, W, H, 12);
  const zones = [
    { x: 12, y: 22, w: 170, h: 100, label: 'INPUT VAC', sub: '' },
    { x: W - 182, y: 22, w: 170, h: 100, label: 'OUTPUT VAC', sub: '' },
    { x: W / 2 - 72, y: 22, w: 144, h: 92, label: 'AC MODE · BATT. MODE', sub: '' },
    { x: 12, y: 130, w: 170, h: 110, label: 'LOAD LEVEL · OVER LOAD', sub: '' },
    { x: W - 182, y: 130, w: 170, h: 110, label: 'BATT. LEVEL · LOW', sub: '' },
    { x: W / 2 - 72, y: 130, w: 144, h: 110, label: 'FAULT', sub: '' },
  ];
  return { W, H, body: s, zones };
}

// Three-phase units: colour TFT touch screen with the power-flow home page.
function tft() {
  const W = 800, H = 480;
  const t = (x, y, s, o = {}) => text(x, y, s, { font: FONT.bold, size: 18, fill: '#e8eef7', ...o });
  let s = `<rect x="-14" y="-14" width="${W + 28}" height="${H + 28}" rx="18" fill="#0a0c0f"/>
<rect x="0" y="0" width="${W}" height="${H}" rx="4" fill="#0d1830"/>
<rect x="0" y="0" width="${W}" height="52" fill="#0f245a"/>`;
  s += t(20, 34, 'ORVANE', { font: FONT.display, size: 20 });
  s += t(150, 34, 'ONLINE · 3-PHASE', { size: 17, fill: '#9ad6ff' });
  s += `<rect x="${W - 250}" y="14" width="110" height="26" rx="13" fill="#047857"/>` + t(W - 195, 33, 'NORMAL', { size: 14, anchor: 'middle', font: FONT.mono });
  s += t(W - 20, 34, '10:42', { size: 18, anchor: 'end', font: FONT.mono });
  // power flow
  const y = 200;
  const card = (x, w, title, lines, colour) => {
    let c = `<rect x="${x}" y="${y - 70}" width="${w}" height="140" rx="12" fill="#16264a" stroke="${colour}" stroke-width="2.5"/>`;
    c += t(x + w / 2, y - 42, title, { size: 15, anchor: 'middle', fill: colour, font: FONT.mono });
    lines.forEach((l, i) => { c += t(x + w / 2, y - 10 + i * 26, l, { size: 17, anchor: 'middle', font: FONT.mono }); });
    return c;
  };
  const flow = (d, col, dash) => `<path d="${d}" fill="none" stroke="${col}" stroke-width="6" stroke-linecap="round"${dash ? ' stroke-dasharray="2 12"' : ''}/>`;
  s += flow(`M150,${y} H300`, '#22c55e') + flow(`M440,${y} H610`, '#22c55e');
  s += flow(`M80,${y - 70} V100 H690 V${y - 70}`, '#64748b', true);
  s += t(400, 92, 'BYPASS', { size: 14, anchor: 'middle', fill: '#94a3b8', font: FONT.mono });
  s += flow(`M370,${y + 70} V${y + 110}`, '#22c55e');
  s += card(14, 136, 'INPUT', ['L1 230V', 'L2 231V', 'L3 229V'], '#60a5fa');
  s += card(300, 140, 'AC/DC · DC/AC', ['BUS 400V', '50.0 Hz', 'ONLINE'], '#22c55e');
  s += card(610, 176, 'OUTPUT', ['L1 230V  38%', 'L2 230V  41%', 'L3 230V  35%'], '#60a5fa');
  // battery strip
  s += `<rect x="250" y="${y + 110}" width="240" height="70" rx="12" fill="#16264a" stroke="#fbbf24" stroke-width="2.5"/>`;
  s += icon('battery', 266, y + 126, 1.6, { colour: '#fbbf24', width: 1.8 });
  s += t(316, y + 142, 'BATTERY 100%', { size: 15, font: FONT.mono, fill: '#fde68a' });
  s += `<rect x="316" y="${y + 152}" width="150" height="12" rx="6" fill="#334155"/><rect x="316" y="${y + 152}" width="150" height="12" rx="6" fill="#22c55e"/>`;
  s += t(40, y + 142, 'LOAD', { size: 15, font: FONT.mono, fill: '#94a3b8' });
  s += `<rect x="40" y="${y + 152}" width="170" height="12" rx="6" fill="#334155"/><rect x="40" y="${y + 152}" width="66" height="12" rx="6" fill="#60a5fa"/>`;
  s += t(610, y + 142, 'AUTONOMY', { size: 15, font: FONT.mono, fill: '#94a3b8' });
  s += t(610, y + 168, '52 min', { size: 20, font: FONT.mono });
  // touch keys
  // menu keys; the inverter is switched on and off from CONTROL
  const keys = [['home', 'HOME'], ['chart', 'MEASURE'], ['bell', 'ALARM'], ['bolt', 'CONTROL'], ['gear', 'SETUP']];
  keys.forEach(([ic, l], i) => {
    const x = 14 + i * 156;
    const on = i === 0;
    s += `<rect x="${x}" y="${H - 78}" width="146" height="64" rx="12" fill="${on ? '#1a3475' : '#16264a'}" stroke="#3f8cff" stroke-opacity="${on ? 1 : 0.45}" stroke-width="2"/>`;
    s += icon(ic, x + 14, H - 64, 1.5, { colour: '#cfe3ff', width: 2 });
    s += t(x + 90, H - 38, l, { size: 14, anchor: 'middle', font: FONT.mono });
  });
  return { W, H, body: s, zones: [] };
}

module.exports = { lcdOnlineSmall, lcdTnsV09, lcdFlow, lcdMrv, lcdTnsSh, tft, n };
