// Everything the lanes, the deck and the conversation list read from one layout pass: each
// lane's measures, the rail order, the list's rows, the deck card frame, the deck lane records
// and the scroller's content height. The deck, the split view and the switch enter as one input.
import type { DeckLaneRecord } from "../deck/deckLanePose";
import type { ConversationSummary } from "../chrome/conversationListGeometry";
import type { BoardItem } from "../records/boardItem";
import type { Workspace } from "../records/workspace";
import type { CanvasWorld, CardMetrics, Viewport } from "../ui/geometry";
import { conversationSummaries, railOrder, type DeckReorder } from "./conversationRail";
import { deckCardFrame, splitPanes } from "./deckFrame";
import { deckLaneRecords } from "./deckLaneRecords";
import { activeLaneHeight, containerHeight, conversationLaneMetrics, type LaneEntry, type LaneMetrics } from "./laneMetrics";

/** The deck, split view and switch state as the lanes see it. */
export interface DeckInputs {
  deckClosed: boolean;
  /** Each conversation's scroll while the deck is open. */
  slotScrolls: ReadonlyMap<string, number>;
  split: { ids: readonly string[]; scrolls: ReadonlyMap<string, number>; pinned: boolean } | null;
  splitClosing: boolean;
  reorder: DeckReorder | null;
  switching: boolean;
}

export interface LaneViewInputs {
  entries: readonly LaneEntry[];
  layoutTotalHeight: number;
  /** The layout's height of the active workspace, for a lane without measures. */
  layoutActiveHeight: number;
  conversations: readonly Pick<Workspace, "id" | "name">[];
  items: readonly BoardItem[];
  reserves: Readonly<Record<string, number>>;
  viewport: Viewport;
  world: CanvasWorld | null;
  readingPanelLeft: number;
  columnLayout: boolean;
  activeWorkspaceId: string;
  tailHold: number;
  deck: DeckInputs;
  restoreScroll(workspaceId: string, maxScroll: number): number;
}

export interface LaneView {
  lanes: Map<string, LaneMetrics>;
  railOrder: string[];
  /** The rail order in the dock layout; null in the column layout. */
  dockPeekOrder: string[] | null;
  summaries: ConversationSummary[];
  frame: CardMetrics | null;
  deckLanes: Map<string, DeckLaneRecord>;
  activeLaneHeight: number;
  containerHeight: number;
}

export function conversationLaneView(inputs: LaneViewInputs): LaneView {
  const { deck, viewport } = inputs;
  const ids = inputs.conversations.map((conversation) => conversation.id);
  const lanes = conversationLaneMetrics(inputs.entries, ids, inputs.reserves, viewport.height);
  const pinned = deck.split?.pinned === true;
  const order = railOrder(ids, (id) => lanes.has(id), pinned && deck.split ? deck.split.ids : [], deck.reorder);
  // A split view takes the dock layout away, and with it the dock's peek.
  const dockPeekOrder = inputs.columnLayout || deck.split ? null : order;
  const frame = deckCardFrame({ world: inputs.world, viewport, columnLayout: inputs.columnLayout, splitPinned: pinned });
  const split = deck.split ? { ...deck.split, panes: splitPanes(viewport, deck.split.ids.length, deck.split.pinned) } : null;
  const deckLanes = deckLaneRecords({
    lanes,
    frame,
    world: inputs.world,
    railOrder: order,
    dockPeekOrder,
    viewport,
    readingPanelLeft: inputs.readingPanelLeft,
    columnLayout: inputs.columnLayout,
    activeWorkspaceId: inputs.activeWorkspaceId,
    deckSlotScrolls: deck.slotScrolls,
    split,
    splitClosing: deck.splitClosing,
    restoreScroll: inputs.restoreScroll,
  });
  const active = activeLaneHeight(lanes.get(inputs.activeWorkspaceId)?.laneHeight ?? inputs.layoutActiveHeight, inputs.tailHold);
  return {
    lanes,
    railOrder: order,
    dockPeekOrder,
    summaries: conversationSummaries(order, inputs.conversations, inputs.items),
    frame,
    deckLanes,
    activeLaneHeight: active,
    containerHeight: containerHeight({
      deckClosed: deck.deckClosed,
      deckStride: frame?.stride ?? null,
      railEntries: order.length,
      createSlot: !inputs.columnLayout && !pinned,
      switching: deck.switching,
      layoutTotalHeight: inputs.layoutTotalHeight,
      activeLaneHeight: active,
      viewportHeight: viewport.height,
    }),
  };
}
