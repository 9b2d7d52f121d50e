import { describe, expect, it } from "vitest";
import { followedProgress, followFrame, grownRunway, swipeDirection, swipeLanding, touchAxis, wheelIsSideways, type SwipeGate } from "./tabSwipe";

const chat: SwipeGate = { deck: "closed", column: true, owner: "rest", index: 0, tabCount: 2, onLibrary: false, board: "rail" };

describe("the tab swipe", () => {
  it.each([
    ["column at rest, forward", chat, 5, 1],
    ["column at rest, back from the first tab", chat, -5, null],
    ["past the last tab", { ...chat, index: 1, onLibrary: true }, 5, null],
    ["library back to chat", { ...chat, index: 1, onLibrary: true }, -5, -1],
    ["a conversation busy elsewhere", { ...chat, owner: "search" }, 5, null],
    ["dock with the deck closed", { ...chat, column: false }, 5, null],
    ["dock with the deck open", { ...chat, column: false, deck: "open" as const }, 5, 1],
    ["a board opening in the column", { ...chat, index: 1, onLibrary: true, board: "opening" as const }, -5, null],
    ["a board open in the column", { ...chat, index: 1, onLibrary: true, board: "open" as const }, -5, -1],
    ["a board open in the dock", { ...chat, column: false, deck: "open" as const, index: 1, onLibrary: true, board: "open" as const }, -5, null],
  ])("%s", (_name, gate, delta, direction) => {
    expect(swipeDirection(gate, delta)).toBe(direction);
  });

  it.each([
    [500, 0],
    [547, 0],
    [560, 1],
    [900, 1],
  ])("a forward swipe of %i px lands on tab %i", (px, landing) => {
    const gesture = grownRunway({ direction: 1, runway: 0 }, px);
    expect(swipeLanding(0, gesture, 2)).toBe(landing);
  });

  it("keeps the runway within 0..760 and lets moving back shrink it", () => {
    const back = { direction: -1 as const, runway: 100 };
    expect(grownRunway(back, -40).runway).toBe(140);
    expect(grownRunway(back, 300).runway).toBe(0);
    expect(grownRunway(back, -2000).runway).toBe(760);
  });

  it("qualifies sideways wheels and locks touches after 4 px", () => {
    expect([wheelIsSideways(12, 10), wheelIsSideways(12, 11), wheelIsSideways(0.5, 0)]).toEqual([true, false, false]);
    expect([touchAxis(2, 2), touchAxis(5, 1), touchAxis(3, -6)]).toEqual([null, "x", "y"]);
  });

  it("follows with the rubber band and snaps when close", () => {
    expect(followedProgress(0, { direction: 1, runway: 760 }, 2)).toBe(1);
    expect(followedProgress(1, { direction: -1, runway: 380 }, 2)).toBeCloseTo(1 - 0.5 ** 1.7);
    expect(followFrame(0, 1, 1)).toBeLessThan(1);
    expect(followFrame(0.9998, 1, 1 / 60)).toBe(1);
  });
});
