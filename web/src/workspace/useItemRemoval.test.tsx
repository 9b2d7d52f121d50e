// @vitest-environment jsdom
import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { BoardItem } from "../records/boardItem";
import type { ConversationViewItem } from "../records/conversationItem";
import { boardItem } from "../records/testSupport";
import type { SpatialFocusState } from "../ui/spatialFocus";
import { useItemRemoval, type ItemRemovalHost } from "./useItemRemoval";

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const message = { ...boardItem("m1", { workspaceId: "ws-prattlewick" }), conversationProjection: { kind: "spoken" } } as ConversationViewItem;

function setup(focusedId: string | null) {
  let items: BoardItem[] = [
    boardItem("note", { workspaceId: "board-a" }),
    boardItem("stacked", { workspaceId: "board-a", stackParentId: "note" }),
    boardItem("mood", { type: "widget" }),
    boardItem("m1", { workspaceId: "ws-prattlewick" }),
  ];
  const session = { getState: () => ({ items }), setItems: (next: (list: BoardItem[]) => BoardItem[]) => (items = next(items)) };
  const focusState = (focusedId ? { phase: "open", target: { nativeItemId: focusedId, workspaceId: "ws-prattlewick" } } : { phase: "closed" }) as SpatialFocusState;
  const calls = { moveToRecovery: vi.fn(), select: vi.fn(), closeSpatialFocusNow: vi.fn() };
  const host: ItemRemovalHost = {
    controller: { session, turns: { moveToRecovery: calls.moveToRecovery }, shownConversations: [{ id: "ws-prattlewick" }], activeWorkspaceId: "ws-prattlewick" } as unknown as ItemRemovalHost["controller"],
    selection: new Set(["m1"]),
    select: calls.select,
    shown: () => [message],
    focus: { state: focusState, closeSpatialFocusNow: calls.closeSpatialFocusNow },
  };
  const hook = renderHook(() => useItemRemoval(host));
  return { hook, calls, items: () => items };
}

describe("removeItems", () => {
  it("moves a selected message to recovery, never to the trash, empties the selection and closes the focus on one of its parts", () => {
    const { hook, calls, items } = setup("m1::media-1");
    act(() => hook.result.current.removeItems());
    expect(calls.moveToRecovery).toHaveBeenCalledWith(message);
    expect(items().find((item) => item.id === "m1")?.workspaceId).toBe("ws-prattlewick");
    expect(calls.select).toHaveBeenCalledWith(new Set());
    expect(calls.closeSpatialFocusNow).toHaveBeenCalledOnce();
    expect(hook.result.current.undo).toBeNull();
  });

  it("parks a widget once turning the cue, trashes a note with its stack, and undoes both within 8,000 ms", () => {
    const { hook, calls, items } = setup("other");
    const before = items();
    act(() => hook.result.current.removeItems(["mood", "note"]));
    expect(hook.result.current.parking).toEqual({ on: true, rotation: 90 });
    expect(items().filter((item) => item.workspaceId === "ws-deleted").map((item) => item.id)).toEqual(["note", "stacked"]);
    expect(items().find((item) => item.id === "mood")?.isIdle).toBe(true);
    expect(hook.result.current.undo?.label).toBe("3 items removed");
    expect(calls.closeSpatialFocusNow).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(7_999));
    act(() => hook.result.current.undoRemoval());
    expect(items()).toEqual(before);
    expect(hook.result.current.undo).toBeNull();

    act(() => hook.result.current.removeItems(["mood"]));
    expect(hook.result.current.parking).toEqual({ on: true, rotation: 90 });
    act(() => vi.advanceTimersByTime(8_000));
    expect(hook.result.current.undo).toBeNull();
  });
});
