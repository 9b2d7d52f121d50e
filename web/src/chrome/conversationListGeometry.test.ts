import { describe, expect, it } from "vitest";
import { listBodyHeight, miniatureBars, reorderDelay, rowEdgeTreatment } from "./conversationListGeometry";

describe("rowEdgeTreatment", () => {
  // headerPad 100: the resting top band is 55 px; folded to 20 px.
  const base = { scroll: 0, headerPad: 100, foldedFade: 20, fold: 0, reducedMotion: false };
  it.each([
    ["clear of both edges", { top: 200 }, 0, 1],
    ["its top at the band's edge", { top: 55 }, 0, 1],
    ["half under the resting band", { top: 27.5 }, 2.5, 1],
    ["scrolled fully under the band", { top: 100, scroll: 100 }, 5, 0.38],
    ["under a folded band", { top: 100, scroll: 90, fold: 1 }, 2.5, 1],
    // The list's mask fades the bottom edge; the row itself stays sharp there.
    ["half past the bottom edge", { top: 600 - 60 }, 0, 1],
    ["under reduced motion", { top: 0, reducedMotion: true }, 0, 1],
  ])("treats a row %s", (_name, row, blur, opacity) => {
    const treatment = rowEdgeTreatment({ ...base, ...row });
    expect(treatment.blur).toBeCloseTo(blur, 9);
    expect(treatment.opacity).toBeCloseTo(opacity, 9);
  });
});

describe("miniatureBars", () => {
  const turns = Array.from({ length: 12 }, (_, i) => ({ id: `t${i}`, mine: i % 2 === 0, weight: i / 11, media: i === 11 }));
  it("keeps the last turns that fit in 62 % of the inner height, at least 12 px wide", () => {
    const bars = miniatureBars(turns, { width: 200, height: 100 });
    expect(bars.map((bar) => bar.id)).toEqual(["t6", "t7", "t8", "t9", "t10", "t11"]);
    expect(bars.map((bar) => bar.width)).toEqual([109, 127, 145, 164, 182, 200]);
    expect(bars.map((bar) => bar.height)).toEqual([6, 6, 6, 6, 6, 14.4]);
    expect(miniatureBars([{ id: "a", mine: true, weight: 0, media: false }], { width: 200, height: 100 })[0].width).toBe(12);
  });
  it("shows nothing when no bar fits", () => {
    expect(miniatureBars(turns, { width: 200, height: 10 })).toEqual([]);
  });
});

describe("the list body and reordering", () => {
  it.each([
    [0, 140],
    [1, 140 + 90],
    [3, 140 + 2 * 100 + 90],
  ])("a list of %i rows is %i px tall", (count, height) => {
    expect(listBodyHeight(count, { headerPad: 100, bottomPad: 40 }, { height: 90, stride: 100 })).toBe(height);
  });
  it.each([
    [4, 4, 0],
    [6, 4, 0.06],
    [0, 4, 0.12],
    [20, 4, 0.14],
  ])("row %i after a change at %i waits %f s", (index, origin, delay) => {
    expect(reorderDelay(index, origin)).toBeCloseTo(delay, 9);
  });
});
