// The library boards as the workspace holds them: each board's shown name and items, its rail
// entry, and the edits the board views ask for (a card's text, status or board; a board's view
// settings or name; a new board). Pure; the library surface binds them to the session.
import { addLibraryPseudoItems, collectWorkspaceMedia, itemsOnBoard } from "../boards/boardEntries";
import { createBoard, listBoards } from "../boards/boardList";
import { workspacePreviewTiles, type PreviewTile } from "../layout/workspacePreviewTiles";
import { productDisplayName } from "../lib/productName";
import type { BoardItem } from "../records/boardItem";
import { defaultBoardChrome, defaultBoardId, defaultBoardName, type BoardChrome, type Workspace } from "../records/workspace";
import { libraryResources } from "../store/workspaceMedia";

export interface LibraryBoardEntry {
  id: string;
  name: string;
  count: number;
  tiles: PreviewTile[];
}

export function boardDisplayName(board: Pick<Workspace, "id" | "name">): string {
  if (board.id === defaultBoardId && board.name === productDisplayName) return defaultBoardName;
  return board.name ? board.name : defaultBoardName;
}

/** The items a board shows; the default board adds the library's documents and the conversations' media. */
export function shownBoardItems(items: readonly BoardItem[], boards: readonly Workspace[], boardId: string, conversations: readonly Workspace[]): BoardItem[] {
  const boardIds = new Set(boards.map((board) => board.id));
  const own = itemsOnBoard(items, boardId, boardIds, defaultBoardId);
  if (boardId !== defaultBoardId) return own;
  return addLibraryPseudoItems(own, libraryResources, collectWorkspaceMedia(conversations, items), defaultBoardId);
}

/** The board the library shows: the active one, or the default board when the id names no board. */
export function libraryBoardOf(workspaces: readonly Workspace[], activeBoardId: string): Workspace | null {
  const boards = listBoards(workspaces);
  return boards.find((board) => board.id === activeBoardId) ?? boards.find((board) => board.id === defaultBoardId) ?? boards[0] ?? null;
}

export function boardChromeOf(board: Pick<Workspace, "library">): BoardChrome {
  return board.library ?? defaultBoardChrome;
}

export function libraryBoardEntries(items: readonly BoardItem[], workspaces: readonly Workspace[], conversations: readonly Workspace[]): LibraryBoardEntry[] {
  const boards = listBoards(workspaces);
  return boards.map((board) => {
    const shown = shownBoardItems(items, boards, board.id, conversations);
    return { id: board.id, name: boardDisplayName(board), count: shown.length, tiles: workspacePreviewTiles(shown) };
  });
}

/** Only stored items change: a pseudo entry's id names none, so nothing of it is ever written. */
export function withItemPatch(items: readonly BoardItem[], id: string, patch: Partial<BoardItem>): BoardItem[] {
  return items.map((item) => (item.id === id ? { ...item, ...patch } : item));
}

export function withItemsMoved(items: readonly BoardItem[], ids: readonly string[], workspaceId: string): BoardItem[] {
  if (ids.length === 0) return [...items];
  const moving = new Set(ids);
  return items.map((item) => (moving.has(item.id) ? { ...item, workspaceId } : item));
}

export function withBoardChrome(workspaces: readonly Workspace[], boardId: string, chrome: BoardChrome): Workspace[] {
  return workspaces.map((workspace) => (workspace.id === boardId ? { ...workspace, library: chrome } : workspace));
}

/** An empty name is ignored; any other is trimmed. */
export function withWorkspaceName(workspaces: readonly Workspace[], id: string, name: string): Workspace[] {
  const trimmed = name.trim();
  if (trimmed === "") return [...workspaces];
  return workspaces.map((workspace) => (workspace.id === id ? { ...workspace, name: trimmed } : workspace));
}

/** A new board "Board " + the number of boards so far, appended to the workspaces. */
export function withNewBoard(workspaces: readonly Workspace[], now: number): { workspaces: Workspace[]; board: Workspace } {
  const board = createBoard(`Board ${listBoards(workspaces).length}`, now);
  return { workspaces: [...workspaces, board], board };
}
