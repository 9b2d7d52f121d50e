// The notepad's drawing rules on its fixed 240 × 180 canvas: points, stored paths, labels and the eraser.
import type { NotepadStroke, NotepadText } from "./state";

export const canvasWidth = 240;
export const canvasHeight = 180;
export const notepadPalette = ["#0f172a", "#ec4899", "#0ea5e9", "#f59e0b"] as const;
export const penWidth = 2;
export const eraserWidth = 10;

export interface Point { x: number; y: number }
type Box = { left: number; top: number; width: number; height: number };

const clamp = (value: number, high: number) => Math.min(high, Math.max(0, value));

/** A client point in canvas units, clamped to the canvas. */
export function toCanvas(clientX: number, clientY: number, box: Box): Point {
  if (box.width <= 0 || box.height <= 0) return { x: 0, y: 0 };
  return { x: clamp(((clientX - box.left) / box.width) * canvasWidth, canvasWidth), y: clamp(((clientY - box.top) / box.height) * canvasHeight, canvasHeight) };
}

const fmt = (value: number) => (Math.round(value * 10) / 10).toFixed(1);

/** "M x y L x y …", each number with one decimal. */
export const pathOf = (points: readonly Point[]): string =>
  points.map((point, i) => `${i === 0 ? "M" : "L"} ${fmt(point.x)} ${fmt(point.y)}`).join(" ");

/** The points of a stored path; anything unreadable in it ends the reading. */
export function pointsOf(d: unknown): Point[] {
  if (typeof d !== "string") return [];
  const numbers = d.replace(/[ML]/g, " ").trim().split(/\s+/).map(Number);
  const points: Point[] = [];
  for (let i = 0; i + 1 < numbers.length; i += 2) {
    if (!Number.isFinite(numbers[i]) || !Number.isFinite(numbers[i + 1])) break;
    points.push({ x: numbers[i], y: numbers[i + 1] });
  }
  return points;
}

/** A path that is safe to draw: stored paths that hold anything but numbers are redrawn from what reads. */
export const drawablePath = (d: unknown): string => pathOf(pointsOf(d));

export const newId = (prefix: "s" | "t", nowMs: number): string => `${prefix}-${nowMs.toString(36)}`;

function distanceToSegment(p: Point, a: Point, b: Point): number {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const length = dx * dx + dy * dy;
  const t = length === 0 ? 0 : Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / length));
  return Math.hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

const cross = (o: Point, a: Point, b: Point) => (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);

function segmentsMeet([a, b]: Point[], [c, d]: Point[]): boolean {
  const d1 = cross(c, d, a);
  const d2 = cross(c, d, b);
  const d3 = cross(a, b, c);
  const d4 = cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

const segmentsOf = (points: readonly Point[]): Point[][] =>
  points.length === 1 ? [[points[0], points[0]]] : points.slice(1).map((point, i) => [points[i], point]);

function segmentDistance(p: Point[], q: Point[]): number {
  if (segmentsMeet(p, q)) return 0;
  return Math.min(distanceToSegment(p[0], q[0], q[1]), distanceToSegment(p[1], q[0], q[1]), distanceToSegment(q[0], p[0], p[1]), distanceToSegment(q[1], p[0], p[1]));
}

// The pass is a path too: a quick sweep between two sampled points still crosses what lies between them.
function crosses(stroke: unknown, pass: readonly Point[]): boolean {
  const record = stroke as Partial<NotepadStroke> | null;
  const points = pointsOf(record?.d);
  const reach = eraserWidth / 2 + (typeof record?.width === "number" ? record.width : penWidth) / 2;
  if (points.length === 0 || pass.length === 0) return false;
  const strokeSegments = segmentsOf(points);
  return segmentsOf(pass).some((sweep) => strokeSegments.some((segment) => segmentDistance(sweep, segment) <= reach));
}

/** The strokes the eraser's pass did not touch: erasing removes strokes, it paints nothing. */
export const eraseAlong = (strokes: readonly unknown[], pass: readonly Point[]): unknown[] => strokes.filter((stroke) => !crosses(stroke, pass));

const isBlank = (text: unknown) => typeof (text as NotepadText | null)?.content !== "string" || (text as NotepadText).content.trim() === "";

/** The texts with the open one's content set; every other blank label is dropped. */
export function typedTexts(texts: readonly unknown[], id: string, content: string): unknown[] {
  return texts
    .map((text) => ((text as NotepadText | null)?.id === id ? { ...(text as NotepadText), content } : text))
    .filter((text) => (text as NotepadText | null)?.id === id || !isBlank(text));
}

/** Leaving a label drops it when it is blank. */
export const leftTexts = (texts: readonly unknown[], id: string): unknown[] =>
  texts.filter((text) => (text as NotepadText | null)?.id !== id || !isBlank(text));

/** A double-click this soon after a stroke is the end of drawing, not a request for the toolbar. */
export const toolbarToggleAllowed = (nowMs: number, strokeEndedMs: number): boolean => nowMs - strokeEndedMs >= 350;
