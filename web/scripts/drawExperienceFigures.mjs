// Draws the experience chooser's three cut-out figures as transparent PNGs into public/assets/.
// Each figure is a few flat shapes given as signed distances, so edges are smoothed by one
// pixel without sampling more than once. Run: node scripts/drawExperienceFigures.mjs
import { writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";

const width = 600;
const height = 900;

// Signed distances in pixels: negative inside.
const circle = (cx, cy, r) => (x, y) => Math.hypot(x - cx, y - cy) - r;
const ellipse = (cx, cy, rx, ry) => (x, y) => {
  const k = Math.hypot((x - cx) / rx, (y - cy) / ry);
  return (k - 1) * Math.min(rx, ry);
};
const box = (x0, y0, x1, y1, r) => (x, y) => {
  const cx = (x0 + x1) / 2;
  const cy = (y0 + y1) / 2;
  const qx = Math.abs(x - cx) - (x1 - x0) / 2 + r;
  const qy = Math.abs(y - cy) - (y1 - y0) / 2 + r;
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
};
const capsule = (ax, ay, bx, by, r) => (x, y) => {
  const px = x - ax;
  const py = y - ay;
  const dx = bx - ax;
  const dy = by - ay;
  const t = Math.max(0, Math.min(1, (px * dx + py * dy) / (dx * dx + dy * dy)));
  return Math.hypot(px - dx * t, py - dy * t) - r;
};
// A polyline of capsules: a drawn stroke.
const stroke = (points, r) => {
  const parts = points.slice(1).map((point, i) => capsule(points[i][0], points[i][1], point[0], point[1], r));
  return (x, y) => Math.min(...parts.map((part) => part(x, y)));
};
const union = (...parts) => (x, y) => Math.min(...parts.map((part) => part(x, y)));
const cut = (shape, away) => (x, y) => Math.max(shape(x, y), -away(x, y));
const within = (shape, mask) => (x, y) => Math.max(shape(x, y), mask(x, y));
// A half-plane on the left of the line from a to b.
const side = (ax, ay, bx, by) => (x, y) => {
  const length = Math.hypot(bx - ax, by - ay);
  return ((x - ax) * (by - ay) - (y - ay) * (bx - ax)) / length;
};
const triangle = (a, b, c) => (x, y) => Math.max(side(...a, ...b)(x, y), side(...b, ...c)(x, y), side(...c, ...a)(x, y));

const hex = (text) => [1, 3, 5].map((i) => parseInt(text.slice(i, i + 2), 16));
// Light from the upper left: a colour darkens a little towards the bottom and the right.
const shaded = (text, amount = 0.16) => {
  const base = hex(text);
  return (x, y) => {
    const shade = 1 - amount * (0.65 * (y / height) + 0.35 * (x / width));
    return base.map((channel) => channel * shade);
  };
};
const flat = (text) => {
  const base = hex(text);
  return () => base;
};

const torso = box(58, 440, 542, 1100, 150);
const neck = box(255, 330, 345, 500, 36);
const head = ellipse(300, 250, 92, 108);
const ears = union(ellipse(208, 262, 18, 28), ellipse(392, 262, 18, 28));
const eyes = union(ellipse(266, 262, 7, 9), ellipse(334, 262, 7, 9));
const brows = union(capsule(250, 236, 280, 232, 4), capsule(320, 232, 350, 236, 4));
const smile = stroke([[276, 312], [290, 320], [310, 320], [324, 312]], 3.5);
const nose = capsule(300, 270, 296, 294, 3);

function person({ skin, hair, hairShape, layers }) {
  return [
    { shape: union(neck, ears), paint: shaded(skin, 0.24) },
    { shape: head, paint: shaded(skin) },
    { shape: hairShape, paint: shaded(hair, 0.2) },
    ...layers,
    { shape: union(eyes, brows, smile), paint: flat("#2b1d17") },
    { shape: nose, paint: shaded(skin, 0.4) },
  ];
}

const starter = person({
  skin: "#e9b99a",
  hair: "#5a3a26",
  // A bob falling to the jaw, parted on one side.
  hairShape: cut(union(ellipse(300, 222, 112, 104), box(188, 210, 412, 340, 40)), ellipse(312, 300, 90, 92)),
  layers: [
    { shape: torso, paint: shaded("#8fb39a") },
    { shape: triangle([214, 440], [386, 440], [300, 490]), paint: shaded("#e9b99a", 0.3) },
    { shape: stroke([[214, 440], [300, 490], [386, 440]], 10), paint: shaded("#6f967c") },
    { shape: union(box(150, 700, 162, 900, 6), box(438, 700, 450, 900, 6)), paint: shaded("#7aa186") },
  ],
});

const developer = person({
  skin: "#c58c68",
  hair: "#1d1b1f",
  // Short, untidy hair.
  hairShape: union(
    cut(ellipse(300, 208, 104, 84), ellipse(300, 296, 96, 80)),
    circle(232, 190, 34),
    circle(276, 160, 38),
    circle(330, 162, 36),
    circle(370, 196, 32),
  ),
  layers: [
    { shape: torso, paint: shaded("#3b4252") },
    // The hood folded behind the neck.
    { shape: within(ellipse(300, 458, 150, 64), torso), paint: shaded("#2e3441") },
    { shape: within(ellipse(300, 452, 70, 36), box(0, 440, width, height, 0)), paint: shaded("#c58c68", 0.3) },
    { shape: union(stroke([[262, 490], [256, 640]], 5), stroke([[338, 490], [344, 640]], 5)), paint: flat("#d8dee9") },
    { shape: box(214, 760, 386, 900, 30), paint: shaded("#343a48") },
    // Glasses.
    { shape: union(cut(circle(266, 262, 26), circle(266, 262, 21)), cut(circle(334, 262, 26), circle(334, 262, 21)), capsule(290, 258, 310, 258, 3)), paint: flat("#1d1b1f") },
  ],
});

// The scrubs show between the open coat's edges, which close a little towards the waist.
const scrubs = within(within(side(262, 900, 212, 440), side(388, 440, 338, 900)), box(0, 440, width, height, 0));
const coatEdges = union(capsule(212, 440, 262, 900, 2.5), capsule(388, 440, 338, 900, 2.5));

const doctor = person({
  skin: "#f0c8a8",
  hair: "#3b2a20",
  // Hair drawn back, with a knot on top.
  hairShape: union(cut(ellipse(300, 214, 100, 94), ellipse(300, 300, 96, 84)), circle(300, 128, 34)),
  layers: [
    // A grey edge keeps the white coat apart from the light canvas.
    { shape: (x, y) => torso(x, y) - 3, paint: flat("#9a9a9a") },
    { shape: torso, paint: shaded("#f6f6f3", 0.1) },
    { shape: within(scrubs, torso), paint: shaded("#3f8f8a") },
    { shape: within(triangle([246, 440], [354, 440], [300, 530]), torso), paint: shaded("#f0c8a8", 0.3) },
    { shape: within(coatEdges, torso), paint: flat("#c4c4bf") },
    // The stethoscope round the neck, its chest piece on the left.
    { shape: stroke([[240, 444], [230, 530], [240, 640], [262, 700]], 6), paint: flat("#40454d") },
    { shape: stroke([[360, 444], [372, 530], [362, 620]], 6), paint: flat("#40454d") },
    { shape: circle(268, 712, 20), paint: flat("#6b7280") },
    { shape: circle(268, 712, 11), paint: flat("#c9cdd3") },
    { shape: box(420, 640, 486, 650, 3), paint: flat("#7f3843") },
  ],
});

export const figures = { starter, developer, doctor };
export const figureFiles = {
  starter: "starter-cutout-x3o9Wv6n.png",
  developer: "developer-cutout-0BKkVTrH.png",
  doctor: "doctor-cutout-CuzCw5s9.png",
};

/** The figure's pixels, RGBA, straight alpha. */
export function drawFigure(layers) {
  const pixels = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      let r = 0;
      let g = 0;
      let b = 0;
      let a = 0;
      for (const { shape, paint } of layers) {
        const coverage = Math.max(0, Math.min(1, 0.5 - shape(x + 0.5, y + 0.5)));
        if (coverage === 0) continue;
        const [pr, pg, pb] = paint(x + 0.5, y + 0.5);
        // Premultiplied "over".
        r = pr * coverage + r * (1 - coverage);
        g = pg * coverage + g * (1 - coverage);
        b = pb * coverage + b * (1 - coverage);
        a = coverage + a * (1 - coverage);
      }
      const at = (y * width + x) * 4;
      if (a > 0) {
        pixels[at] = Math.round(r / a);
        pixels[at + 1] = Math.round(g / a);
        pixels[at + 2] = Math.round(b / a);
        pixels[at + 3] = Math.round(a * 255);
      }
    }
  }
  return pixels;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

/** An 8-bit RGBA PNG; every row unfiltered. */
export function encodePng(pixels, w = width, h = height) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(w, 0);
  header.writeUInt32BE(h, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc(h * (w * 4 + 1));
  for (let y = 0; y < h; y += 1) Buffer.from(pixels.buffer, y * w * 4, w * 4).copy(rows, y * (w * 4 + 1) + 1);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  for (const [mode, layers] of Object.entries(figures)) {
    const target = new URL(`../public/assets/${figureFiles[mode]}`, import.meta.url);
    writeFileSync(target, encodePng(drawFigure(layers)));
    console.log(`drew ${mode} into ${target.pathname}`);
  }
}
