import { describe, expect, it } from "vitest";
import {
  deckRamps,
  distanceScaledDuration,
  moveInList,
  progressRamp,
  reelCascadeFade,
  reelEntryDuration,
  reelFriction,
  reelGlideDuration,
  smootherstep,
  snapIndex,
  needsSnap,
  staggerSettleMs,
  transferTiming,
} from "./motion";

describe("snapIndex", () => {
  it.each([
    [100, 0, 5, 0],
    [1000, 100, 5, 4],
    [149, 100, 5, 1],
    [150, 100, 5, 2],
    [-80, 100, 5, 0],
    [300, 100, 0, 0],
    [Number.NaN, 100, 5, 0],
  ])("snapIndex(%d, %d, %d) is %d", (offset, stride, count, expected) => {
    expect(snapIndex(offset, stride, count)).toBe(expected);
  });

  it.each([
    [203, false],
    [204, true],
    [196, true],
  ])("offset %d needs a snap: %s", (offset, expected) => {
    expect(needsSnap(offset, 100, 5)).toBe(expected);
  });
});

describe("moveInList", () => {
  it.each([
    [["a", "b", "c"], "a", 9, ["b", "c", "a"]],
    [["a", "b", "c"], "c", -2, ["c", "a", "b"]],
    [["a", "b", "c"], "a", 1.4, ["b", "a", "c"]],
    [["a", "b", "c"], "b", 1.6, ["a", "c", "b"]],
  ])("moves %j's %s to %d", (list, value, to, expected) => {
    const copy = [...list];
    expect(moveInList(list, value, to)).toEqual(expected);
    expect(list).toEqual(copy);
  });

  it("returns the list itself when the value is absent", () => {
    const list = ["a", "b"];
    expect(moveInList(list, "z", 0)).toBe(list);
  });
});

describe("timing", () => {
  it.each([
    [false, 5, { moveCapMs: 700, settleMs: 90 }, 635],
    [false, -3, { moveCapMs: 700, settleMs: 90 }, 460],
    [true, 5, { moveCapMs: 0, settleMs: 0 }, 20],
  ])("reduced motion %s, last index %d", (reduced, lastIndex, transfer, stagger) => {
    expect(transferTiming(reduced)).toEqual(transfer);
    expect(staggerSettleMs(reduced, lastIndex)).toBe(stagger);
  });

  it.each([
    [0, 0.76 * 0.2 ** 0.85],
    [0.5, 0.76 * 0.5 ** 0.85],
    [-1, 0.76],
    [3, 0.76],
  ])("distanceScaledDuration(0.76, %d)", (distance, expected) => {
    expect(distanceScaledDuration(0.76, distance)).toBeCloseTo(expected, 10);
  });

  it("shapes reel durations", () => {
    expect(reelEntryDuration(0.52, 0)).toBe(0);
    expect(reelEntryDuration(0.52, 0.04)).toBeCloseTo(0.52 * 0.3);
    expect(reelEntryDuration(0.52, 4)).toBeCloseTo(0.52);
    expect(reelGlideDuration(0)).toBeCloseTo(0.3);
    expect(reelGlideDuration(-100)).toBe(0.58);
    expect(reelFriction(1 / 60)).toBeCloseTo(0.9);
    expect(reelFriction(-1)).toBe(1);
  });

  it("fades the rest of a conversation as the reel enters", () => {
    expect(reelCascadeFade(0, 3)).toEqual({ opacity: 1, scale: 1 });
    const full = reelCascadeFade(1, 0);
    expect(full.opacity).toBe(0);
    expect(full.scale).toBeCloseTo(0.988);
    // Farther items lead by 0.018 per rank, at most 0.2.
    expect(reelCascadeFade(0.3, 10).opacity).toBeCloseTo(1 - smootherstep((0.3 - 0.18) / 0.56), 10);
    expect(reelCascadeFade(0.3, 50).opacity).toBeCloseTo(1 - smootherstep((0.3 - 0.2) / 0.56), 10);
  });
});

describe("curves", () => {
  it.each([
    [-1, 0],
    [0, 0],
    [0.5, 0.5],
    [1, 1],
    [2, 1],
  ])("smootherstep(%d) is %d", (t, expected) => {
    expect(smootherstep(t)).toBeCloseTo(expected, 10);
  });

  it("ramps between its start and end", () => {
    expect(progressRamp(0.1, 0.18, 1)).toBe(0);
    expect(progressRamp(1, 0.18, 1)).toBe(1);
    expect(progressRamp(0.59, 0.18, 1, 2)).toBeCloseTo(0.25, 10);
  });

  it("gives the deck ramps at both ends", () => {
    expect(deckRamps(0)).toEqual({ reveal: 0, dockEnter: 0, dockExit: 0, column: 0, arrival: 0, fadeOut: 1, lift: 0, travel: 0 });
    expect(deckRamps(1)).toEqual({ reveal: 1, dockEnter: 1, dockExit: 1, column: 1, arrival: 1, fadeOut: 0, lift: 96, travel: 1 });
  });
});
