import { describe, expect, it } from "vitest";
import {
  appTabIndex,
  isBackHandled,
  resolveBackAction,
  rubberBand,
  swipeCommits,
  swipeStep,
  tabLabelMotion,
  type BackContext,
} from "./navigation";

describe("swipeStep", () => {
  it.each([
    [0, -1, 3, null],
    [2, 1, 3, null],
    [1, 0, 3, null],
    [0, 5, 3, 1],
    [2, -0.1, 3, -1],
    [1, 1, 2, null],
    [0, 1, 2, 1],
  ])("swipeStep(%d, %d, %d) is %s", (index, delta, count, expected) => {
    expect(swipeStep(index, delta, count)).toBe(expected);
  });
});

describe("resolveBackAction", () => {
  const none: BackContext = { sheetUp: false, conversationOpen: false, browseUp: false, offChatTab: false };
  it.each([
    [{ sheetUp: true, conversationOpen: true, browseUp: true, offChatTab: true }, "close-sheet", true],
    [{ ...none, conversationOpen: true, browseUp: true, offChatTab: true }, "close-conversation", true],
    [{ ...none, browseUp: true, offChatTab: true }, "close-browse", true],
    [{ ...none, offChatTab: true }, "return-to-chat", true],
    [none, "exit", false],
  ])("%j -> %s", (context, kind, handled) => {
    const action = resolveBackAction(context);
    expect(action).toEqual({ kind });
    expect(isBackHandled(action)).toBe(handled);
  });
});

describe("tabs", () => {
  it("finds tabs and fades their labels", () => {
    expect(appTabIndex("library")).toBe(1);
    expect(appTabIndex("settings")).toBe(-1);
    expect(tabLabelMotion(0, 0)).toEqual({ opacity: 1, x: 0 });
    expect(tabLabelMotion(0.25, 1)).toEqual({ opacity: 0, x: 9 });
    expect(tabLabelMotion(0, 2)).toEqual({ opacity: 0, x: 12 });
    expect(rubberBand(2)).toBe(1);
    expect(rubberBand(-1)).toBe(0);
    expect(rubberBand(0.5)).toBeCloseTo(0.5 ** 1.7, 10);
    expect(swipeCommits(547)).toBe(false);
    expect(swipeCommits(-547.2)).toBe(true);
  });
});
