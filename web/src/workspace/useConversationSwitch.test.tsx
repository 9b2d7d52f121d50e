// @vitest-environment jsdom
import { act, cleanup, renderHook } from "@testing-library/react";
import { motionValue } from "motion/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import type { ConversationViewMaps } from "./conversationViewState";
import type { LaneView } from "./conversationLaneView";
import { useConversationSwitch, type ConversationSwitchOptions, type MoveView } from "./useConversationSwitch";
import type { WorkspaceControllerView } from "./workspaceControllerView";

const entry = (id: string, workspaceId: string, y: number) => ({ id, workspaceId, y, height: 100 }) as LayoutEntry;

// "held" was left with the card "h-7" 40 px below the top; "fresh" was never read.
const maps: ConversationViewMaps = {
  conversationModels: new Map(),
  draftAttachments: new Map(),
  readingModes: new Map([["held", "held"]]),
  readingPositions: new Map([["held", 300]]),
  readingAnchors: new Map([["held", { objectId: "h-7", viewportOffset: 40 }]]),
};

function setup(overrides: { loaded?: string[]; blocked?: boolean } = {}) {
  const scroller = document.createElement("div");
  scroller.scrollTop = 500;
  const switched = vi.fn();
  const controller = {
    activeWorkspaceId: "here",
    shownConversations: [{ id: "here" }, { id: "held" }, { id: "fresh" }],
    drafts: { loadedDrafts: new Set(overrides.loaded ?? ["here", "held", "fresh"]) },
    conversationView: maps,
    viewport: { width: 1200, height: 800 },
    laneScroll: { stop: vi.fn() },
    switchQuietly: switched,
  } as unknown as WorkspaceControllerView;
  const view: { current: MoveView } = {
    current: {
      laneView: { lanes: new Map([["here", { maxScroll: 2000 }], ["held", { maxScroll: 1500 }], ["fresh", { maxScroll: 900 }]]) } as unknown as LaneView,
      entries: new Map([
        ["here", [entry("c-1", "here", 560)]],
        ["held", [entry("h-7", "held", 700)]],
      ]),
      blocksWorkspaceSwitch: overrides.blocked === true,
      ownerAtRest: true,
      columnLayout: false,
      railShown: true,
      world: null,
    },
  };
  const options: ConversationSwitchOptions = {
    controller,
    view,
    scroller: { current: scroller },
    cameraY: motionValue(0),
    reducedMotion: true,
    endSearch: vi.fn(),
    clearConversationOverlays: vi.fn(),
    deckSlotScroll: () => undefined,
    deckClosed: () => true,
  };
  const hook = renderHook((props: ConversationSwitchOptions) => useConversationSwitch(props), { initialProps: options });
  // The controller makes the conversation current; the next render shows it.
  const arrive = (id: string) => hook.rerender({ ...options, controller: { ...controller, activeWorkspaceId: id } as WorkspaceControllerView });
  return { hook, options, scroller, switched, arrive };
}

afterEach(cleanup);

describe("moving between conversations", () => {
  it.each([
    { case: "a conversation whose draft is still loading", loaded: ["here", "fresh"], blocked: false },
    { case: "while the arbiter refuses switches", loaded: undefined, blocked: true },
  ])("does nothing for $case", ({ loaded, blocked }) => {
    const { hook, switched } = setup({ loaded, blocked });
    act(() => hook.result.current.selectFromRail("held"));
    act(() => hook.result.current.switchConversation("held"));
    expect(switched).not.toHaveBeenCalled();
  });

  it.each(["selectFromRail", "switchConversation"] as const)("%s leaves at the card being read and comes back at the held one's card", (operation) => {
    const { hook, options, scroller, switched, arrive } = setup();
    act(() => hook.result.current[operation]("held"));
    // The card at 560 sits 60 px below the top of a lane scrolled to 500.
    expect(switched).toHaveBeenCalledWith("held", { position: 500, anchor: { objectId: "c-1", viewportOffset: 60 } });
    expect(options.endSearch).toHaveBeenCalledWith("here");
    arrive("held");
    expect(scroller.scrollTop).toBe(700 - 40);
  });

  it("clears the overlays of the conversation left on the animated switch only", () => {
    const { hook, options } = setup();
    act(() => hook.result.current.selectFromRail("fresh"));
    expect(options.clearConversationOverlays).not.toHaveBeenCalled();
    act(() => hook.result.current.switchConversation("fresh"));
    expect(options.clearConversationOverlays).toHaveBeenCalledTimes(1);
  });

  it("stands the list camera on the current conversation, also where a reorder moved it", () => {
    const { hook, options, arrive } = setup();
    arrive("fresh");
    expect(options.cameraY.get()).toBe(-2 * 920);
    const reordered = { ...options.controller, activeWorkspaceId: "fresh", shownConversations: [{ id: "here" }, { id: "fresh" }, { id: "held" }] };
    hook.rerender({ ...options, controller: reordered as WorkspaceControllerView });
    expect(options.cameraY.get()).toBe(-920);
  });
});
