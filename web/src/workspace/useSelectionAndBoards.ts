// What the controller composes beside its surfaces for the library tab and the selection: the
// library boards and their operations, the tab's board state and the swipe between the tabs, item
// removal, the lasso and the window keys that act on them. Other surfaces (the details, say) take the operations from here.
import type { RefObject } from "react";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import type { ConversationViewItem } from "../records/conversationItem";
import type { Deck } from "./useDeck";
import type { FocusOverlays } from "./useFocusOverlays";
import { useItemRemoval } from "./useItemRemoval";
import { useLibraryBoards } from "./useLibraryBoards";
import { useLibraryTab } from "./useLibraryTab";
import { useWorkspaceKeys } from "./useWorkspaceKeys";
import { useTabSwipe } from "./useTabSwipe";
import { useWorkspaceLasso } from "./useWorkspaceLasso";
import type { WorkspaceControllerView } from "./workspaceControllerView";

export function useSelectionAndBoards(options: {
  controller: WorkspaceControllerView;
  deck: Deck;
  overlays: FocusOverlays;
  entries: readonly LayoutEntry[];
  column: boolean;
  reducedMotion: boolean;
  sheetOpen: boolean;
  searchOpen: boolean;
  closeSearch(): void;
  /** Makes a conversation current without an animated switch. */
  openConversation(workspaceId: string): void;
  scroller: RefObject<HTMLDivElement | null>;
  /** The interaction arbiter's owner of the conversation scene. */
  owner: string;
}) {
  const { controller, deck, overlays, column, reducedMotion } = options;
  const { focus, strip } = overlays;
  const boards = useLibraryBoards(controller, reducedMotion, options.openConversation);
  const library = useLibraryTab({ controller, deck, column, reducedMotion });
  useTabSwipe({
    navTab: controller.navTab,
    tabs: controller.tabs,
    column,
    deck: deck.deck.kind,
    owner: options.owner,
    board: library.board.kind,
    reducedMotion,
    tabProgress: library.tabProgress,
    stopTab: library.stopTab,
    settleTab: library.settleTab,
    switchTab: library.switchTab,
    surfaces: () => [options.scroller.current, document.querySelector("[data-library-plane]")],
  });
  const removal = useItemRemoval({
    controller,
    selection: overlays.selection,
    select: overlays.actions.select,
    shown: () => overlays.seen.current.shown as readonly ConversationViewItem[],
    focus,
  });
  const lasso = useWorkspaceLasso({
    entries: options.entries,
    activeId: controller.activeWorkspaceId,
    enabled: focus.state.phase === "closed" && strip.activity === "none" && deck.deck.kind === "closed" && controller.navTab === "chat",
    select: overlays.actions.select,
  });
  useWorkspaceKeys(controller, {
    sheetOpen: options.sheetOpen,
    searchOpen: options.searchOpen,
    overlayOpen: strip.activity !== "none" || focus.state.phase !== "closed",
    closeSearch: options.closeSearch,
    deck,
    library,
    column,
    hasSelection: overlays.selection.size > 0,
    removeSelection: () => removal.removeItems(),
  });
  return { boards, library, removal, lasso };
}
