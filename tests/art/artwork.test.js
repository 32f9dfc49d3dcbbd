// Committed artwork: logo, favicon, application icons and the knowledge-base pictures.
// Reads the files' own headers (no image library): formats, pixel sizes, alpha, the ICO and
// ICNS structures, and the pictures against the inventory of the knowledge base.
const { test, describe } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const ROOT = path.join(__dirname, '..', '..');
const read = (rel) => fs.readFileSync(path.join(ROOT, rel));

// ---------------------------------------------------------------------------------------------
// Readers

const PNG_SIG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function pngInfo(buf) {
  if (buf.length < 33 || !buf.subarray(0, 8).equals(PNG_SIG)) throw new Error('not a PNG');
  if (buf.toString('latin1', 12, 16) !== 'IHDR') throw new Error('PNG without IHDR first');
  return {
    width: buf.readUInt32BE(16),
    height: buf.readUInt32BE(20),
    depth: buf[24],
    colourType: buf[25],
    interlace: buf[28],
  };
}

// Decodes an 8-bit RGBA, non-interlaced PNG and returns its alpha values.
function pngAlpha(buf) {
  const info = pngInfo(buf);
  if (info.depth !== 8 || info.colourType !== 6 || info.interlace !== 0) throw new Error('not plain RGBA8');
  const idat = [];
  for (let o = 8; o < buf.length;) {
    const len = buf.readUInt32BE(o);
    const type = buf.toString('latin1', o + 4, o + 8);
    if (type === 'IDAT') idat.push(buf.subarray(o + 8, o + 8 + len));
    o += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = info.width * 4;
  const out = Buffer.alloc(stride * info.height);
  for (let y = 0; y < info.height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= 4 ? out[y * stride + x - 4] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= 4 && y > 0 ? out[(y - 1) * stride + x - 4] : 0;
      let pred = 0;
      if (filter === 1) pred = a;
      else if (filter === 2) pred = b;
      else if (filter === 3) pred = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a),
          pb = Math.abs(p - b),
          pc = Math.abs(p - c);
        pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = (line[x] + pred) & 0xff;
    }
  }
  const alpha = Buffer.alloc(info.width * info.height);
  for (let i = 0; i < alpha.length; i++) alpha[i] = out[i * 4 + 3];
  return { ...info, alpha };
}

function icoEntries(buf) {
  if (buf.readUInt16LE(0) !== 0 || buf.readUInt16LE(2) !== 1) throw new Error('not an ICO');
  const count = buf.readUInt16LE(4);
  const entries = [];
  for (let i = 0; i < count; i++) {
    const e = 6 + 16 * i;
    const size = buf.readUInt32LE(e + 8);
    const offset = buf.readUInt32LE(e + 12);
    if (offset + size > buf.length) throw new Error(`ICO entry ${i} runs past the end`);
    entries.push({
      width: buf[e] || 256,
      height: buf[e + 1] || 256,
      bpp: buf.readUInt16LE(e + 6),
      offset,
      size,
      data: buf.subarray(offset, offset + size),
    });
  }
  return entries;
}

function icnsChunks(buf) {
  if (buf.toString('latin1', 0, 4) !== 'icns') throw new Error('not an ICNS');
  if (buf.readUInt32BE(4) !== buf.length) throw new Error('ICNS length field does not match the file');
  const chunks = [];
  for (let o = 8; o < buf.length;) {
    const len = buf.readUInt32BE(o + 4);
    if (len < 8 || o + len > buf.length) throw new Error(`ICNS chunk at ${o} has a bad length`);
    chunks.push({ type: buf.toString('latin1', o, o + 4), data: buf.subarray(o + 8, o + len) });
    o += len;
  }
  return chunks;
}

