import { describe, expect, it } from "vitest";
import { claimsEscape, workspaceEscape, workspaceShortcut, type RemovalContext, type ShortcutKey, type WorkspaceEscape } from "./workspaceKeys";

const key = (fields: Partial<ShortcutKey>): ShortcutKey => ({
  key: "",
  metaKey: false,
  ctrlKey: false,
  altKey: false,
  shiftKey: false,
  defaultPrevented: false,
  ...fields,
});

describe("workspaceShortcut", () => {
  it.each<[string, Partial<ShortcutKey>, string | null]>([
    ["Cmd+, toggles Settings", { key: ",", metaKey: true }, "toggle-settings"],
    ["Ctrl+, toggles Settings", { key: ",", ctrlKey: true }, "toggle-settings"],
    ["Cmd+I toggles the details", { key: "i", metaKey: true }, "toggle-details"],
    ["Ctrl+I with caps lock toggles the details", { key: "I", ctrlKey: true }, "toggle-details"],
    ["Cmd+Shift+I is left to the browser", { key: "I", metaKey: true, shiftKey: true }, null],
    ["Ctrl+Alt+I is left alone", { key: "i", ctrlKey: true, altKey: true }, null],
    ["Cmd+F does nothing", { key: "f", metaKey: true }, null],
    ["a comma typed without a modifier is text", { key: "," }, null],
    ["a key an inner handler claimed is left alone", { key: ",", metaKey: true, defaultPrevented: true }, null],
  ])("%s", (_name, fields, expected) => {
    expect(workspaceShortcut(key(fields))).toBe(expected);
  });
});

describe("Delete and Backspace", () => {
  const free: RemovalContext = { inTextField: false, hasSelection: true, deckShown: false, onChat: true };
  it.each<[string, Partial<ShortcutKey>, Partial<RemovalContext>, string | null]>([
    ["Backspace outside the fields removes the selection", { key: "Backspace" }, {}, "remove-selection"],
    ["Delete does the same", { key: "Delete" }, {}, "remove-selection"],
    ["Backspace in the composer edits its text", { key: "Backspace" }, { inTextField: true }, null],
    ["with nothing selected nothing is removed", { key: "Delete" }, { hasSelection: false }, null],
    ["with a deck shown the deck alone deletes", { key: "Delete" }, { deckShown: true }, null],
    ["a key the deck already acted on is left alone", { key: "Backspace", defaultPrevented: true }, {}, null],
    ["away from the chat the conversation's selection stays", { key: "Delete" }, { onChat: false }, null],
    ["Cmd+Backspace is the text's own", { key: "Backspace", metaKey: true }, {}, null],
    ["Ctrl+, inside a field still toggles Settings", { key: ",", ctrlKey: true }, { inTextField: true }, "toggle-settings"],
  ])("%s", (_name, fields, context, expected) => {
    expect(workspaceShortcut(key(fields), { ...free, ...context })).toBe(expected);
  });
});

describe("claimsEscape", () => {
  it.each([
    ["Escape", false, true],
    ["Escape", true, false],
    ["Enter", false, false],
  ])("%s (claimed before: %s)", (name, defaultPrevented, expected) => {
    expect(claimsEscape({ key: name, defaultPrevented })).toBe(expected);
  });
});

describe("workspaceEscape", () => {
  const rest = { sheetOpen: false, searchOpen: false, tab: "chat", deckOpen: false, splitOpen: false, overlayOpen: false, boardHeld: false };
  it.each<[string, { key?: string; defaultPrevented?: boolean }, Partial<typeof rest>, WorkspaceEscape | null]>([
    ["does nothing in the chat at rest", {}, {}, null],
    ["closes an open search wherever the focus is", {}, { searchOpen: true }, "close-search"],
    ["leaves the library for the chat", {}, { tab: "library" }, "return-to-chat"],
    ["closes the search before it leaves the library", {}, { tab: "library", searchOpen: true }, "close-search"],
    ["leaves an open sheet to close itself", {}, { tab: "library", searchOpen: true, sheetOpen: true }, null],
    ["leaves a key the media browser claimed alone", { defaultPrevented: true }, { tab: "library" }, null],
    ["ignores other keys", { key: "Enter" }, { tab: "library" }, null],
    ["closes the deck before the split view", {}, { deckOpen: true, splitOpen: true }, "close-deck"],
    ["closes the split view once the deck is closed", {}, { splitOpen: true }, "close-split"],
    ["leaves the library before the split view", {}, { tab: "library", splitOpen: true }, "return-to-chat"],
    ["leaves the deck to a sheet over it", {}, { deckOpen: true, sheetOpen: true }, null],
    ["leaves a split view's Escape to the media strip or focus open in it", {}, { splitOpen: true, overlayOpen: true }, null],
    ["leaves a column's open library board to close on its own Escape", {}, { tab: "library", boardHeld: true }, null],
  ])("%s", (_name, event, state, expected) => {
    expect(workspaceEscape({ key: "Escape", defaultPrevented: false, ...event }, { ...rest, ...state })).toBe(expected);
  });
});
