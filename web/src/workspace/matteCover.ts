// The page matte as small pieces: the viewport less its rounded holes, cut into rectangles around
// the holes' bounds plus a filler square at each rounded corner. Drawn as one box over the whole
// window, the matte was composited again on every frame the desktop window drew, at a cost that
// follows the box's area, though only a thin frame of it is ever seen.
import type { Rect, Viewport } from "../ui/geometry";

export type MatteCorner = "top-left" | "top-right" | "bottom-left" | "bottom-right";

/** A square whose board colour stops at a quarter circle: the rounded corner of a hole. */
export type MatteCornerPiece = Rect & { corner: MatteCorner };

export type MatteCover = { rects: Rect[]; corners: MatteCornerPiece[] };

type Span = [number, number];

const intersects = (a: Rect, b: Rect) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

function clipped(hole: Rect, viewport: Viewport): Rect | null {
  const x0 = Math.max(0, hole.x);
  const y0 = Math.max(0, hole.y);
  const x1 = Math.min(viewport.width, hole.x + hole.width);
  const y1 = Math.min(viewport.height, hole.y + hole.height);
  return x1 > x0 && y1 > y0 ? { x: x0, y: y0, width: x1 - x0, height: y1 - y0 } : null;
}

/** What of [0, width] the spans leave free. */
function freeSpans(covered: Span[], width: number): Span[] {
  const free: Span[] = [];
  let at = 0;
  for (const [start, end] of [...covered].sort((a, b) => a[0] - b[0])) {
    if (start > at) free.push([at, start]);
    at = Math.max(at, end);
  }
  if (at < width) free.push([at, width]);
  return free;
}

/** The pieces that cover the viewport but the holes, each a rectangle rounded by `radius`. */
export function matteCover(viewport: Viewport, holes: readonly Rect[], radius: number): MatteCover {
  if (viewport.width <= 0 || viewport.height <= 0) return { rects: [], corners: [] };
  const shown = holes.map((hole) => clipped(hole, viewport)).filter((hole): hole is Rect => hole !== null);
  const cuts = [...new Set([0, viewport.height, ...shown.flatMap((hole) => [hole.y, hole.y + hole.height])])].sort((a, b) => a - b);
  const rects: Rect[] = [];
  // Bands between the holes' edges; a piece that continues the one above it with the same sides grows it.
  let above: Rect[] = [];
  for (let band = 0; band + 1 < cuts.length; band++) {
    const top = cuts[band];
    const bottom = cuts[band + 1];
    const covered = shown.filter((hole) => hole.y <= top && hole.y + hole.height >= bottom).map((hole): Span => [hole.x, hole.x + hole.width]);
    const next: Rect[] = [];
    for (const [start, end] of freeSpans(covered, viewport.width)) {
      const continued = above.find((rect) => rect.x === start && rect.width === end - start && rect.y + rect.height === top);
      if (continued) {
        continued.height = bottom - continued.y;
        next.push(continued);
      } else {
        const rect = { x: start, y: top, width: end - start, height: bottom - top };
        rects.push(rect);
        next.push(rect);
      }
    }
    above = next;
  }
  const corners: MatteCornerPiece[] = [];
  holes.forEach((hole, index) => {
    const r = Math.max(0, Math.min(radius, hole.width / 2, hole.height / 2));
    if (r === 0) return;
    const right = hole.x + hole.width - r;
    const bottom = hole.y + hole.height - r;
    const squares: MatteCornerPiece[] = [
      { corner: "top-left", x: hole.x, y: hole.y, width: r, height: r },
      { corner: "top-right", x: right, y: hole.y, width: r, height: r },
      { corner: "bottom-left", x: hole.x, y: bottom, width: r, height: r },
      { corner: "bottom-right", x: right, y: bottom, width: r, height: r },
    ];
    const others = holes.filter((_, other) => other !== index);
    const viewportRect = { x: 0, y: 0, ...viewport };
    // A corner that reaches into another hole stays open: the union of the holes is open there.
    for (const square of squares) if (intersects(square, viewportRect) && !others.some((other) => intersects(square, other))) corners.push(square);
  });
  return { rects, corners };
}
