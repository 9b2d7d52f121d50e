import { describe, expect, it } from "vitest";
import { readingAnchorOf, listCameraStride, switchSeconds } from "./conversationSwitch";
import {
  deckDragMode,
  deckKeyAction,
  deckSlotAt,
  deckSlotCount,
  deckSlotOffset,
  deckSlots,
  reorderTargetSlot,
  reorderedWorkspaceIds,
  splitAddition,
  withinDeckCard,
} from "./deckState";

const key = (name: string, mods: Partial<{ altKey: boolean; metaKey: boolean; ctrlKey: boolean }> = {}) => ({
  key: name,
  altKey: false,
  metaKey: false,
  ctrlKey: false,
  ...mods,
});

describe("scrolling the deck to a slot", () => {
  // Three conversations and the create slot, 760 px apart.
  const count = deckSlotCount(3, true);
  it.each([
    { index: 0, offset: 0 },
    { index: 1.4, offset: 760 },
    { index: 5.4, offset: 2280 },
    { index: -2, offset: 0 },
  ])("slot $index scrolls to $offset", ({ index, offset }) => {
    expect(deckSlotOffset(index, count, 760)).toBe(offset);
  });

  it("has nowhere to go without slots", () => {
    expect(deckSlotOffset(2, 0, 760)).toBe(0);
  });
});

describe("reordering the workspace list from the deck", () => {
  it("gives the named workspaces the places they held, in the new order", () => {
    expect(reorderedWorkspaceIds(["P", "X", "A", "B"], ["B", "P", "A"])).toEqual(["B", "X", "P", "A"]);
  });

  it("changes nothing when a named workspace is missing", () => {
    expect(reorderedWorkspaceIds(["P", "X", "A", "B"], ["B", "Q", "A"])).toBeNull();
  });
});

describe("adding a conversation to the split view", () => {
  it.each([
    { case: "P first", split: null, id: "P", index: 0, expected: { kind: "split", ids: ["P", "C"] } },
    { case: "P second", split: null, id: "P", index: 1, expected: { kind: "split", ids: ["C", "P"] } },
    { case: "the current one alone", split: null, id: "C", index: 0, expected: { kind: "close-deck" } },
    { case: "one already in it", split: ["C", "P"], id: "P", index: 0, expected: { kind: "unchanged" } },
    { case: "a third at its pane", split: ["C", "P"], id: "Q", index: 1, expected: { kind: "split", ids: ["C", "Q", "P"] } },
    { case: "one past the end", split: ["C", "P"], id: "Q", index: 9, expected: { kind: "split", ids: ["C", "P", "Q"] } },
    { case: "a fifth", split: ["C", "P", "Q", "R"], id: "S", index: 4, expected: { kind: "refused" } },
    { case: "a fifth pushing out the last", split: ["C", "P", "Q", "R"], id: "S", index: 1, expected: { kind: "split", ids: ["C", "S", "P", "Q"] } },
  ])("$case", ({ split, id, index, expected }) => {
    expect(splitAddition(split, "C", id, index)).toEqual(expected);
  });
});

describe("switching", () => {
  it.each([
    { from: 0, to: 2, seconds: 0.58 },
    { from: 0, to: 5, seconds: 0.78 },
    { from: 3, to: 2, seconds: 0.48 },
  ])("runs $seconds s from $from to $to", ({ from, to, seconds }) => {
    expect(switchSeconds(from, to)).toBeCloseTo(seconds, 10);
  });

  it.each([
    { height: 860, stride: 980 },
    { height: 400, stride: 640 },
  ])("stands lanes $stride px apart at a height of $height", ({ height, stride }) => {
    expect(listCameraStride(height)).toBe(stride);
  });
});

