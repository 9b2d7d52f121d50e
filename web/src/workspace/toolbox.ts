// The actions of the conversation header's tools orbit, in their fixed order. A row whose
// operation the workspace does not offer is left out, so the orbit never shows a dead button.
import { Bot, ChartColumn, Copy, Download, Library, MessageSquare, Plus, Search, Settings, type LucideIcon } from "lucide-react";
import { shortcutHint } from "../editions/hostAdapter";

export type ToolboxActionId = "search" | "browse" | "library" | "new-chat" | "copy-chat" | "details" | "settings" | "export" | "agent-tools";

export interface ToolboxRow {
  id: ToolboxActionId;
  label: string;
  /** A label only: the workspace's key handler decides what each combination does. */
  shortcut?: string;
  Icon: LucideIcon;
  size: number;
  strokeWidth: number;
}

export const toolboxRows: readonly ToolboxRow[] = [
  { id: "search", label: "Search", shortcut: shortcutHint("F"), Icon: Search, size: 17, strokeWidth: 1.7 },
  { id: "browse", label: "Chats", Icon: MessageSquare, size: 17, strokeWidth: 1.7 },
  { id: "library", label: "Library", Icon: Library, size: 17, strokeWidth: 1.7 },
  { id: "new-chat", label: "New chat", Icon: Plus, size: 18, strokeWidth: 1.8 },
  { id: "copy-chat", label: "Copy chat", Icon: Copy, size: 18, strokeWidth: 1.7 },
  { id: "details", label: "Details", shortcut: shortcutHint("I"), Icon: ChartColumn, size: 17, strokeWidth: 1.7 },
  { id: "settings", label: "Settings", shortcut: shortcutHint(","), Icon: Settings, size: 17, strokeWidth: 1.7 },
  { id: "export", label: "Export", Icon: Download, size: 17, strokeWidth: 1.7 },
  { id: "agent-tools", label: "Agent tools", Icon: Bot, size: 17, strokeWidth: 1.7 },
];

export type ToolboxOperations = Partial<Record<ToolboxActionId, () => void>>;

export type ToolboxEntry = ToolboxRow & { onPress: () => void };

export function toolboxEntries(operations: ToolboxOperations): ToolboxEntry[] {
  return toolboxRows.flatMap((row) => {
    const onPress = operations[row.id];
    return onPress ? [{ ...row, onPress }] : [];
  });
}

/**
 * The orbit stays open only for the conversation it was opened on, and closes for good when a
 * sheet, the deck, a spatial focus or a comparison takes the surface.
 */
export function keptToolboxRecord(
  record: string | null,
  surface: { activeConversationId: string; sheetOpen: boolean; deckClosed: boolean; overlayHold: boolean },
): string | null {
  if (record === null) return null;
  if (record !== surface.activeConversationId || surface.sheetOpen || !surface.deckClosed || surface.overlayHold) return null;
  return record;
}
