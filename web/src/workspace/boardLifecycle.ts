// Creating and deleting library boards, with the leave animation before a deleted board goes and
// the 8,000 ms in which its deletion can be undone. Timers and the workspace are injected, so the
// whole life of a board is tested on a fake clock.
import type { Timers } from "../turns/ports";
import type { BoardItem } from "../records/boardItem";
import { defaultBoardId, isBoardWorkspace, type Workspace } from "../records/workspace";
import { createExternalStore, type ExternalStore } from "../lib/externalStore";
import { boardDisplayName, withItemsMoved, withNewBoard } from "./libraryBoards";

/** Leave (0.3 s) and hold (0.26 s) of a deleted board's card, then it goes. */
export const boardLeaveMs = 560;
/** Spring delay (0.14 s) and settle (0.24 s) of an arriving board's card. */
export const boardArriveMs = 380;
export const boardUndoMs = 8000;

export interface BoardUndo {
  boardId: string;
  label: string;
  expiresAt: number;
}

export interface BoardLifecycleState {
  dyingBoardId: string | null;
  arrivingBoardId: string | null;
  undo: BoardUndo | null;
}

export interface BoardLibraryPort {
  read(): { workspaces: readonly Workspace[]; items: readonly BoardItem[]; activeBoardId: string };
  write(change: { workspaces?: Workspace[]; items?: BoardItem[]; activeBoardId?: string }): void;
}

export interface BoardLifecycle extends ExternalStore<BoardLifecycleState> {
  createBoard(): string;
  /** False when refused: the default board, or while another board is still leaving. */
  deleteBoard(boardId: string): boolean;
  undo(): void;
  dispose(): void;
}

export function createBoardLifecycle(options: { port: BoardLibraryPort; timers: Timers; now: () => number; reducedMotion: () => boolean }): BoardLifecycle {
  const { port, timers, now } = options;
  let state: BoardLifecycleState = { dyingBoardId: null, arrivingBoardId: null, undo: null };
  const pending = new Set<unknown>();
  let restore: (() => void) | null = null;
  const store = createExternalStore(() => state);
  const set = (change: Partial<BoardLifecycleState>) => {
    state = { ...state, ...change };
    store.changed();
  };
  const later = (ms: number, run: () => void) => {
    const handle = timers.setTimeout(() => {
      pending.delete(handle);
      run();
    }, ms);
    pending.add(handle);
  };
  const motionMs = (ms: number) => (options.reducedMotion() ? 0 : ms);

  const arrive = (boardId: string) => {
    set({ arrivingBoardId: boardId });
    const clear = () => {
      if (state.arrivingBoardId === boardId) set({ arrivingBoardId: null });
    };
    if (options.reducedMotion()) clear();
    else later(boardArriveMs, clear);
  };

  return {
    ...store,
    createBoard() {
      const { workspaces, board } = withNewBoard(port.read().workspaces, now());
      port.write({ workspaces, activeBoardId: board.id });
      arrive(board.id);
      return board.id;
    },
    deleteBoard(boardId) {
      if (boardId === defaultBoardId || state.dyingBoardId !== null) return false;
      const { workspaces, items } = port.read();
      const index = workspaces.findIndex((workspace) => workspace.id === boardId);
      const board = workspaces[index];
      if (!isBoardWorkspace(board)) return false;
      const itemIds = items.filter((item) => item.workspaceId === boardId).map((item) => item.id);
      const label = boardDisplayName(board);
      set({ dyingBoardId: boardId });
      later(motionMs(boardLeaveMs), () => {
        const current = port.read();
        port.write({
          items: withItemsMoved(current.items, itemIds, defaultBoardId),
          workspaces: current.workspaces.filter((workspace) => workspace.id !== boardId),
          ...(current.activeBoardId === boardId ? { activeBoardId: defaultBoardId } : {}),
        });
        restore = () => {
          const back = port.read();
          const present = back.workspaces.some((workspace) => workspace.id === boardId);
          const restored = [...back.workspaces];
          if (!present) restored.splice(Math.min(index, restored.length), 0, board);
          port.write({ workspaces: restored, items: withItemsMoved(back.items, itemIds, boardId), activeBoardId: boardId });
          arrive(boardId);
        };
        set({ dyingBoardId: null, undo: { boardId, label, expiresAt: now() + boardUndoMs } });
        later(boardUndoMs, () => {
          if (state.undo?.boardId !== boardId) return;
          restore = null;
          set({ undo: null });
        });
      });
      return true;
    },
    undo() {
      const run = restore;
      if (!run || !state.undo) return;
      restore = null;
      set({ undo: null });
      run();
    },
    dispose() {
      for (const handle of pending) timers.clearTimeout(handle);
      pending.clear();
    },
  };
}