// RIFF/WebP: chunk list, canvas size, and whether it is the extended form with alpha.
function webpInfo(buf) {
  if (buf.toString('latin1', 0, 4) !== 'RIFF' || buf.toString('latin1', 8, 12) !== 'WEBP') throw new Error('not a WebP');
  if (buf.readUInt32LE(4) + 8 !== buf.length) throw new Error('RIFF size does not match the file');
  const chunks = [];
  let width,
    height,
    alphaFlag = false;
  for (let o = 12; o < buf.length;) {
    const type = buf.toString('latin1', o, o + 4);
    const len = buf.readUInt32LE(o + 4);
    const d = buf.subarray(o + 8, o + 8 + len);
    chunks.push(type);
    if (type === 'VP8X') {
      alphaFlag = (d[0] & 0x10) !== 0;
      width = 1 + d.readUIntLE(4, 3);
      height = 1 + d.readUIntLE(7, 3);
    } else if (type === 'VP8 ') {
      if (d[3] !== 0x9d || d[4] !== 0x01 || d[5] !== 0x2a) throw new Error('VP8 key frame start code missing');
      const w = d.readUInt16LE(6) & 0x3fff,
        h = d.readUInt16LE(8) & 0x3fff;
      if (width === undefined) {
        width = w;
        height = h;
      } else if (w !== width || h !== height) throw new Error('VP8 frame and canvas sizes differ');
    }
    o += 8 + len + (len & 1);
  }
  return { chunks, width, height, alphaFlag };
}

// ---------------------------------------------------------------------------------------------
// The readers reject what they must (small made-up files)

describe('header readers', () => {
  const riff = (...chunks) => {
    const body = Buffer.concat([Buffer.from('WEBP'), ...chunks]);
    const head = Buffer.alloc(8);
    head.write('RIFF');
    head.writeUInt32LE(body.length, 4);
    return Buffer.concat([head, body]);
  };
  const chunk = (type, data) => {
    const h = Buffer.alloc(8);
    h.write(type);
    h.writeUInt32LE(data.length, 4);
    return Buffer.concat([h, data, Buffer.alloc(data.length & 1)]);
  };
  const vp8 = (w, h) => {
    const d = Buffer.alloc(10);
    d[3] = 0x9d;
    d[4] = 0x01;
    d[5] = 0x2a;
    d.writeUInt16LE(w, 6);
    d.writeUInt16LE(h, 8);
    return chunk('VP8 ', d);
  };
  const vp8x = (w, h, alpha) => {
    const d = Buffer.alloc(10);
    d[0] = alpha ? 0x10 : 0;
    d.writeUIntLE(w - 1, 4, 3);
    d.writeUIntLE(h - 1, 7, 3);
    return chunk('VP8X', d);
  };

  test('WebP: simple and extended forms are told apart and sizes read', () => {
    assert.deepEqual(webpInfo(riff(vp8(507, 400))), { chunks: ['VP8 '], width: 507, height: 400, alphaFlag: false });
    const ext = webpInfo(riff(vp8x(507, 400, true), chunk('ALPH', Buffer.alloc(3)), vp8(507, 400)));
    assert.deepEqual(ext, { chunks: ['VP8X', 'ALPH', 'VP8 '], width: 507, height: 400, alphaFlag: true });
    assert.throws(() => webpInfo(riff(vp8x(507, 400, true), vp8(506, 400))), /sizes differ/);
    const truncated = riff(vp8(10, 10)).subarray(0, 20);
    assert.throws(() => webpInfo(truncated), /RIFF size/);
  });

  test('ICO and ICNS: entries past the end and bad lengths are refused', () => {
    const ico = Buffer.alloc(22);
    ico.writeUInt16LE(1, 2);
    ico.writeUInt16LE(1, 4);
    ico.writeUInt32LE(100, 14);
    ico.writeUInt32LE(22, 18);
    assert.throws(() => icoEntries(ico), /past the end/);
    const icns = Buffer.alloc(16);
    icns.write('icns');
    icns.writeUInt32BE(16, 4);
    icns.write('is32', 8);
    icns.writeUInt32BE(40, 12);
    assert.throws(() => icnsChunks(icns), /bad length/);
  });
});

// ---------------------------------------------------------------------------------------------
// Logo, favicon and application icons

