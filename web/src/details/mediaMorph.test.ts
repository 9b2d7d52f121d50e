import { describe, expect, it } from "vitest";
import { morphDuration, morphEscape, morphFrame, morphOpacities } from "./mediaMorph";

const tile = { x: 10, y: 20, width: 200, height: 100 };
const detail = { x: 0, y: 0, width: 800, height: 600 };

describe("media morph", () => {
  it.each([
    [0.48, 0.5, 0.266],
    [0.48, 0.1, 0.122],
    [0.4, 1, 0.4],
    [0.4, -2, 0.4],
  ])("runs %s s from %s of the way in about %s s", (base, remaining, seconds) => {
    expect(morphDuration(base, remaining)).toBeCloseTo(seconds, 3);
  });

  it("holds the tile before the ramp starts and the detail after it ends", () => {
    expect(morphFrame(0.05, tile, detail)).toEqual({ ...tile, radius: 28, contentScale: 0.25, clipInset: 0 });
    expect(morphFrame(0.95, tile, detail)).toEqual({ ...detail, radius: 28, contentScale: 1, clipInset: 0 });
    expect(morphFrame(0.5, tile, { ...detail, width: 0 }).contentScale).toBe(1);
  });

  it("fades the face out as the grid comes in, the bar last", () => {
    expect(morphOpacities(0)).toEqual({ face: 1, grid: 0, bar: 0, others: 1 });
    expect(morphOpacities(1)).toEqual({ face: 0, grid: 1, bar: 1, others: 0 });
  });

  it.each([
    ["resting", "close"],
    ["expanding", "collapse"],
    ["expanded", "collapse"],
    ["collapsing", "close"],
  ] as const)("Escape while %s does %s", (kind, escape) => {
    expect(morphEscape(kind === "resting" ? { kind } : { kind, tile })).toBe(escape);
  });
});
