// @vitest-environment jsdom
import { act, cleanup, renderHook } from "@testing-library/react";
import { motionValue } from "motion/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { incognitoWorkspaceId } from "../records/workspace";
import type { LaneView } from "./conversationLaneView";
import type { ConversationSwitch, MoveView } from "./useConversationSwitch";
import { useDeck, type DeckOptions } from "./useDeck";
import type { WorkspaceControllerView } from "./workspaceControllerView";

const stride = 260;

// The dock layout's list cards: 140 px apart under a 100 px header, in a 400 px high window.
const dockWorld = { dock: { cardHeight: 120, stride: 140 }, peekTopPad: 100 };

function setup(overrides: { ownerAtRest?: boolean; dock?: boolean } = {}) {
  const scroller = document.createElement("div");
  scroller.scrollTop = 420;
  let workspaces = [{ id: "A" }, { id: "X" }, { id: "B" }, { id: "C" }];
  const controller = {
    activeWorkspaceId: "B",
    shownConversations: [{ id: incognitoWorkspaceId }, { id: "A" }, { id: "B" }, { id: "C" }],
    drafts: { loadedDrafts: new Set([incognitoWorkspaceId, "A", "B", "C"]) },
    viewport: { width: 1200, height: overrides.dock ? 400 : 800 },
    readingMode: "held",
    viewState: { rememberReadingPlace: vi.fn(), getState: () => ({ readingModes: new Map(), readingPositions: new Map(), readingAnchors: new Map() }) },
    session: { getState: () => ({ workspaces }), update: vi.fn((change: { workspaces: typeof workspaces }) => (workspaces = change.workspaces)) },
    deckShown: { current: false },
  } as unknown as WorkspaceControllerView;
  const moves = { switching: false, switchQuietly: vi.fn(), captureReadingAnchor: () => null, landAt: vi.fn() } as unknown as ConversationSwitch;
  const lanes = new Map([incognitoWorkspaceId, "A", "B", "C"].map((id) => [id, { maxScroll: 1000 }]));
  const view: { current: MoveView } = {
    current: {
      laneView: { lanes, frame: { cardWidth: 300, cardHeight: 200, stride, radius: 28, k: 0.3, centerX: 600 }, railOrder: [incognitoWorkspaceId, "A", "B", "C"] } as unknown as LaneView,
      entries: new Map(),
      blocksWorkspaceSwitch: false,
      ownerAtRest: overrides.ownerAtRest ?? true,
      columnLayout: !overrides.dock,
      railShown: overrides.dock ?? false,
      world: overrides.dock ? (dockWorld as unknown as MoveView["world"]) : null,
    },
  };
  const options: DeckOptions = {
    controller,
    view,
    moves,
    scroller: { current: scroller },
    progress: motionValue(0),
    reducedMotion: true,
    newConversation: vi.fn(),
    deleteConversation: vi.fn(),
    markListChange: vi.fn(),
  };
  const hook = renderHook((props: DeckOptions) => useDeck(props), { initialProps: options });
  return { hook, options, controller, moves, scroller, workspaces: () => workspaces };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("the deck", () => {
  it("opens only while nothing else owns the surface", () => {
    const { hook } = setup({ ownerAtRest: false });
    act(() => hook.result.current.openDeck("button"));
    expect(hook.result.current.deck.kind).toBe("closed");
  });

  it("opens on the current conversation's slot with every lane's scroll, and a tap on that card closes it where it was", () => {
    const { hook, controller, moves, scroller, options } = setup();
    act(() => hook.result.current.openDeck("button"));
    expect(hook.result.current.deck).toMatchObject({ kind: "open", sourceWorkspaceId: "B", capturedScrollOffset: 420, transitionGeneration: 1 });
    expect(controller.deckShown.current).toBe(true);
    expect(hook.result.current.inputs.slotScrolls.get("B")).toBe(420);
    expect(scroller.scrollTop).toBe(2 * stride);
    expect(options.progress.get()).toBe(1);

    act(() => hook.result.current.selectInDeck("B"));
    expect(hook.result.current.deck.kind).toBe("closed");
    expect(controller.deckShown.current).toBe(false);
    expect(moves.switchQuietly).not.toHaveBeenCalled();
    expect(moves.landAt).toHaveBeenCalledWith("B", 420);

    act(() => hook.result.current.openDeck("button"));
    expect(hook.result.current.deck).toMatchObject({ transitionGeneration: 2 });
  });

  it("takes a card into a split view, refuses a fifth, and keeps the split's lanes returning 700 ms after it closes", () => {
    const { hook, moves } = setup();
    act(() => hook.result.current.openDeck("button"));
    act(() => hook.result.current.addToSplit("A", 1));
    expect(hook.result.current.split?.ids).toEqual(["B", "A"]);
    expect(moves.switchQuietly).toHaveBeenCalledWith("A");
    expect(hook.result.current.inputs.split).toMatchObject({ ids: ["B", "A"], pinned: true });

    act(() => hook.result.current.closeDeck());
    act(() => hook.result.current.closeSplit());
    expect([hook.result.current.split, hook.result.current.splitClosing]).toEqual([null, true]);
    act(() => vi.advanceTimersByTime(699));
    expect(hook.result.current.splitClosing).toBe(true);
    act(() => vi.advanceTimersByTime(1));
    expect(hook.result.current.splitClosing).toBe(false);
  });

  it("reorders the workspace list from the dragged conversation's new row and leaves the private conversation leading", () => {
    const { hook, workspaces, options } = setup();
    act(() => hook.result.current.applyDeckOrder([incognitoWorkspaceId, "C", "A", "B"], "C"));
    expect(workspaces().map((workspace) => workspace.id)).toEqual(["C", "X", "A", "B"]);
    expect(options.markListChange).toHaveBeenCalledWith(1);
    expect(hook.result.current.press.railChangeOrigin.get()).toBe(1);
  });

  it("moves a card by Alt+ArrowDown and its rows start moving from its new place", () => {
    const { hook, workspaces, options } = setup();
    act(() => hook.result.current.openDeck("button"));
    act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowDown", altKey: true })));
    expect(workspaces().map((workspace) => workspace.id)).toEqual(["A", "X", "C", "B"]);
    expect(options.markListChange).toHaveBeenCalledWith(3);
  });

  it.each([
    ["the first card, held at the list's top", "Home", 0],
    ["the card it opened on", null, 240],
    ["the last card, held at the list's end, from the create slot", "End", 316],
  ])("closes in the dock layout with the list showing %s", (_name, key, peekScroll) => {
    const { hook } = setup({ dock: true });
    hook.result.current.press.peekScroll.set(500);
    act(() => hook.result.current.openDeck("button"));
    if (key) act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key })));
    act(() => hook.result.current.closeDeck());
    expect(hook.result.current.deck.kind).toBe("closed");
    expect(hook.result.current.press.peekScroll.get()).toBe(peekScroll);
  });

  it("leaves the list's scroll alone when it closes in the column layout", () => {
    const { hook } = setup();
    hook.result.current.press.peekScroll.set(500);
    act(() => hook.result.current.openDeck("button"));
    act(() => hook.result.current.closeDeck());
    expect(hook.result.current.press.peekScroll.get()).toBe(500);
  });

  it("moves through its slots by keyboard and ignores keys once closed", () => {
    const { hook, scroller, options } = setup();
    act(() => hook.result.current.openDeck("button"));
    act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key: "Home" })));
    expect(scroller.scrollTop).toBe(0);
    act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key: "Delete" })));
    expect(options.deleteConversation).toHaveBeenCalledWith(incognitoWorkspaceId);
    act(() => hook.result.current.closeDeck());
    act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key: "End" })));
    expect(scroller.scrollTop).toBe(0);
  });
});
