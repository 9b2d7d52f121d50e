// The library tab's board state: which board is opening, open or closing over the boards deck,
// what a tab change does to it in each layout, and which board the deck, the keys and the details
// take. Pure; useLibraryTab runs the motion.
import type { ViewTabId } from "../ui/navigation";
import type { DeckState } from "./deckState";

export type LibraryBoardState = { kind: "rail" } | { kind: "opening" | "open" | "closing"; boardId: string };

export const boardRail: LibraryBoardState = { kind: "rail" };

/** From the rail, or a board still closing, a board starts opening; otherwise nothing changes. */
export function openingBoard(state: LibraryBoardState, boardId: string): LibraryBoardState {
  return state.kind === "rail" || state.kind === "closing" ? { kind: "opening", boardId } : state;
}

export function closingBoard(state: LibraryBoardState): LibraryBoardState {
  return state.kind === "rail" ? state : { kind: "closing", boardId: state.boardId };
}

/** Where the board open progress runs: 1 opening, 0 closing; at rest it stands there at once. */
export function boardProgressTarget(state: LibraryBoardState): 0 | 1 {
  return state.kind === "opening" || state.kind === "open" ? 1 : 0;
}

export function settledBoard(state: LibraryBoardState): LibraryBoardState {
  if (state.kind === "opening") return { kind: "open", boardId: state.boardId };
  if (state.kind === "closing") return boardRail;
  return state;
}

export function boardOpenId(state: LibraryBoardState): string | null {
  return state.kind === "rail" ? null : state.boardId;
}

export interface TabContext {
  navTab: ViewTabId;
  column: boolean;
  deck: DeckState["kind"];
  board: LibraryBoardState;
  activeBoardId: string;
}

export type TabSwitch =
  | { kind: "none" }
  /** Only the tab changes; the board state follows the tab's own rules. */
  | { kind: "tab"; tab: ViewTabId }
  /** The tab changes and the board stands open or on the rail at once. */
  | { kind: "tab-and-board"; tab: ViewTabId; board: LibraryBoardState }
  /** The deck opens on that tab. */
  | { kind: "deck"; tab: ViewTabId };

export function tabSwitch(tab: ViewTabId, context: TabContext): TabSwitch {
  if (context.column) return { kind: "tab", tab };
  if (context.deck !== "closed" && context.deck !== "exiting") {
    return context.navTab === "library" && context.board.kind !== "rail" ? { kind: "none" } : { kind: "tab", tab };
  }
  if (tab === "agents") return { kind: "deck", tab };
  return { kind: "tab-and-board", tab, board: tab === "library" ? { kind: "open", boardId: context.activeBoardId } : boardRail };
}

/**
 * The board state a layout change or a tab change leaves, or null when it stands: away from the
 * library the rail; in the dock layout with the deck closed the library always shows its board;
 * a change of layout puts the column on its rail.
 */
export function boardAtRest(context: Omit<TabContext, "deck"> & { deckClosed: boolean; layoutChanged: boolean }): LibraryBoardState | null {
  const { board, navTab } = context;
  if (navTab !== "library" || (context.layoutChanged && context.column)) return board.kind === "rail" ? null : boardRail;
  if (context.column) return null;
  const open: LibraryBoardState = { kind: "open", boardId: context.activeBoardId };
  if (context.layoutChanged) return open;
  return context.deckClosed && board.kind === "rail" ? open : null;
}

/** The board the deck shows as open: none on the rail; the column's own board; the dock's active one. */
export function deckOpenBoardId(state: LibraryBoardState, column: boolean, activeBoardId: string): string | null {
  if (state.kind === "rail") return null;
  return column ? state.boardId : activeBoardId;
}

/** Cmd/Ctrl+I's target: on the library the board opening or open, else the conversation in view. */
export function detailsTarget(navTab: ViewTabId, state: LibraryBoardState, conversationId: string): string | null {
  if (navTab !== "library") return conversationId;
  return state.kind === "open" || state.kind === "opening" ? state.boardId : null;
}
