// Editing a sent message and regenerating a reply: the later turns move into supersede
// tombstones and the message is answered again. Neither runs while any reply is running.
import type { BoardItem } from "../records/boardItem";
import type { ContentBlock } from "../records/contentBlock";
import { turnIdOf } from "../records/conversationItem";
import { normalizeModelId } from "../records/modelCatalog";
import type { Turn } from "../records/turn";
import { sortByConversationOrder } from "./conversationText/conversationOrder";
import type { Recovery } from "./recovery";
import { localUserId } from "./replyRecords";
import type { ReplyRun } from "./replyRun";
import { anyReplyRunning, conversationItems, items, nowIso, updateItem, type TurnContext } from "./turnContext";

export interface TurnEdits {
  /** The card's edit of a spoken or empty user card. */
  editAndResend(turnId: string, text: string): void;
  /** The card's regenerate on a spoken or empty reply card; settles once the new reply has started. */
  regenerateReply(turnId: string): Promise<void>;
}

/** The edited blocks: the first text block takes the new text, else one goes first. */
export function editedBlocks(turnId: string, blocks: readonly ContentBlock[], text: string): ContentBlock[] {
  const first = blocks.findIndex((block) => block.type === "text");
  if (first < 0) return [{ id: `${turnId}-text-0`, type: "text", text }, ...blocks];
  return blocks.map((block, index) => (index === first ? { ...block, text } : block));
}

function isUserText(item: BoardItem): boolean {
  if (item.type !== "text") return false;
  if (item.authorRole !== undefined) return item.authorRole !== "assistant";
  return item.assignedTo === "O";
}

/**
 * The blocks a rebuilt user turn sends: its own, or only when it has none, its text. A message
 * moved to recovery keeps its tombstone, whose text is never sent again.
 */
export function rebuiltUserBlocks(item: BoardItem, turnId: string): ContentBlock[] {
  const blocks = item.blocks ?? [];
  if (blocks.length > 0) return blocks;
  const text = (typeof item.content === "string" && item.content.trim() !== "" ? item.content : item.description ?? "").trim();
  return [{ id: `${turnId}-text-0`, type: "text", text }];
}

/** A user turn rebuilt from its item, in the item's own conversation, asking the given model. */
export function userTurnOf(item: BoardItem, fields: Pick<Turn, "lifecycle" | "requestedModelId" | "blocks"> & { at: string }): Turn {
  const { at, ...rest } = fields;
  return {
    id: turnIdOf(item),
    workspaceId: item.workspaceId,
    authorId: item.actorId ?? localUserId,
    authorRole: item.authorRole ?? "patient",
    parentTurnId: item.parentTurnId ?? null,
    sequence: item.sequence ?? 0,
    createdAt: item.createdAt ?? at,
    ...rest,
  };
}

export function createTurnEdits(context: TurnContext, parts: Pick<Recovery, "supersedeTurns"> & Pick<ReplyRun, "requestAssistantReply">): TurnEdits {
  const { env, state } = context;
  const byTurnId = (turnId: string) => items(context).find((item) => turnIdOf(item) === turnId);
  const modelOf = (workspaceId: string) => normalizeModelId(env.conversation.modelFor(workspaceId));
  const failed = (itemId: string) => updateItem(context, itemId, (item) => ({ ...item, lifecycle: "failed" }));

  const editAndResend = (turnId: string, text: string) => {
    const item = byTurnId(turnId);
    if (anyReplyRunning(context) || !item) return;
    const workspaceId = item.workspaceId;
    const blocks = item.blocks ?? [];
    const previousText = blocks.flatMap((block) => (block.type === "text" ? [block.text] : [])).join("\n");
    const nextBlocks = editedBlocks(turnId, blocks, text);
    updateItem(context, item.id, (current) => ({ ...current, blocks: nextBlocks, content: text }));
    parts.supersedeTurns(workspaceId, turnId, false, turnId);

    const modelId = modelOf(workspaceId);
    const at = nowIso(context);
    const turn: Turn = { ...userTurnOf(item, { at, lifecycle: "stored", requestedModelId: modelId, blocks: nextBlocks }), editedAt: at };
    state.threadTips.set(workspaceId, turnId);
    const store = env.storeFor(workspaceId);
    store
      .recordAuditEvent({
        id: `audit-edited-${turnId}-${env.clock.now()}`,
        workspaceId,
        actorId: localUserId,
        action: "turn-edited",
        targetId: turnId,
        timestamp: at,
        details: { previousText, requestedModel: modelId },
      })
      .catch(() => undefined);
    const write = store.updateTurn(turn);
    write.catch(() => failed(item.id));
    void parts.requestAssistantReply(turn, modelId, write).catch(() => failed(item.id));
    context.notify();
  };

  const regenerateReply = async (turnId: string) => {
    const reply = byTurnId(turnId);
    if (anyReplyRunning(context) || !reply) return;
    const workspaceId = reply.workspaceId;
    const modelId = modelOf(workspaceId);
    const store = env.storeFor(workspaceId);
    const { turns } = await store.loadWorkspace(workspaceId).catch(() => ({ turns: [] as Turn[] }));
    if (anyReplyRunning(context)) return;
    const parentId = turns.find((turn) => turn.id === turnId)?.parentTurnId;
    let userTurn = turns.find((turn) => turn.id === parentId && turn.id !== turnId);

    if (!userTurn) {
      const ordered = sortByConversationOrder(conversationItems(context, workspaceId));
      const at = ordered.findIndex((item) => turnIdOf(item) === turnId || item.id === turnId);
      const asked = at < 0 ? undefined : ordered.slice(0, at).reverse().find(isUserText);
      if (!asked) return;
      userTurn = userTurnOf(asked, {
        at: nowIso(context),
        lifecycle: asked.lifecycle ?? "stored",
        requestedModelId: modelId,
        blocks: rebuiltUserBlocks(asked, turnIdOf(asked)),
      });
      store.appendTurn(userTurn).catch(() => undefined);
    }

    parts.supersedeTurns(workspaceId, turnId, true, userTurn.id);
    state.threadTips.set(workspaceId, userTurn.id);
    void parts.requestAssistantReply(userTurn, modelId);
  };

  return { editAndResend, regenerateReply };
}