function assertRgbaPng(buf, w, h, what) {
  const info = pngInfo(buf);
  assert.deepEqual([info.width, info.height], [w, h], `${what}: pixel size`);
  assert.equal(info.depth, 8, `${what}: 8 bits per channel`);
  assert.equal(info.colourType, 6, `${what}: RGBA`);
}

describe('logo and favicon', () => {
  test('logo is a 561 x 120 RGBA PNG with a transparent background and opaque lettering', () => {
    const buf = read('src/assets/logo.png');
    assertRgbaPng(buf, 561, 120, 'logo');
    const { alpha } = pngAlpha(buf);
    const clear = alpha.filter((a) => a === 0).length;
    const solid = alpha.filter((a) => a === 255).length;
    assert.ok(clear > alpha.length * 0.3, 'most of the logo box is transparent');
    assert.ok(solid > alpha.length * 0.1, 'the wordmark itself is opaque');
    assert.equal(alpha[0], 0, 'top-left corner is transparent');
  });

  test('favicon is an ICO holding one 256 x 256 32-bit PNG image', () => {
    const entries = icoEntries(read('src/assets/favicon.ico'));
    assert.equal(entries.length, 1);
    const [e] = entries;
    assert.deepEqual([e.width, e.height, e.bpp], [256, 256, 32]);
    assertRgbaPng(e.data, 256, 256, 'favicon image');
  });
});

describe('application icons', () => {
  test('PNG icons: 32, 128 and double-resolution 128, RGBA with transparent corners', () => {
    for (const [file, size] of [
      ['32x32.png', 32],
      ['128x128.png', 128],
      ['128x128@2x.png', 256],
    ]) {
      const buf = read(`host/icons/${file}`);
      assertRgbaPng(buf, size, size, file);
      const { alpha } = pngAlpha(buf);
      assert.equal(alpha[0], 0, `${file}: corner transparent`);
      assert.equal(alpha[(size / 2) * size + size / 2], 255, `${file}: centre opaque`);
    }
  });

  test('icon.ico holds six 32-bit PNG images of 16 to 256 pixels, without overlaps', () => {
    const entries = icoEntries(read('host/icons/icon.ico'));
    assert.deepEqual(
      entries.map((e) => e.width),
      [16, 24, 32, 48, 64, 256],
    );
    let end = 6 + 16 * entries.length;
    for (const e of entries) {
      assert.equal(e.bpp, 32);
      assert.equal(e.height, e.width);
      assertRgbaPng(e.data, e.width, e.height, `ico ${e.width}`);
      assert.ok(e.offset >= end, `ico ${e.width}: data does not overlap the previous entry`);
      end = e.offset + e.size;
    }
  });

  test('icon.icns is a well-formed family with the small, 128, 256 and 512 images', () => {
    const types = icnsChunks(read('host/icons/icon.icns')).map((c) => c.type);
    for (const t of ['is32', 's8mk', 'il32', 'l8mk', 'it32', 't8mk', 'ic08', 'ic09']) {
      assert.ok(types.includes(t), `ICNS has ${t}`);
    }
  });
});

// ---------------------------------------------------------------------------------------------
// Knowledge-base pictures against the inventory

