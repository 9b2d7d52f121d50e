// The library tab bound to the workspace: the board state and its open progress, `openBoard` and
// `closeBoard` over the boards deck, `switchTab` in both layouts, and the way between the
// conversation deck and a library board (`openDeckForTab`, `openBoardFromDeck`).
import { animate, useMotionValue, useTransform, type AnimationPlaybackControls } from "motion/react";
import { useEffect, useRef, useState } from "react";
import { deckTravel, distanceScaledDuration } from "../ui/motion";
import type { ViewTabId } from "../ui/navigation";
import { boardAtRest, boardProgressTarget, boardRail, closingBoard, detailsTarget, openingBoard, settledBoard, tabSwitch, type LibraryBoardState } from "./libraryTab";
import type { Deck } from "./useDeck";
import type { WorkspaceControllerView } from "./workspaceControllerView";

export interface LibraryTabHost {
  controller: Pick<WorkspaceControllerView, "navTab" | "setNavTab" | "activeBoardId" | "setActiveBoardId" | "activeWorkspaceId" | "listTucked">;
  deck: Pick<Deck, "deck" | "openDeck" | "closeDeck">;
  column: boolean;
  reducedMotion: boolean;
}

export function useLibraryTab(host: LibraryTabHost) {
  const { controller, column, reducedMotion } = host;
  const [board, setBoard] = useState<LibraryBoardState>(boardRail);
  const latest = useRef({ host, board });
  latest.current = { host, board };
  const boardProgress = useMotionValue(0);
  const deckProgress = useTransform(boardProgress, (open) => 1 - open);

  // Opening and closing run two frames after the state changes, linearly over the deck's travel.
  useEffect(() => {
    const target = boardProgressTarget(board);
    if (board.kind === "rail" || board.kind === "open") {
      boardProgress.set(target);
      return;
    }
    let run: AnimationPlaybackControls | null = null;
    const settle = () => setBoard((current) => (current === board ? settledBoard(current) : current));
    let frame = requestAnimationFrame(() => {
      frame = requestAnimationFrame(() => {
        const seconds = board.kind === "opening" ? deckTravel.columnEnter : deckTravel.columnExit;
        const duration = reducedMotion ? 0 : distanceScaledDuration(seconds, target - boardProgress.get());
        if (duration <= 0) {
          boardProgress.set(target);
          settle();
          return;
        }
        run = animate(boardProgress, target, { duration, ease: "linear", onComplete: settle });
      });
    });
    return () => {
      cancelAnimationFrame(frame);
      run?.stop();
    };
  }, [board, boardProgress, reducedMotion]);

  // Leaving the library, changing the layout, or the dock's closed deck put the board at rest.
  const deckClosed = host.deck.deck.kind === "closed";
  const shownLayout = useRef(column);
  useEffect(() => {
    const layoutChanged = shownLayout.current !== column;
    shownLayout.current = column;
    const { board: current, host: now } = latest.current;
    const next = boardAtRest({ navTab: now.controller.navTab, column, board: current, activeBoardId: now.controller.activeBoardId, deckClosed, layoutChanged });
    if (next) setBoard(next);
  }, [controller.navTab, column, deckClosed, board.kind]);

  const [operations] = useState(() => {
    const openBoard = (boardId: string) => setBoard((current) => openingBoard(current, boardId));
    const closeBoard = () => setBoard(closingBoard);
    const openDeckForTab = (tab: ViewTabId) => {
      const { host: now, board: current } = latest.current;
      if (now.column || now.deck.deck.kind !== "closed" || (tab === "library" && current.kind === "rail")) return;
      closeBoard();
      now.deck.openDeck("button");
      now.controller.setNavTab(tab);
    };
    const openBoardFromDeck = (boardId: string) => {
      const { host: now, board: current } = latest.current;
      if (now.column || now.deck.deck.kind !== "open" || current.kind !== "rail") return;
      now.controller.setActiveBoardId(boardId);
      now.deck.closeDeck();
      openBoard(boardId);
    };
    const switchTab = (tab: ViewTabId) => {
      const { host: now, board: current } = latest.current;
      const plan = tabSwitch(tab, { navTab: now.controller.navTab, column: now.column, deck: now.deck.deck.kind, board: current, activeBoardId: now.controller.activeBoardId });
      if (plan.kind === "none") return;
      if (plan.kind === "deck") return openDeckForTab(plan.tab);
      now.controller.setNavTab(plan.tab);
      if (plan.kind === "tab-and-board") setBoard(plan.board);
    };
    /** The browse tile on the library: into the deck from the board, back to the board from it. */
    const toggleLibraryDeck = () => {
      const { host: now } = latest.current;
      if (now.deck.deck.kind === "closed") openDeckForTab("library");
      else openBoardFromDeck(now.controller.activeBoardId);
    };
    return { openBoard, closeBoard, switchTab, openDeckForTab, openBoardFromDeck, toggleLibraryDeck };
  });

  return {
    board,
    boardProgress,
    /** What the boards deck and rail take as their progress: 1 on the rail, 0 with a board open. */
    deckProgress,
    conversationDeckClosed: deckClosed,
    detailsTarget: detailsTarget(controller.navTab, board, controller.activeWorkspaceId),
    ...operations,
  };
}

export type LibraryTab = ReturnType<typeof useLibraryTab>;
