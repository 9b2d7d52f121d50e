// Conversation items for the layout's tests and benches: a user or assistant message in one workspace.
import { boardItem } from "../records/testSupport";
import type { ConversationViewItem } from "../turns/turnProjection";
import { defaultConversationView } from "../ui/theme/conversationView";
import type { BoardLayoutInput } from "./boardLayout";

export const layoutTestWorkspace = "ws-layout";

export function userMessage(id: string, content: string, fields: Partial<ConversationViewItem> = {}): ConversationViewItem {
  return boardItem(id, { workspaceId: layoutTestWorkspace, authorRole: "patient", content, ...fields });
}

export function assistantMessage(id: string, content: string, fields: Partial<ConversationViewItem> = {}): ConversationViewItem {
  return boardItem(id, { workspaceId: layoutTestWorkspace, authorRole: "assistant", content, ...fields });
}

/** A conversation of `turns` exchanges, numbered in order; the last reply has the given status. */
export function conversationOf(turns: number, lastReply: "complete" | "streaming" = "complete"): ConversationViewItem[] {
  return Array.from({ length: turns }, (_, turn) => [
    userMessage(`u${turn}`, `Question ${turn}: how did the week go with sleep and the new routine?`, { sequence: 2 * turn }),
    assistantMessage(`a${turn}`, `Answer ${turn}. `.repeat(12 + (turn % 7)), {
      sequence: 2 * turn + 1,
      generation: { status: turn === turns - 1 ? lastReply : "complete", startedAt: "2026-01-01T00:00:00.000Z" },
    }),
  ]).flat();
}

/** The inputs of a board layout of `items` in a 1200 × 800 viewport with the test workspace active. */
export function boardLayoutInput(items: readonly ConversationViewItem[], fields: Partial<BoardLayoutInput> = {}): BoardLayoutInput {
  return {
    items,
    activeWorkspaceId: layoutTestWorkspace,
    width: 1200,
    height: 800,
    scrollTop: 0,
    workspaces: [{ id: layoutTestWorkspace }],
    zoomTargetId: null,
    bottomReserves: {},
    conversationLeftInset: 0,
    sendHeldShellId: null,
    remeasureTick: 0,
    view: defaultConversationView,
    ...fields,
  };
}
