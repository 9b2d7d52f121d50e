import { describe, expect, it } from "vitest";
import { clampOffset, dragTilt, releaseTarget, slotOffset, snapIndex, wheelOffset, wheelPixels, wheelTaken, wheelTilt } from "./carouselMoves";

describe("the persona track", () => {
  it.each([
    ["at rest on the first", 0, 6, 0],
    ["just short of half a slot", -87, 6, 0],
    ["past half a slot", -89, 6, 1],
    ["three slots on", -3 * 176, 6, 3],
    ["beyond the last", -20 * 176, 6, 5],
    ["beyond the first", 400, 6, 0],
    ["with one choice", -500, 1, 0],
    ["with no choice at all", -176, 0, null],
  ])("snaps an offset %s", (_case, offset, count, index) => {
    expect(snapIndex(offset, count)).toBe(index);
  });

  it.each([
    ["a slow release stays near where it was let go", -180, -0.05, 1],
    ["a fast leftward fling carries on several slots", -180, -3, 4],
    ["a fast rightward fling carries back to the first", -500, 4, 0],
  ])("%s", (_case, offset, velocity, index) => {
    expect(snapIndex(releaseTarget(offset, velocity), 6)).toBe(index);
  });

  it("keeps the offset between the first and the last choice", () => {
    expect([clampOffset(40, 6), clampOffset(-2000, 6), clampOffset(-300, 6), clampOffset(-300, 0)]).toEqual([0, slotOffset(5), -300, 0]);
  });
});

describe("a wheel turn over the carousel", () => {
  it.each([
    ["pixels", { deltaX: 0, deltaY: 30, deltaMode: 0 }, 30],
    ["lines, 16 px each", { deltaX: 0, deltaY: 3, deltaMode: 1 }, 48],
    ["pages, 72 % of the window", { deltaX: 0, deltaY: 1, deltaMode: 2 }, 0.72 * 1000],
    ["pages, at least 320 px", { deltaX: 0, deltaY: -1, deltaMode: 2 }, -320],
    ["the stronger axis: sideways", { deltaX: -40, deltaY: 10, deltaMode: 0 }, -40],
  ])("counts %s", (_case, input, pixels) => {
    expect(wheelPixels(input, _case.includes("least") ? 400 : 1000)).toBeCloseTo(pixels);
  });

  it.each([
    ["leftward at the first persona", -30, 0, false],
    ["rightward at the last persona", 30, 5, false],
    ["leftward further on", -30, 2, true],
    ["rightward at the first persona", 30, 0, true],
    ["anything without a choice", 30, 0, false, 0],
  ])("is left to the page or taken: %s", (_case, pixels, index, taken, count = 6) => {
    expect(wheelTaken(pixels, index, count)).toBe(taken);
  });

  it("moves the track by less than the turn, against its sign", () => {
    expect(wheelOffset(-176, 100, 6)).toBeCloseTo(-176 - 46);
    expect(wheelOffset(-10, -100, 6)).toBe(0);
  });

  it.each([
    ["a wheel turn", wheelTilt, 60, 3],
    ["a strong wheel turn", wheelTilt, 400, 6],
    ["a drag", dragTilt, 25, 4],
    ["a fast drag back", dragTilt, -120, -6],
  ])("tilts the glyphs within ±6° after %s", (_case, tilt, delta, degrees) => {
    expect(tilt(delta)).toBeCloseTo(degrees);
  });
});
