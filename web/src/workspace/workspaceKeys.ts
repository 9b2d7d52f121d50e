// The workspace's window shortcuts. Each runs only when no handler closer to the focus claimed
// the key first; the modifier shortcuts also work inside text fields, where the composer has the
// focus most of the time, while Delete and Backspace remove the selection only outside them.
// Cmd/Ctrl+F is shown in the toolbox as a label but deliberately has no handler.

export type WorkspaceShortcut = "toggle-settings" | "toggle-details" | "remove-selection";

export interface ShortcutKey {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  defaultPrevented: boolean;
}

/** What decides whether Delete or Backspace removes the selected cards. */
export interface RemovalContext {
  inTextField: boolean;
  hasSelection: boolean;
  /** A deck is shown: it takes these keys for its own lanes. */
  deckShown: boolean;
  onChat: boolean;
}

const noRemoval: RemovalContext = { inTextField: true, hasSelection: false, deckShown: false, onChat: false };

export function workspaceShortcut(event: ShortcutKey, removal: RemovalContext = noRemoval): WorkspaceShortcut | null {
  if (event.defaultPrevented) return null;
  if (event.key === "Delete" || event.key === "Backspace") {
    const plain = !(event.metaKey || event.ctrlKey || event.altKey);
    return plain && removal.hasSelection && removal.onChat && !removal.inTextField && !removal.deckShown ? "remove-selection" : null;
  }
  if (!(event.metaKey || event.ctrlKey)) return null;
  if (event.key === ",") return "toggle-settings";
  if (event.key.toLowerCase() === "i" && !event.altKey && !event.shiftKey) return "toggle-details";
  return null;
}

/** Escape closes an open surface unless a field inside it claimed the key first. */
export function claimsEscape(event: Pick<ShortcutKey, "key" | "defaultPrevented">): boolean {
  return event.key === "Escape" && !event.defaultPrevented;
}

/** Inputs, text areas and editable content keep Delete and Backspace for the text. */
export function isTextEntry(target: EventTarget | null): boolean {
  if (typeof HTMLElement === "undefined" || !(target instanceof HTMLElement)) return false;
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target.isContentEditable;
}

export type WorkspaceEscape = "close-search" | "close-deck" | "return-to-chat" | "close-split";

/**
 * What an Escape that nothing closer claimed does: an open sheet keeps it for itself, an open
 * search closes, then the open deck, a page other than the chat gives way to the chat, and last
 * a split view goes back to one conversation. An open media strip or spatial focus takes its own
 * Escape, whichever listener hears it first. In the column layout an open library board closes
 * on its own Escape first; the library gives way to the chat only from its boards rail.
 */
export function workspaceEscape(
  event: Pick<ShortcutKey, "key" | "defaultPrevented">,
  state: { sheetOpen: boolean; searchOpen: boolean; tab: string; deckOpen?: boolean; splitOpen?: boolean; overlayOpen?: boolean; boardHeld?: boolean },
): WorkspaceEscape | null {
  if (!claimsEscape(event) || state.sheetOpen || state.overlayOpen) return null;
  if (state.searchOpen) return "close-search";
  if (state.deckOpen) return "close-deck";
  if (state.tab !== "chat") return state.boardHeld ? null : "return-to-chat";
  return state.splitOpen ? "close-split" : null;
}
