import { describe, expect, it } from "vitest";
import {
  boardDeckBand,
  boardDeckScrollHeight,
  boardLaneRecords,
  boardLaneStride,
  deckKeyAction,
  dragDecision,
  dragTargetSlot,
  pressHitsCard,
  pressedSlot,
  releaseOpens,
} from "./boardDeckRules";

const frame = { cardWidth: 400, cardHeight: 300, stride: 340, centerX: 500, radius: 28 };
const viewport = { width: 1000, height: 800 };

describe("board deck geometry", () => {
  it("keeps lanes at least 640 px apart", () => {
    expect(boardLaneStride(400)).toBe(640);
    expect(boardLaneStride(800)).toBe(920);
  });

  it("centres the card band in the reading rectangle at the card's aspect", () => {
    const { band, railScale } = boardDeckBand(frame, viewport, null, null);
    expect(railScale).toBe(0.4);
    expect(band).toEqual({ top: (800 - 750) / 2, height: 750, left: 0, width: 1000, radius: 70, dockRadius: 70 });
  });

  it("rests the open board as a thread and hides the others", () => {
    const records = boardLaneRecords({ boardIds: ["a", "b"], openBoardId: "b", mode: "column", frame, viewport, readingRect: null, dock: null, peekTopPad: 0 });
    expect([...records.values()].map((record) => [record.railIndex, record.restMode, record.peek])).toEqual([
      [0, "hidden", null],
      [1, "thread", null],
    ]);
  });

  it("is one viewport high with one board", () => {
    expect(boardDeckScrollHeight(1, 340, 800)).toBe(800);
    expect(boardDeckScrollHeight(3, 340, 800)).toBe(1480);
    expect(boardDeckScrollHeight(0, 340, 800)).toBe(800);
  });
});

describe("press, drag and tap on the deck", () => {
  it("finds the slot under the pointer and misses beside the card", () => {
    expect(pressedSlot(400 + 340, 800, 0, 340)).toBe(1);
    expect(pressHitsCard({ x: 500, y: 740, slot: 1, frame, viewportHeight: 800, scroll: 0 })).toBe(true);
    expect(pressHitsCard({ x: 250, y: 740, slot: 1, frame, viewportHeight: 800, scroll: 0 })).toBe(false);
  });

  it.each([
    { dx: 0, dy: 11, decision: "wait" },
    { dx: 30, dy: 10, decision: "abandon" },
    { dx: 3, dy: 20, decision: "drag" },
  ] as const)("a move of $dx, $dy is $decision", ({ dx, dy, decision }) => {
    expect(dragDecision(dx, dy)).toBe(decision);
  });

  it("targets slot 2 after a drag of 1.4 strides from slot 1", () => {
    expect(dragTargetSlot(1, 1.4 * 340, 1, 340, 4)).toBe(2);
    expect(dragTargetSlot(1, 5 * 340, 1, 340, 4)).toBe(3);
    expect(dragTargetSlot(1, 0.7 * 340, 0.5, 340, 4)).toBe(2);
  });

  it.each([
    { moved: 11, opens: false },
    { moved: 8, opens: true },
  ])("a press released after $moved px opens: $opens", ({ moved, opens }) => {
    expect(releaseOpens(0, moved)).toBe(opens);
  });
});

describe("deck keys", () => {
  it.each([
    { key: "ArrowDown", alt: false, scroll: 0, action: { kind: "snap", slot: 1 } },
    { key: "ArrowLeft", alt: false, scroll: 340, action: { kind: "snap", slot: 0 } },
    { key: "End", alt: false, scroll: 0, action: { kind: "snap", slot: 2 } },
    { key: "Home", alt: false, scroll: 680, action: { kind: "snap", slot: 0 } },
    { key: "Enter", alt: false, scroll: 340, action: { kind: "open", slot: 1 } },
    { key: "Backspace", alt: false, scroll: 680, action: { kind: "delete", slot: 2 } },
    { key: "ArrowUp", alt: true, scroll: 0, action: { kind: "none" } },
    { key: "ArrowDown", alt: true, scroll: 0, action: { kind: "reorder", from: 0, to: 1 } },
    { key: "a", alt: false, scroll: 0, action: { kind: "none" } },
  ])("$key (alt $alt) at $scroll", ({ key, alt, scroll, action }) => {
    expect(deckKeyAction(key, alt, scroll, 340, 3)).toEqual(action);
  });

  it("snaps every arrow to slot 0 with one board", () => {
    expect(["ArrowDown", "ArrowUp", "Home", "End"].map((key) => deckKeyAction(key, false, 0, 340, 1))).toEqual(Array(4).fill({ kind: "snap", slot: 0 }));
  });
});
