// The workspace's window keys: Escape leaves the search or goes back to the chat, and the
// shortcuts toggle Settings and the details of the conversation or library board in view.
import { useEffect, useRef } from "react";
import { libraryBoardOf } from "./libraryBoards";
import type { Deck } from "./useDeck";
import type { WorkspaceControllerView } from "./workspaceControllerView";
import { workspaceEscape, workspaceShortcut } from "./workspaceKeys";

export function useWorkspaceKeys(
  controller: Pick<WorkspaceControllerView, "toggleSettings" | "toggleDetails" | "setNavTab" | "navTab" | "activeWorkspaceId" | "workspaces" | "activeBoardId">,
  surface: {
    sheetOpen: boolean;
    searchOpen: boolean;
    /** A media strip or spatial focus is open: it closes on Escape itself. */
    overlayOpen: boolean;
    closeSearch(): void;
    deck: Pick<Deck, "deck" | "split" | "closeDeck" | "closeSplit">;
  },
): void {
  const { toggleSettings, toggleDetails, setNavTab } = controller;
  // The library's details are the shown board's; the chat's, the active conversation's.
  const detailsTarget = controller.navTab === "library" ? (libraryBoardOf(controller.workspaces, controller.activeBoardId)?.id ?? null) : controller.activeWorkspaceId;
  const { sheetOpen, searchOpen, overlayOpen, closeSearch } = surface;
  const { closeDeck, closeSplit } = surface.deck;
  // An exiting deck has already had its Escape.
  const deck = { deckOpen: surface.deck.deck.kind === "open", splitOpen: surface.deck.split !== null && surface.deck.deck.kind === "closed" };
  const escapeState = useRef({ sheetOpen, searchOpen, overlayOpen, tab: controller.navTab, ...deck });
  escapeState.current = { sheetOpen, searchOpen, overlayOpen, tab: controller.navTab, ...deck };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const escape = workspaceEscape(event, escapeState.current);
      if (escape) {
        event.preventDefault();
        if (escape === "close-search") closeSearch();
        else if (escape === "close-deck") closeDeck();
        else if (escape === "close-split") closeSplit();
        else setNavTab("chat");
        return;
      }
      const shortcut = workspaceShortcut(event);
      if (!shortcut || (shortcut === "toggle-details" && detailsTarget === null)) return;
      event.preventDefault();
      if (shortcut === "toggle-settings") toggleSettings();
      else if (detailsTarget !== null) toggleDetails(detailsTarget);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [detailsTarget, closeSearch, closeDeck, closeSplit, setNavTab, toggleDetails, toggleSettings]);
}
