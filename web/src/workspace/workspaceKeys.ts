// The workspace's window shortcuts. Each runs only when no handler closer to the focus claimed
// the key first; they also work inside text fields, where the composer has the focus most of
// the time. Cmd/Ctrl+F is shown in the toolbox as a label but deliberately has no handler.

export type WorkspaceShortcut = "toggle-settings" | "toggle-details";

export interface ShortcutKey {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  defaultPrevented: boolean;
}

export function workspaceShortcut(event: ShortcutKey): WorkspaceShortcut | null {
  if (event.defaultPrevented || !(event.metaKey || event.ctrlKey)) return null;
  if (event.key === ",") return "toggle-settings";
  if (event.key.toLowerCase() === "i" && !event.altKey && !event.shiftKey) return "toggle-details";
  return null;
}

/** Escape closes an open surface unless a field inside it claimed the key first. */
export function claimsEscape(event: Pick<ShortcutKey, "key" | "defaultPrevented">): boolean {
  return event.key === "Escape" && !event.defaultPrevented;
}

export type WorkspaceEscape = "close-search" | "close-deck" | "return-to-chat" | "close-split";

/**
 * What an Escape that nothing closer claimed does: an open sheet keeps it for itself, an open
 * search closes, then the open deck, a page other than the chat gives way to the chat, and last
 * a split view goes back to one conversation. An open media strip or spatial focus takes its own
 * Escape, whichever listener hears it first. The library has no boards yet, so there is nothing
 * on its page to step back through first.
 */
export function workspaceEscape(
  event: Pick<ShortcutKey, "key" | "defaultPrevented">,
  state: { sheetOpen: boolean; searchOpen: boolean; tab: string; deckOpen?: boolean; splitOpen?: boolean; overlayOpen?: boolean },
): WorkspaceEscape | null {
  if (!claimsEscape(event) || state.sheetOpen || state.overlayOpen) return null;
  if (state.searchOpen) return "close-search";
  if (state.deckOpen) return "close-deck";
  if (state.tab !== "chat") return "return-to-chat";
  return state.splitOpen ? "close-split" : null;
}
