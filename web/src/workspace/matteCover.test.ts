import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { Rect } from "../ui/geometry";
import { matteCover } from "./matteCover";

const viewport = { width: 1280, height: 860 };
const area = (rects: readonly Rect[]) => rects.reduce((sum, rect) => sum + rect.width * rect.height, 0);
const overlap = (a: Rect, b: Rect) =>
  Math.max(0, Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x)) * Math.max(0, Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y));
const onScreen = (hole: Rect) => overlap(hole, { x: 0, y: 0, ...viewport });

/** The rectangles tile exactly what the holes leave of the viewport: none overlaps a hole or another. */
function expectTiling(rects: readonly Rect[], holes: readonly Rect[]) {
  for (const rect of rects) for (const hole of holes) expect(overlap(rect, hole)).toBeCloseTo(0, 6);
  rects.forEach((rect, i) => rects.slice(i + 1).forEach((other) => expect(overlap(rect, other)).toBeCloseTo(0, 6)));
  expect(area(rects)).toBeCloseTo(viewport.width * viewport.height - holes.reduce((sum, hole) => sum + onScreen(hole), 0), 6);
}

const sidebar = { x: 10, y: 10, width: 216, height: 840 };
const conversation = { x: 236, y: 10, width: 1034, height: 840 };

describe("matteCover", () => {
  it.each([
    ["no hole: the whole viewport", [], 1, 0],
    ["the dock: the frame, the gap between the panels and eight corners", [sidebar, conversation], 5, 8],
    ["a shorter conversation panel", [sidebar, { ...conversation, height: 500 }], 6, 8],
    ["the list slid off the window's left edge", [{ ...sidebar, x: -240 }, conversation], 4, 4],
    ["the list half out of the window", [{ ...sidebar, x: -100 }, conversation], 4, 6],
    ["a hole at fractions of a pixel", [{ x: 10.4, y: 9.7, width: 300.2, height: 500.55 }], 4, 4],
  ])("%s", (_name, holes, rectCount, cornerCount) => {
    const cover = matteCover(viewport, holes, 34);
    expect(cover.rects).toHaveLength(rectCount);
    expect(cover.corners).toHaveLength(cornerCount);
    expectTiling(cover.rects, holes);
  });

  it("puts each corner's filler inside its hole's bounds, at most half the hole's side", () => {
    const hole = { x: 100, y: 200, width: 40, height: 300 };
    expect(matteCover(viewport, [hole], 34).corners).toEqual([
      { corner: "top-left", x: 100, y: 200, width: 20, height: 20 },
      { corner: "top-right", x: 120, y: 200, width: 20, height: 20 },
      { corner: "bottom-left", x: 100, y: 480, width: 20, height: 20 },
      { corner: "bottom-right", x: 120, y: 480, width: 20, height: 20 },
    ]);
  });

  it("leaves a corner open where it reaches into the other hole", () => {
    const over = { x: 200, y: 10, width: 400, height: 840 };
    const corners = matteCover(viewport, [sidebar, over], 34).corners.map((piece) => `${piece.x} ${piece.corner}`);
    expect(corners).not.toContain("192 top-right");
    expect(corners).not.toContain("200 top-left");
    expect(corners).toContain("10 top-left");
    expect(corners).toContain("566 bottom-right");
  });

  it("draws nothing in an unmeasured viewport", () => {
    expect(matteCover({ width: 0, height: 0 }, [conversation], 34)).toEqual({ rects: [], corners: [] });
  });

  it("tiles the viewport less any two holes that do not overlap", () => {
    const hole = fc.record({
      x: fc.double({ min: -400, max: 1400, noNaN: true }),
      y: fc.double({ min: -300, max: 1000, noNaN: true }),
      width: fc.double({ min: 1, max: 900, noNaN: true }),
      height: fc.double({ min: 1, max: 900, noNaN: true }),
    });
    fc.assert(
      fc.property(
        fc.tuple(hole, hole).filter(([a, b]) => overlap(a, b) === 0),
        (holes) => expectTiling(matteCover(viewport, holes, 34).rects, holes),
      ),
    );
  });
});
