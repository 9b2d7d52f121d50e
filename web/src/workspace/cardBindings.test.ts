import { describe, expect, it, vi } from "vitest";
import type { ConversationViewItem, ProjectionKind } from "../records/conversationItem";
import { boundTurnCallbacks, type TurnCardActions } from "./cardBindings";

function actions(): TurnCardActions {
  return { editAndResend: vi.fn(), regenerateReply: vi.fn(async () => undefined), moveToRecovery: vi.fn(), restoreFromRecovery: vi.fn(), onInquiryDecide: vi.fn() };
}

const card = (kind: ProjectionKind): ConversationViewItem => ({
  id: `card-${kind}`,
  type: "text",
  workspaceId: "ws-prattlewick",
  conversationProjection: { kind, parentTurnId: "t1", blockIds: [] },
  blocks: kind === "tombstone" ? [{ id: "tombstone-d1", type: "tombstone", deletionId: "d1", nativeItemId: "card", originalBlocks: [], originalLabel: "Message", deletedAt: "", deletedBy: "", recoverable: true }] : [],
});

describe("a conversation card's bound callbacks", () => {
  it.each<[ProjectionKind, string[]]>([
    ["spoken", ["onDelete", "onEditTurn", "onInquiryDecide", "onRegenerateTurn"]],
    ["empty", ["onDelete", "onEditTurn", "onInquiryDecide", "onRegenerateTurn"]],
    ["media", ["onDelete", "onInquiryDecide"]],
    ["tool", ["onInquiryDecide"]],
    ["tombstone", ["onInquiryDecide", "onRestoreConversationObject"]],
  ])("a %s card offers %j", (kind, offered) => {
    expect(Object.keys(boundTurnCallbacks(card(kind), actions())).sort()).toEqual(offered);
  });

  it("restores by the tombstone's deletion id and moves the card itself to recovery", () => {
    const bound = actions();
    boundTurnCallbacks(card("tombstone"), bound).onRestoreConversationObject?.();
    expect(bound.restoreFromRecovery).toHaveBeenCalledWith("d1");
    const media = card("media");
    boundTurnCallbacks(media, bound).onDelete?.(media.id);
    expect(bound.moveToRecovery).toHaveBeenCalledWith(media);
  });

  it("offers no move to recovery on a reply still being written", () => {
    const streaming = { ...card("spoken"), generation: { status: "streaming" as const, startedAt: "" } };
    expect(boundTurnCallbacks(streaming, actions()).onDelete).toBeUndefined();
  });

  it("binds nothing to a card outside a conversation", () => {
    expect(boundTurnCallbacks({ id: "note", type: "text", workspaceId: "ws-default" }, actions())).toEqual({});
  });
});
