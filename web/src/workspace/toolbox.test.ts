import { describe, expect, it } from "vitest";
import { keptToolboxRecord, toolboxEntries, toolboxRows, type ToolboxOperations } from "./toolbox";

const press = () => undefined;

describe("toolboxEntries", () => {
  it("lists every row in the table's order with its shortcut label when all operations exist", () => {
    const all = Object.fromEntries(toolboxRows.map((row) => [row.id, press])) as ToolboxOperations;
    expect(toolboxEntries(all).map((entry) => [entry.label, entry.shortcut ?? ""])).toEqual([
      ["Search", "Ctrl+F"],
      ["Chats", ""],
      ["Library", ""],
      ["New chat", ""],
      ["Copy chat", ""],
      ["Details", "Ctrl+I"],
      ["Settings", "Ctrl+,"],
      ["Export", ""],
      ["Agent tools", ""],
    ]);
  });

  it("leaves out rows whose operation is not offered, keeping the order of the rest", () => {
    const details = () => "details";
    const entries = toolboxEntries({ settings: press, details });
    expect(entries.map((entry) => entry.id)).toEqual(["details", "settings"]);
    expect(entries[0]?.onPress).toBe(details);
  });
});

describe("keptToolboxRecord", () => {
  const calm = { activeConversationId: "chat-a", sheetOpen: false, deckClosed: true, overlayHold: false };
  it.each([
    ["kept while nothing changes", calm, "chat-a"],
    ["dropped when another conversation becomes active", { ...calm, activeConversationId: "chat-b" }, null],
    ["dropped when a sheet opens", { ...calm, sheetOpen: true }, null],
    ["dropped when the deck leaves closed", { ...calm, deckClosed: false }, null],
    ["dropped when a focus or comparison opens", { ...calm, overlayHold: true }, null],
  ])("%s", (_name, surface, expected) => {
    expect(keptToolboxRecord("chat-a", surface)).toBe(expected);
  });
});
