import { describe, expect, it } from "vitest";
import type { BoardItem } from "../records/boardItem";
import { canvasWorld, workspaceCollapseZoom, workspaceDockZoom } from "../ui/geometry";
import { conversationLaneView, type DeckInputs, type LaneViewInputs } from "./conversationLaneView";

/** No deck open, no split, no switch running. */
const deckAtRest: DeckInputs = { deckClosed: true, slotScrolls: new Map(), split: null, splitClosing: false, reorder: null, switching: false };

const viewport = { width: 1200, height: 800 };
const world = canvasWorld({ viewport, dockZoom: workspaceDockZoom, collapseZoom: workspaceCollapseZoom, headerPad: 0 });
const items: BoardItem[] = [
  { id: "a-1", type: "text", workspaceId: "chat-a", content: "Headache since Monday", authorRole: "patient" },
  { id: "b-1", type: "text", workspaceId: "chat-b", content: "Rash", authorRole: "patient" },
];

// Three conversations; the first has a long lane, the third has no items.
const base: LaneViewInputs = {
  entries: [
    { workspaceId: "chat-a", y: 1500, height: 100 },
    { workspaceId: "chat-b", y: 300, height: 100 },
  ],
  layoutTotalHeight: 4000,
  layoutActiveHeight: 0,
  conversations: [
    { id: "chat-a", name: "Headache" },
    { id: "chat-b", name: "Rash" },
    { id: "chat-c", name: "" },
  ],
  items,
  reserves: { "chat-a": 180, "chat-b": 168, "chat-c": 168 },
  viewport,
  world,
  readingPanelLeft: 200,
  columnLayout: false,
  activeWorkspaceId: "chat-a",
  tailHold: 0,
  deck: deckAtRest,
  restoreScroll: (_id, maxScroll) => maxScroll,
};

describe("conversationLaneView", () => {
  it("measures every lane, orders the rail and the list, and sizes the scroller to the active lane at rest", () => {
    const view = conversationLaneView(base);
    expect(view.lanes.get("chat-a")).toMatchObject({ laneHeight: 1800, maxScroll: 1000 });
    expect(view.lanes.get("chat-c")).toMatchObject({ laneHeight: 800, maxScroll: 0 });
    expect(view.railOrder).toEqual(["chat-a", "chat-b", "chat-c"]);
    expect(view.dockPeekOrder).toEqual(view.railOrder);
    expect(view.summaries.map((row) => [row.id, row.name, row.turns.length])).toEqual([
      ["chat-a", "Headache", 1],
      ["chat-b", "Rash", 1],
      ["chat-c", "Conversation", 0],
    ]);
    expect(view.deckLanes.get("chat-a")).toMatchObject({ restMode: "thread", convScroll: 1000, peek: { index: 0 } });
    expect(view.deckLanes.get("chat-b")).toMatchObject({ restMode: "hidden", peek: { index: 1 } });
    expect(view.containerHeight).toBe(1800);
  });

  it("keeps the reader's tail and builds no deck lanes in the column layout at rest", () => {
    const view = conversationLaneView({ ...base, columnLayout: true, tailHold: 2500 });
    expect(view.dockPeekOrder).toBeNull();
    expect(view.deckLanes.size).toBe(0);
    expect([view.activeLaneHeight, view.containerHeight]).toEqual([2500, 2500]);
  });

  it("lays the open deck's strip out without the pinned split conversations and without a create slot", () => {
    const split = { ids: ["chat-a", "chat-b"], scrolls: new Map([["chat-a", 400]]), pinned: true };
    const view = conversationLaneView({ ...base, deck: { ...deckAtRest, deckClosed: false, split } });
    expect(view.railOrder).toEqual(["chat-c"]);
    expect(view.frame?.cardWidth).toBe(300);
    expect(view.containerHeight).toBe(0 * 228 + 800);
    expect(view.deckLanes.get("chat-a")).toMatchObject({ restMode: "tile", pinned: true, convScroll: 400 });
    expect(view.deckLanes.get("chat-c")).toMatchObject({ restMode: "hidden", pinned: false, railIndex: 0 });
  });

  it("gives the panes of a split view no dock peek, so its second conversation is not folded into a dock card", () => {
    const split = { ids: ["chat-a", "chat-b"], scrolls: new Map(), pinned: false };
    const view = conversationLaneView({ ...base, deck: { ...deckAtRest, split } });
    expect(view.dockPeekOrder).toBeNull();
    expect(view.deckLanes.get("chat-b")).toMatchObject({ restMode: "tile", peek: null });
  });

  it("shows every lane's full height during a switch", () => {
    expect(conversationLaneView({ ...base, deck: { ...deckAtRest, switching: true } }).containerHeight).toBe(4000);
  });
});
