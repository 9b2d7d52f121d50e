// The controller's ways between conversations in one place: the switches, the deck with the split
// view, which of them opens a conversation that was created or that takes a deleted one's place,
// and what the canvas draws of them. The controller fills `view` once the lanes are laid out.
import type { MotionValue } from "motion/react";
import { useRef, type RefObject } from "react";
import type { InteractionOwnership } from "../ui/interactionOwnership";
import type { ConversationOperations } from "./conversationOperations";
import type { CanvasDeck } from "./DeckCamera";
import { useConversationSwitch, type MoveView } from "./useConversationSwitch";
import { useDeck } from "./useDeck";
import type { WorkspaceControllerView } from "./workspaceControllerView";

export type OpenReason = "created" | "neighbour";

export function useConversationMoves(options: {
  controller: WorkspaceControllerView;
  scroller: RefObject<HTMLElement | null>;
  cameraY: MotionValue<number>;
  deckProgress: MotionValue<number>;
  reducedMotion: boolean;
  operations: () => ConversationOperations;
  endSearch(conversationId: string): void;
  clearConversationOverlays(): void;
}) {
  const { controller, scroller, reducedMotion } = options;
  const view = useRef<MoveView | null>(null);
  const deckRef = useRef<ReturnType<typeof useDeck> | null>(null);
  const moves = useConversationSwitch({
    controller,
    view,
    scroller,
    cameraY: options.cameraY,
    reducedMotion,
    endSearch: options.endSearch,
    clearConversationOverlays: options.clearConversationOverlays,
    deckSlotScroll: (id) => deckRef.current?.slotScroll(id),
    deckClosed: () => !controller.deckShown.current,
  });
  const deck = useDeck({
    controller,
    view,
    moves,
    scroller,
    progress: options.deckProgress,
    reducedMotion,
    newConversation: () => options.operations().newConversation(),
    deleteConversation: (id) => options.operations().deleteConversation(id),
    markListChange: (index) => options.operations().markListChange(index),
  });
  deckRef.current = deck;

  // A new conversation opens through the deck while it is open, through the list while it shows,
  // else with the animated switch; a deleted one's neighbour quietly in the deck, else through the list.
  const openConversation = (id: string, reason: OpenReason) => {
    const current = deckRef.current;
    if (current && current.deck.kind !== "closed") {
      if (reason === "neighbour") return moves.switchQuietly(id);
      current.admitToDeck(id);
      return current.selectInDeck(id);
    }
    if (reason === "neighbour" || view.current?.railShown) moves.selectFromRail(id);
    else moves.switchConversation(id);
  };

  const showDeckStart = () => {
    if (deckRef.current?.deck.kind === "open") deckRef.current.scrollDeckToSlot(0);
  };

  const engaged = deck.deck.kind !== "closed";
  /** What the canvas draws of the moves, for this render's layout. */
  const canvasFor = (layout: { column: boolean; dock: boolean }, railLength: number): CanvasDeck => ({
    shown: engaged || moves.switching ? "all" : new Set(deck.split?.ids ?? []),
    engaged,
    switching: moves.switching,
    draggedId: deck.draggedId,
    press: deck.press,
    cameraEnabled: !layout.column && !deck.pinned,
    createTile: layout.dock && !deck.pinned ? { index: railLength, onCreate: () => options.operations().newConversation() } : null,
  });
  /** The controller shows the moves each render's lanes, layout and arbiter answer. */
  const see = (seen: { laneView: MoveView["laneView"]; entries: MoveView["entries"]; ownership: InteractionOwnership; layout: { column: boolean; dock: boolean; world: MoveView["world"] } }) => {
    view.current = {
      laneView: seen.laneView,
      entries: seen.entries,
      blocksWorkspaceSwitch: seen.ownership.blocksWorkspaceSwitch,
      ownerAtRest: seen.ownership.owner === "rest",
      columnLayout: seen.layout.column,
      railShown: seen.layout.dock,
      world: seen.layout.world,
    };
  };
  return { moves, deck, canvasFor, openConversation, showDeckStart, see };
}
