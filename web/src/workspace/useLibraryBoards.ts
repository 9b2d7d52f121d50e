// The library boards bound to the session: the board shown, what it and every board show, the
// edits its views ask for, and the life of boards (create, delete, undo).
import { useEffect, useMemo, useRef, useState } from "react";
import { collectWorkspaceMedia, resolveBoardEntry } from "../boards/boardEntries";
import { listBoards, reorderBoards } from "../boards/boardList";
import { useExternalStore } from "../lib/externalStore";
import type { BoardItem } from "../records/boardItem";
import type { BoardChrome } from "../records/workspace";
import { systemTimers } from "../turns/ports";
import { createBoardLifecycle } from "./boardLifecycle";
import { boardChromeOf, boardDisplayName, libraryBoardEntries, libraryBoardOf, shownBoardItems, withBoardChrome, withItemPatch, withItemsMoved, withWorkspaceName } from "./libraryBoards";
import type { WorkspaceControllerView } from "./workspaceControllerView";

const noItems: BoardItem[] = [];

type LibraryController = Pick<
  WorkspaceControllerView,
  "session" | "items" | "workspaces" | "activeBoardId" | "setActiveBoardId" | "shownConversations" | "setNavTab"
>;

/** `openConversation` makes a conversation current without an animated switch. */
export function useLibraryBoards(controller: LibraryController, reducedMotion: boolean, openConversation: (workspaceId: string) => void) {
  const { session, items, workspaces, activeBoardId, shownConversations } = controller;
  const fresh = useRef({ controller, reducedMotion, openConversation });
  fresh.current = { controller, reducedMotion, openConversation };
  const [lifecycle] = useState(() =>
    createBoardLifecycle({
      port: {
        read: () => ({ ...session.getState(), activeBoardId: fresh.current.controller.activeBoardId }),
        write: ({ activeBoardId: nextActive, ...change }) => {
          if (change.items || change.workspaces) session.update(change);
          if (nextActive !== undefined) fresh.current.controller.setActiveBoardId(nextActive);
        },
      },
      timers: systemTimers,
      now: () => Date.now(),
      reducedMotion: () => fresh.current.reducedMotion,
    }),
  );
  useEffect(() => () => lifecycle.dispose(), [lifecycle]);
  const life = useExternalStore(lifecycle);

  const board = libraryBoardOf(workspaces, activeBoardId);
  const boards = useMemo(() => listBoards(workspaces), [workspaces]);
  // Every board's lane draws its canvas, so each board's items are kept ready.
  const shownByBoard = useMemo(() => new Map(boards.map((entry) => [entry.id, shownBoardItems(items, boards, entry.id, shownConversations)])), [items, boards, shownConversations]);
  const shownItems = (board && shownByBoard.get(board.id)) || noItems;
  const deckBoards = useMemo(() => boards.map((entry) => ({ id: entry.id, name: boardDisplayName(entry), chrome: boardChromeOf(entry) })), [boards]);
  const entries = useMemo(() => libraryBoardEntries(items, workspaces, shownConversations), [items, workspaces, shownConversations]);
  const rawBoards = useMemo(() => boards.map((entry) => ({ id: entry.id, name: entry.name ?? "" })), [boards]);

  const ops = useMemo(
    () => ({
      setItemContent: (id: string, content: string) => session.setItems((list) => withItemPatch(list, id, { content })),
      setItemStatus: (id: string, status: string) => session.setItems((list) => withItemPatch(list, id, { status })),
      moveItems: (ids: string[], workspaceId: string) => session.setItems((list) => withItemsMoved(list, ids, workspaceId)),
      setBoardChrome: (boardId: string, chrome: BoardChrome) => session.update((state) => ({ workspaces: withBoardChrome(state.workspaces, boardId, chrome) })),
      reorderBoards: (boardId: string, index: number) => session.update((state) => ({ workspaces: reorderBoards(state.workspaces, boardId, index) })),
      /** Boards and conversations are renamed by one rule: trimmed, and a blank name is ignored. */
      renameWorkspace: (workspaceId: string, name: string) => session.update((state) => ({ workspaces: withWorkspaceName(state.workspaces, workspaceId, name) })),
      /** A conversation's picture opens its conversation; documents and cards do nothing here. */
      openBoardEntry: (entryId: string) => {
        const { items: all } = session.getState();
        const entry = resolveBoardEntry(entryId, collectWorkspaceMedia(fresh.current.controller.shownConversations, all));
        if (entry.kind !== "media") return;
        fresh.current.controller.setNavTab("chat");
        fresh.current.openConversation(entry.workspaceId);
      },
      createBoard: () => lifecycle.createBoard(),
      deleteBoard: (boardId: string) => lifecycle.deleteBoard(boardId),
      undoDelete: () => lifecycle.undo(),
    }),
    [session, lifecycle],
  );

  return {
    renameBoard: ops.renameWorkspace,
    board: board ? { id: board.id, name: boardDisplayName(board), chrome: boardChromeOf(board) } : null,
    shownItems,
    shownByBoard,
    deckBoards,
    entries,
    boards: rawBoards,
    life,
    ...ops,
  };
}

export type LibraryBoards = ReturnType<typeof useLibraryBoards>;
