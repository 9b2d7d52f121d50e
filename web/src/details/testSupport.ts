// Fixtures of the details tests: a conversation and a board digest built from small records.
import type { BoardItem } from "../records/boardItem";
import { boardItem, storedTurn, textBlock, turnItem } from "../records/testSupport";
import type { Turn } from "../records/turn";
import type { Workspace } from "../records/workspace";
import type { AuditEvent } from "../store/localStore";
import { boardDigest, conversationDigest, type BoardDigest, type ConversationDigest } from "./digests";

export const chatWorkspace: Workspace = { id: "chat-1", name: "Follow-up", kind: "conversation" };
export const boardWorkspace: Workspace = { id: "board-1", name: "Week plan", kind: "board" };

export function auditEvent(id: string, fields: Partial<AuditEvent> = {}): AuditEvent {
  return { id, workspaceId: chatWorkspace.id, actorId: "me", action: "nickname-set", targetId: "x", timestamp: "2026-03-01T10:00:00.000Z", ...fields };
}

export function reply(id: string, fields: Partial<Turn> = {}): Turn {
  return storedTurn(id, { workspaceId: chatWorkspace.id, authorRole: "assistant", authorId: "assistant", ...fields });
}

/** A conversation of one question and one measured reply, on two days. */
export function chatDigest(fields: Partial<Parameters<typeof conversationDigest>[0]> = {}): ConversationDigest {
  const question = storedTurn("t1", { workspaceId: chatWorkspace.id, sequence: 1, createdAt: "2026-03-01T09:00:00.000Z", blocks: [textBlock("b1", "How is the sleep diary going?")] });
  const answer = reply("t2", {
    sequence: 2,
    createdAt: "2026-03-02T09:00:00.000Z",
    blocks: [textBlock("b2", "Better this week.")],
    usage: { inputTokens: 1000, outputTokens: 500 },
    servedModel: { modelId: "gemini_eu", servedModel: "vertex/gemini-3.5-flash", provider: "vertex", requestId: "r", credentialSource: "server-env", receivedAt: "" },
  });
  return conversationDigest({
    workspace: chatWorkspace,
    items: [turnItem(question), turnItem(answer)],
    usageTurns: [question, answer],
    mediaPool: [],
    storageState: "development",
    auditEvents: [],
    draftModelId: null,
    ...fields,
  });
}

export function boardCards(count: number, fields: (index: number) => Partial<BoardItem> = () => ({})): BoardItem[] {
  return Array.from({ length: count }, (_, index) => boardItem(`c${index}`, { workspaceId: boardWorkspace.id, status: "noted", createdAt: "2026-03-01T09:00:00.000Z", ...fields(index) }));
}

export function boardDigestOf(items: readonly BoardItem[], workspace: Workspace = boardWorkspace): BoardDigest {
  return boardDigest({ workspace, items, storageState: "development", auditEvents: [] });
}