describe("deck keys", () => {
  // Three conversations and the create slot.
  it.each([
    { name: "ArrowDown", slot: 1, expected: { kind: "scroll", to: 2 } },
    { name: "ArrowRight", slot: 3, expected: { kind: "scroll", to: 3 } },
    { name: "ArrowUp", slot: 0, expected: { kind: "scroll", to: 0 } },
    { name: "ArrowLeft", slot: 2, expected: { kind: "scroll", to: 1 } },
    { name: "Home", slot: 2, expected: { kind: "scroll", to: 0 } },
    { name: "End", slot: 0, expected: { kind: "scroll", to: 3 } },
    { name: "Enter", slot: 1, expected: { kind: "select", slot: 1 } },
    { name: " ", slot: 3, expected: { kind: "create" } },
    { name: "Delete", slot: 2, expected: { kind: "delete", slot: 2 } },
    { name: "Backspace", slot: 3, expected: null },
    { name: "a", slot: 0, expected: null },
  ])("$name on slot $slot", ({ name, slot, expected }) => {
    expect(deckKeyAction(key(name), slot, 3, true)).toEqual(expected);
  });

  it.each([
    { name: "ArrowDown", slot: 0, expected: { kind: "move", from: 0, to: 1 } },
    { name: "ArrowUp", slot: 2, expected: { kind: "move", from: 2, to: 1 } },
    { name: "ArrowDown", slot: 2, expected: null },
    { name: "ArrowUp", slot: 0, expected: null },
    { name: "ArrowUp", slot: 3, expected: null },
  ])("Alt+$name on slot $slot moves the conversation, never past the ends", ({ name, slot, expected }) => {
    expect(deckKeyAction(key(name, { altKey: true }), slot, 3, true)).toEqual(expected);
  });

  it("leaves keys with Meta or Ctrl alone", () => {
    expect(deckKeyAction(key("ArrowDown", { metaKey: true }), 0, 3, true)).toBeNull();
    expect(deckKeyAction(key("Enter", { ctrlKey: true }), 0, 3, true)).toBeNull();
  });

  it("ends at the last conversation without a create slot", () => {
    expect(deckKeyAction(key("End"), 0, 3, false)).toEqual({ kind: "scroll", to: 2 });
    expect(deckKeyAction(key("Enter"), 2, 3, false)).toEqual({ kind: "select", slot: 2 });
  });
});

describe("deck pointer", () => {
  const card = { width: 300, height: 200, centerX: 500, stride: 260 };
  it("finds the slot under the pointer", () => {
    expect(deckSlotAt(400, 800, 520, 260)).toBe(2);
    expect(deckSlotAt(400 + 140, 800, 520, 260)).toBe(3);
  });

  it.each([
    { point: { x: 500, y: 400 }, within: true },
    { point: { x: 651, y: 400 }, within: false },
    { point: { x: 500, y: 501 }, within: false },
  ])("counts $point as on the card: $within", ({ point, within }) => {
    expect(withinDeckCard(point, 2, card, 800, 520)).toBe(within);
  });

  it.each([
    { dx: 30, dy: 10, pinned: false, mode: "split" },
    { dx: 10, dy: 30, pinned: false, mode: "reorder" },
    { dx: 10, dy: 30, pinned: true, mode: "split" },
  ])("a drag of $dx, $dy heads for $mode", ({ dx, dy, pinned, mode }) => {
    expect(deckDragMode(dx, dy, pinned)).toBe(mode);
  });

  it.each([
    { dy: 140, to: 2 },
    { dy: -600, to: 0 },
    { dy: 2000, to: 2 },
  ])("a reorder drag of $dy px from slot 1 aims at slot $to", ({ dy, to }) => {
    expect(reorderTargetSlot(1, dy, 260, 3)).toBe(to);
  });
});

describe("deck slots", () => {
  it("takes the current scroll, the split scroll, else the reading place, each within its lane", () => {
    const maxScrolls = new Map([
      ["A", 400],
      ["B", 300],
      ["C", 0],
    ]);
    const base = { shownIds: ["A", "X", "B", "C"], maxScrolls, currentId: "A", currentScroll: 900, readingPosition: (_id: string, max: number) => max - 50 };
    expect([...deckSlots({ ...base, splitScrolls: null })]).toEqual([
      ["A", { index: 0, convScroll: 400 }],
      ["B", { index: 1, convScroll: 250 }],
      ["C", { index: 2, convScroll: 0 }],
    ]);
    expect(deckSlots({ ...base, splitScrolls: new Map([["B", 120]]) }).get("B")).toEqual({ index: 1, convScroll: 120 });
  });
});

describe("reading anchor", () => {
  const entries = [
    { id: "a", workspaceId: "W", y: 0, height: 150 },
    { id: "b", workspaceId: "W", y: 160, height: 100 },
    { id: "c", workspaceId: "W", y: 300, height: 100 },
    { id: "idle", workspaceId: "W", y: 220, height: 10, isIdle: true },
    { id: "other", workspaceId: "V", y: 220, height: 100 },
  ];
  it.each([
    { scrollTop: 0, expected: { objectId: "b", viewportOffset: 160 } },
    { scrollTop: 100, expected: { objectId: "b", viewportOffset: 60 } },
    // The first card's top is nearest the line, but too little of it is left in view.
    { scrollTop: 75, entries: [{ id: "a", workspaceId: "W", y: 0, height: 150 }, { id: "b", workspaceId: "W", y: 400, height: 100 }], expected: { objectId: "b", viewportOffset: 325 } },
    { scrollTop: 200, expected: { objectId: "c", viewportOffset: 100 } },
    { scrollTop: 1000, expected: null },
  ])("at scroll $scrollTop is $expected", ({ scrollTop, expected, ...given }) => {
    expect(readingAnchorOf(("entries" in given && given.entries) || entries, "W", scrollTop)).toEqual(expected);
  });
});
