// @vitest-environment jsdom
import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ViewTabId } from "../ui/navigation";
import type { DeckState } from "./deckState";
import { useLibraryTab, type LibraryTabHost } from "./useLibraryTab";

beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance", "Date"] }));
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function setup(options: { column: boolean; navTab?: ViewTabId }) {
  let navTab: ViewTabId = options.navTab ?? "chat";
  let activeBoardId = "board-a";
  let deck: DeckState["kind"] = "closed";
  const calls = { openDeck: vi.fn(() => (deck = "open")), closeDeck: vi.fn(() => (deck = "exiting")) };
  const host = (): LibraryTabHost => ({
    controller: {
      navTab,
      setNavTab: (tab) => (navTab = tab),
      activeBoardId,
      setActiveBoardId: (id) => (activeBoardId = id),
      activeWorkspaceId: "ws-prattlewick",
      listTucked: false,
    },
    deck: { deck: { kind: deck } as DeckState, openDeck: calls.openDeck, closeDeck: calls.closeDeck },
    column: options.column,
    reducedMotion: true,
  });
  const hook = renderHook(() => useLibraryTab(host()));
  const frames = () => act(() => vi.advanceTimersByTime(40));
  return { hook, frames, calls, rerender: () => hook.rerender(), navTab: () => navTab, activeBoardId: () => activeBoardId, setDeck: (kind: DeckState["kind"]) => (deck = kind) };
}

describe("the library tab in the column layout", () => {
  it("opens a board two frames after the request, and closes it back to the rail", async () => {
    const { hook, frames } = setup({ column: true, navTab: "library" });
    expect(hook.result.current.board).toEqual({ kind: "rail" });
    expect(hook.result.current.deckProgress.get()).toBe(1);
    act(() => hook.result.current.openBoard("board-b"));
    expect(hook.result.current.board).toEqual({ kind: "opening", boardId: "board-b" });
    await frames();
    expect(hook.result.current.board).toEqual({ kind: "open", boardId: "board-b" });
    expect(hook.result.current.boardProgress.get()).toBe(1);
    expect(hook.result.current.detailsTarget).toBe("board-b");
    act(() => hook.result.current.closeBoard());
    expect(hook.result.current.detailsTarget).toBeNull();
    await frames();
    expect(hook.result.current.board).toEqual({ kind: "rail" });
    expect(hook.result.current.deckProgress.get()).toBe(1);
  });

  it("puts the board back on the rail when the tab leaves the library", async () => {
    const { hook, frames, rerender } = setup({ column: true, navTab: "library" });
    act(() => hook.result.current.openBoard("board-b"));
    await frames();
    act(() => hook.result.current.switchTab("chat"));
    rerender();
    expect(hook.result.current.board).toEqual({ kind: "rail" });
  });
});

describe("the tab progress in the column layout", () => {
  it("moves to the tab's index, brings the library page into view, and returns when asked for the shown tab", () => {
    const { hook, rerender } = setup({ column: true });
    expect([hook.result.current.tabProgress.get(), hook.result.current.libraryInView]).toEqual([0, false]);
    act(() => hook.result.current.switchTab("library"));
    rerender();
    expect([hook.result.current.tabProgress.get(), hook.result.current.libraryInView]).toEqual([1, true]);
    act(() => hook.result.current.tabProgress.set(0.4));
    act(() => hook.result.current.switchTab("library"));
    expect(hook.result.current.tabProgress.get()).toBe(1);
    act(() => hook.result.current.switchTab("chat"));
    rerender();
    expect([hook.result.current.tabProgress.get(), hook.result.current.libraryInView]).toEqual([0, false]);
  });
});

describe("the library tab in the dock layout", () => {
  it("shows the active board at once, goes into the deck by its tile, and back to the chosen board", async () => {
    const { hook, frames, calls, rerender, activeBoardId, setDeck } = setup({ column: false });
    act(() => hook.result.current.switchTab("library"));
    rerender();
    expect(hook.result.current.board).toEqual({ kind: "open", boardId: "board-a" });
    expect(hook.result.current.boardProgress.get()).toBe(1);

    act(() => hook.result.current.toggleLibraryDeck());
    expect(calls.openDeck).toHaveBeenCalledWith("button");
    rerender();
    await frames();
    expect(hook.result.current.board).toEqual({ kind: "rail" });

    act(() => hook.result.current.openBoardFromDeck("board-c"));
    expect(activeBoardId()).toBe("board-c");
    expect(calls.closeDeck).toHaveBeenCalledOnce();
    setDeck("closed");
    rerender();
    await frames();
    expect(hook.result.current.board).toEqual({ kind: "open", boardId: "board-c" });
  });

  it("keeps a board open while the deck is open, where a tab change waits for it", () => {
    const { hook, rerender, navTab, setDeck } = setup({ column: false, navTab: "library" });
    rerender();
    setDeck("open");
    rerender();
    act(() => hook.result.current.switchTab("chat"));
    expect(navTab()).toBe("library");
  });
});
