// The library tab bound to the workspace: the board state and its open progress, `openBoard` and
// `closeBoard` over the boards deck, `switchTab` in both layouts with the tab progress that the
// pages follow, and the way between the conversation deck and a library board (`openDeckForTab`,
// `openBoardFromDeck`).
import { animate, useMotionValue, useMotionValueEvent, useTransform, type AnimationPlaybackControls } from "motion/react";
import { useEffect, useRef, useState } from "react";
import { deckTravel, distanceScaledDuration, motionDurations, motionEasings, motionSprings } from "../ui/motion";
import { appTabIndex, type ViewTabId } from "../ui/navigation";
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
  const tabProgress = useMotionValue(column ? Math.max(0, appTabIndex(controller.navTab)) : 0);
  const tabRun = useRef<AnimationPlaybackControls | null>(null);
  // The library page is in view while the progress lies within a tab of its index.
  const [libraryInView, setLibraryInView] = useState(() => inLibraryReach(tabProgress.get()));
  useMotionValueEvent(tabProgress, "change", (progress) => setLibraryInView(inLibraryReach(progress)));

  const [tabMotion] = useState(() => {
    const stopTab = () => {
      tabRun.current?.stop();
      tabRun.current = null;
    };
    /** The column and the open deck spring to the tab; the dock's closed deck eases over the quick duration. */
    const settleTab = (index: number) => {
      stopTab();
      const { host: now } = latest.current;
      if (now.reducedMotion) return tabProgress.set(index);
      const springs = now.column || (now.deck.deck.kind !== "closed" && now.deck.deck.kind !== "exiting");
      tabRun.current = animate(tabProgress, index, springs ? motionSprings.pageSwipe : { duration: motionDurations.quick, ease: motionEasings.out });
    };
    return { stopTab, settleTab };
  });

  // A change of layout puts the progress on its place at once; a change of tab moves it there.
  const tabShown = useRef({ navTab: controller.navTab, column });
  useEffect(() => {
    const before = tabShown.current;
    tabShown.current = { navTab: controller.navTab, column };
    const index = Math.max(0, appTabIndex(controller.navTab));
    if (before.column !== column) {
      tabMotion.stopTab();
      tabProgress.set(column ? index : 0);
    } else if (before.navTab !== controller.navTab) tabMotion.settleTab(index);
  }, [controller.navTab, column, tabMotion, tabProgress]);
  useEffect(() => tabMotion.stopTab, [tabMotion]);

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
      // Asked for the tab already shown, the progress still returns to it.
      if (plan.tab === now.controller.navTab) tabMotion.settleTab(Math.max(0, appTabIndex(plan.tab)));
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
    /** The tab index the pages are offset by (column layout). */
    tabProgress,
    libraryInView,
    ...tabMotion,
    conversationDeckClosed: deckClosed,
    detailsTarget: detailsTarget(controller.navTab, board, controller.activeWorkspaceId),
    ...operations,
  };
}

export type LibraryTab = ReturnType<typeof useLibraryTab>;

function inLibraryReach(progress: number): boolean {
  return progress > 0.001 && progress < 1.999;
}
