// The workspace's window keys: Escape leaves the search, the deck, a library board's deck or the
// tab; Delete and Backspace remove the selected cards; the shortcuts toggle Settings and the
// details of the conversation or library board in view. A key some handler already acted on is
// left alone, so one key does one thing.
import { useEffect, useRef } from "react";
import type { Deck } from "./useDeck";
import type { LibraryTab } from "./useLibraryTab";
import type { WorkspaceControllerView } from "./workspaceControllerView";
import { isTextEntry, workspaceEscape, workspaceShortcut } from "./workspaceKeys";

export function useWorkspaceKeys(
  controller: Pick<WorkspaceControllerView, "toggleSettings" | "toggleDetails" | "navTab" | "activeBoardId">,
  surface: {
    sheetOpen: boolean;
    searchOpen: boolean;
    /** A media strip or spatial focus is open: it closes on Escape itself. */
    overlayOpen: boolean;
    closeSearch(): void;
    deck: Pick<Deck, "deck" | "split" | "closeDeck" | "closeSplit">;
    library: Pick<LibraryTab, "board" | "detailsTarget" | "switchTab" | "openBoardFromDeck">;
    column: boolean;
    hasSelection: boolean;
    removeSelection(): void;
  },
): void {
  const { deck, library } = surface;
  // An exiting deck has already had its Escape.
  const deckOpen = deck.deck.kind === "open";
  const fresh = {
    ...surface,
    controller,
    tab: controller.navTab,
    deckOpen,
    splitOpen: deck.split !== null && deck.deck.kind === "closed",
    // In the column layout the library's board takes its own Escape back to the boards rail.
    boardHeld: surface.column && controller.navTab === "library" && library.board.kind !== "rail",
  };
  const latest = useRef(fresh);
  latest.current = fresh;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const now = latest.current;
      const escape = workspaceEscape(event, now);
      if (escape) {
        event.preventDefault();
        if (escape === "close-search") now.closeSearch();
        else if (escape === "close-deck" && now.tab === "library" && !now.column) now.library.openBoardFromDeck(now.controller.activeBoardId);
        else if (escape === "close-deck") now.deck.closeDeck();
        else if (escape === "close-split") now.deck.closeSplit();
        else now.library.switchTab("chat");
        return;
      }
      const shortcut = workspaceShortcut(event, {
        inTextField: isTextEntry(event.target),
        hasSelection: now.hasSelection,
        deckShown: now.deck.deck.kind !== "closed",
        onChat: now.tab === "chat",
      });
      if (!shortcut) return;
      if (shortcut === "toggle-details" && now.library.detailsTarget === null) return;
      event.preventDefault();
      if (shortcut === "toggle-settings") now.controller.toggleSettings();
      else if (shortcut === "remove-selection") now.removeSelection();
      else if (now.library.detailsTarget !== null) now.controller.toggleDetails(now.library.detailsTarget);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);
}