// Owner, field, pixels, alpha: the picture table of the knowledge base.
const INVENTORY = [
  ['OV-VF-V10-SMALL', 'sai_imagen', 900, 727, false],
  ['OV-VF-V10-SMALL', 'sai_imagen_rack', 1200, 475, false],
  ['OV-VF-V10-SMALL', 'panel_imagen', 1000, 602, false],
  ['OV-VF-V10-SMALL', 'zonas_imagen', 1200, 718, false],
  ['OV-KBX-OFFLINE', 'sai_imagen', 507, 400, true],
  ['OV-MRV', 'sai_imagen', 476, 400, true],
  ['OV-MRV-LCD', 'sai_imagen', 416, 400, true],
  ['OV-MRV-LCD', 'panel_imagen', 800, 364, false],
  ['OV-MRV-LCD', 'zonas_imagen', 1200, 655, false],
  ['OV-MRV-RG', 'sai_imagen', 850, 740, false],
  ['OV-TNS-V09', 'sai_imagen', 1200, 574, false],
  ['OV-TNS-V09', 'panel_imagen', 900, 900, false],
  ['OV-TNS-V09', 'zonas_imagen', 1200, 655, false],
  ['OV-TNS-SH', 'sai_imagen', 446, 400, true],
  ['OV-TNS-SH', 'panel_imagen', 600, 330, false],
  ['OV-TNS-SH', 'zonas_imagen', 1200, 655, false],
  ['OV-VF-DC', 'sai_imagen', 700, 904, false],
  ['OV-VF-SH-V09', 'sai_imagen', 900, 636, false],
  ['OV-VF-SH-V09', 'panel_imagen', 1200, 600, false],
  ['OV-VF-SH-V09', 'zonas_imagen', 1200, 665, false],
  ['OV-VF-6K-10K', 'sai_imagen_rack', 1100, 733, false],
  ['OV-VF-6K-10K', 'panel_imagen', 1200, 800, false],
  ['OV-VF-6K-10K', 'zonas_imagen', 1200, 665, false],
  ['OV-VF3113-V10', 'sai_imagen', 700, 1050, false],
  ['OV-VF3113-V10', 'panel_imagen', 1000, 667, false],
  ['OV-VF33-V10', 'sai_imagen', 700, 1050, false],
  ['OV-VF33-V10', 'panel_imagen', 1000, 667, false],
  [null, 'battery_connect_steps', 1400, 512, false],
];

// Byte-identical pairs are one file, named after its first owner in stored family order.
const SHARED = {
  'OV-VF33-V10/sai_imagen': 'OV-VF3113-V10',
  'OV-VF33-V10/panel_imagen': 'OV-VF3113-V10',
  'OV-VF-6K-10K/zonas_imagen': 'OV-VF-SH-V09',
};

function fileOf(owner, field) {
  if (owner === null) return `${field}.webp`;
  const first = SHARED[`${owner}/${field}`] || owner;
  return `${first.toLowerCase()}_${field}.webp`;
}

const IMAGES = 'src/data/images';

describe('knowledge-base pictures', () => {
  test('the image folder holds exactly the 25 distinct files of the 28 pictures', () => {
    const expected = [...new Set(INVENTORY.map(([o, f]) => fileOf(o, f)))].sort();
    assert.equal(expected.length, 25);
    const present = fs
      .readdirSync(path.join(ROOT, IMAGES))
      .filter((f) => f.endsWith('.webp'))
      .sort();
    assert.deepEqual(present, expected);
  });

  test('every picture is lossy WebP of its listed size, extended with alpha exactly where listed', () => {
    for (const [owner, field, w, h, alpha] of INVENTORY) {
      const file = fileOf(owner, field);
      const info = webpInfo(read(`${IMAGES}/${file}`));
      const what = `${owner || 'media'} ${field} (${file})`;
      assert.deepEqual([info.width, info.height], [w, h], `${what}: pixel size`);
      if (alpha) {
        assert.deepEqual(info.chunks, ['VP8X', 'ALPH', 'VP8 '], `${what}: extended form with alpha`);
        assert.equal(info.alphaFlag, true, `${what}: alpha flag`);
      } else {
        assert.deepEqual(info.chunks, ['VP8 '], `${what}: simple lossy form, no alpha`);
      }
    }
  });

  test('the pictures together stay well under the page budget', () => {
    const files = fs.readdirSync(path.join(ROOT, IMAGES)).filter((f) => f.endsWith('.webp'));
    const total = files.reduce((sum, f) => sum + fs.statSync(path.join(ROOT, IMAGES, f)).size, 0);
    assert.ok(total < 1_000_000, `pictures total ${total} bytes`);
  });

  test('every picture has its SVG source', () => {
    const files = fs.readdirSync(path.join(ROOT, IMAGES)).filter((f) => f.endsWith('.webp'));
    for (const f of files) {
      const src = path.join(ROOT, 'src/data/art', f.replace(/\.webp$/, '.svg'));
      assert.ok(fs.existsSync(src), `${f} has src/data/art/${path.basename(src)}`);
    }
  });
});
