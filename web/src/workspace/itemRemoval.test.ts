import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ConversationViewItem } from "../records/conversationItem";
import { boardItem } from "../records/testSupport";
import { systemTimers } from "../turns/ports";
import { createItemUndo, messagesToRecover, parkingAfter, removalLabel, removeStoredItems, restingParking, restoreStoredItems } from "./itemRemoval";

const at = "2026-03-01T09:00:00.000Z";
const items = [
  boardItem("note", { workspaceId: "board-a" }),
  boardItem("stacked", { workspaceId: "board-a", stackParentId: "note" }),
  boardItem("moved-before", { workspaceId: "ws-default", previousWorkspaceId: "board-b" }),
  boardItem("mood", { type: "widget", workspaceId: "ws-default" }),
  boardItem("parked", { type: "widget", workspaceId: "ws-default", isIdle: true }),
  boardItem("turn-1", { workspaceId: "ws-prattlewick", turnId: "turn-1" }),
  boardItem("other", { workspaceId: "board-a" }),
];
const conversations = new Set(["ws-prattlewick"]);

describe("removeStoredItems", () => {
  it("trashes a note with the items stacked on it, keeping where they came from", () => {
    const { items: next, before, parkedWidget } = removeStoredItems(items, new Set(["note"]), conversations, at);
    expect(next.filter((item) => item.workspaceId === "ws-deleted").map(({ id, previousWorkspaceId, deletedAt }) => ({ id, previousWorkspaceId, deletedAt }))).toEqual([
      { id: "note", previousWorkspaceId: "board-a", deletedAt: at },
      { id: "stacked", previousWorkspaceId: "board-a", deletedAt: at },
    ]);
    expect(before.map((item) => item.id)).toEqual(["note", "stacked"]);
    expect(parkedWidget).toBe(false);
    expect(next.find((item) => item.id === "other")).toBe(items[6]);
  });

  it.each([
    ["a widget is parked where it stands", "mood", { id: "mood", workspaceId: "ws-default", isIdle: true }],
    ["an item moved once keeps its first place", "moved-before", { id: "moved-before", workspaceId: "ws-deleted", previousWorkspaceId: "board-b" }],
  ])("%s", (_name, id, expected) => {
    const { items: next } = removeStoredItems(items, new Set([id]), conversations, at);
    expect(next.find((item) => item.id === id)).toMatchObject(expected);
  });

  it("never trashes a conversation's message, nor touches a parked widget again", () => {
    const { items: next, before } = removeStoredItems(items, new Set(["turn-1", "parked"]), conversations, at);
    expect(before).toEqual([]);
    expect(next).toEqual(items);
  });

  it("brings the removed records back as they were", () => {
    const removal = removeStoredItems(items, new Set(["note", "mood"]), conversations, at);
    expect(restoreStoredItems(removal.items, removal.before)).toEqual(items);
  });
});

describe("the parking cue", () => {
  it("turns on and by 60° at the first parked widget only", () => {
    const first = parkingAfter(restingParking, true);
    expect(first).toEqual({ on: true, rotation: 90 });
    expect(parkingAfter(first, true)).toBe(first);
    expect(parkingAfter(restingParking, false)).toBe(restingParking);
  });
});

describe("messagesToRecover", () => {
  const shown = [
    { ...boardItem("m1", { workspaceId: "ws-prattlewick" }), conversationProjection: { kind: "spoken" } },
    { ...boardItem("m2", { workspaceId: "ws-prattlewick" }), conversationProjection: { kind: "tombstone" } },
    boardItem("w1", { workspaceId: "ws-prattlewick", type: "widget" }),
  ] as ConversationViewItem[];
  it("takes the selected projected messages, not tombstones or plain items", () => {
    expect(messagesToRecover(shown, new Set(["m1", "m2", "w1"])).map((item) => item.id)).toEqual(["m1"]);
  });
});

describe("removalLabel", () => {
  it.each([
    [["note"], "Card deleted"],
    [["note", "other"], "2 cards deleted"],
    [["mood"], "Widget parked"],
    [["note", "mood"], "2 items removed"],
  ])("%j → %s", (ids, expected) => {
    expect(removalLabel(items.filter((item) => ids.includes(item.id)))).toBe(expected);
  });
});

describe("the removal's undo", () => {
  beforeEach(() => vi.useFakeTimers({ now: 1_000_000 }));
  afterEach(() => vi.useRealTimers());

  it("restores within 8,000 ms, then lapses", () => {
    const undo = createItemUndo({ timers: systemTimers, now: () => Date.now() });
    const restore = vi.fn();
    undo.offer("Card deleted", restore);
    expect(undo.getSnapshot()).toMatchObject({ label: "Card deleted", expiresAt: 1_008_000 });
    vi.advanceTimersByTime(7_999);
    undo.undo();
    expect(restore).toHaveBeenCalledOnce();
    expect(undo.getSnapshot()).toBeNull();

    undo.offer("Widget parked", restore);
    vi.advanceTimersByTime(8_000);
    expect(undo.getSnapshot()).toBeNull();
    undo.undo();
    expect(restore).toHaveBeenCalledOnce();
  });

  it("keeps only the latest offer, with its own full time", () => {
    const undo = createItemUndo({ timers: systemTimers, now: () => Date.now() });
    const first = vi.fn();
    const second = vi.fn();
    undo.offer("Card deleted", first);
    vi.advanceTimersByTime(5_000);
    undo.offer("Widget parked", second);
    vi.advanceTimersByTime(5_000);
    expect(undo.getSnapshot()?.label).toBe("Widget parked");
    undo.undo();
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledOnce();
  });
});
