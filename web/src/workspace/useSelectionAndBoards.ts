// What the controller composes beside its surfaces for the library tab and the selection: the
// library boards and their operations, the tab's board state, item removal, the lasso and the
// window keys that act on them. Other surfaces (the details, say) take the operations from here.
import type { LayoutEntry } from "../layout/layoutWorkspace";
import type { ConversationViewItem } from "../records/conversationItem";
import type { Deck } from "./useDeck";
import type { FocusOverlays } from "./useFocusOverlays";
import { useItemRemoval } from "./useItemRemoval";
import { useLibraryBoards } from "./useLibraryBoards";
import { useLibraryTab } from "./useLibraryTab";
import { useWorkspaceKeys } from "./useWorkspaceKeys";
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
}) {
  const { controller, deck, overlays, column, reducedMotion } = options;
  const { focus, strip } = overlays;
  const boards = useLibraryBoards(controller, reducedMotion, options.openConversation);
  const library = useLibraryTab({ controller, deck, column, reducedMotion });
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
