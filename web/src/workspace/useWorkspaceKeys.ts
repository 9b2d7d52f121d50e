// The workspace's window keys: Escape leaves the search or goes back to the chat, and the
// shortcuts toggle Settings and the details of the conversation in view.
import { useEffect, useRef } from "react";
import type { WorkspaceControllerView } from "./workspaceControllerView";
import { workspaceEscape, workspaceShortcut } from "./workspaceKeys";

export function useWorkspaceKeys(
  controller: Pick<WorkspaceControllerView, "toggleSettings" | "toggleDetails" | "setNavTab" | "navTab" | "activeWorkspaceId">,
  surface: { sheetOpen: boolean; searchOpen: boolean; closeSearch(): void },
): void {
  const { toggleSettings, toggleDetails, setNavTab, activeWorkspaceId: activeId } = controller;
  const { sheetOpen, searchOpen, closeSearch } = surface;
  const escapeState = useRef({ sheetOpen, searchOpen, tab: controller.navTab });
  escapeState.current = { sheetOpen, searchOpen, tab: controller.navTab };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const escape = workspaceEscape(event, escapeState.current);
      if (escape) {
        event.preventDefault();
        if (escape === "close-search") closeSearch();
        else setNavTab("chat");
        return;
      }
      const shortcut = workspaceShortcut(event);
      if (!shortcut) return;
      event.preventDefault();
      if (shortcut === "toggle-settings") toggleSettings();
      else toggleDetails(activeId);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [activeId, closeSearch, setNavTab, toggleDetails, toggleSettings]);
}
