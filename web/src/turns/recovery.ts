// Nothing is deleted from a conversation: a part moved to recovery, or a turn superseded by an
// edit or a regeneration, becomes a tombstone block inside its own turn, which restores it. Every
// change writes the turn to the conversation's store and records its audit event.
import type { BoardItem } from "../records/boardItem";
import type { ContentBlock, TombstoneBlock } from "../records/contentBlock";
import { turnIdOf, type ConversationViewItem } from "../records/conversationItem";
import { mediaOf } from "../records/mediaReference";
import type { Turn } from "../records/turn";
import type { AuditEvent } from "../store/localStore";
import type { ToolApproval, ToolRun } from "./reply/toolApproval";
import { sortByConversationOrder } from "./conversationText/conversationOrder";
import { localUserId } from "./replyRecords";
import { isRunningStatus } from "./runningReply";
import { conversationItems, items, nowIso, updateItem, type TurnContext } from "./turnContext";

export type TurnChangeAction = "conversation-object-deleted" | "conversation-object-restored";

export interface Recovery {
  /** Stores the item's turn and records the change; neither write is awaited. */
  recordTurnChange(item: BoardItem, action: TurnChangeAction, targetId: string): void;
  /** The card's delete on a conversation card that is neither a tombstone nor a tool run. */
  moveToRecovery(view: ConversationViewItem): void;
  /** The tombstone card's restore, and the undo of the recovery chip. */
  restoreFromRecovery(deletionId: string): void;
  supersedeTurns(workspaceId: string, turnId: string, inclusive: boolean, supersededBy: string): void;
}

export const removalDeletionId = (turnId: string, nowMs: number): string => `deletion-${turnId}-${nowMs}`;
export const supersedeDeletionId = (turnId: string, nowMs: number): string => `superseded-${turnId}-${nowMs}`;

export function tombstoneBlock(fields: Pick<TombstoneBlock, "deletionId" | "nativeItemId" | "originalBlocks" | "originalLabel" | "deletedAt">): TombstoneBlock {
  return { id: `tombstone-${fields.deletionId}`, type: "tombstone", ...fields, deletedBy: localUserId, recoverable: true };
}

/** What the tombstone card calls the removed blocks: the first medium's name, else by the card's kind. */
export function recoveryLabel(removed: readonly ContentBlock[], view: ConversationViewItem): string {
  const medium = removed.find((block) => block.type === "media");
  if (medium?.type === "media") return medium.media.name;
  if (view.conversationProjection?.kind === "media") return mediaOf(view)[0]?.name ?? "Attachment";
  return "Message";
}

/** The blocks with the tombstone's original blocks put back in its place; null when it is not there. */
export function restoredBlocks(blocks: readonly ContentBlock[], deletionId: string): ContentBlock[] | null {
  const index = blocks.findIndex((block) => block.type === "tombstone" && block.deletionId === deletionId);
  if (index < 0) return null;
  const tombstone = blocks[index] as TombstoneBlock;
  return [...blocks.slice(0, index), ...tombstone.originalBlocks, ...blocks.slice(index + 1)];
}

/**
 * What a supersede moves into its tombstone: every block that is not already a tombstone. Only an
 * item without blocks falls back to its text; an item of tombstones alone has nothing left.
 */
export function supersededContent(item: BoardItem): ContentBlock[] {
  const blocks = item.blocks ?? [];
  if (blocks.length > 0) return blocks.filter((block) => block.type !== "tombstone");
  const text = (typeof item.content === "string" && item.content.trim() !== "" ? item.content : item.description ?? "").trim();
  return text === "" ? [] : [{ id: `${item.id}-text-0`, type: "text", text }];
}

/** A tool run waiting for approval ends cancelled, and its pending approval invalidated. */
export function cancelledWaitingRun(item: BoardItem): { run: ToolRun; approval?: ToolApproval } | null {
  const run = item.toolRun as ToolRun | undefined;
  if (!run || run.status !== "approval-required") return null;
  const next: ToolRun = { ...run, status: "cancelled" };
  delete next.approvalId;
  const approval = item.approval as ToolApproval | undefined;
  if (approval?.state === "pending") return { run: next, approval: { ...approval, state: "invalidated" } };
  return { run: next };
}

export function createRecovery(context: TurnContext): Recovery {
  const { env, view } = context;
  const now = () => env.clock.now();

  const audit = (event: AuditEvent) => void env.storeFor(event.workspaceId).recordAuditEvent(event).catch(() => undefined);

  const recordTurnChange = (item: BoardItem, action: TurnChangeAction, targetId: string) => {
    const at = nowIso(context);
    const changed: Turn = {
      id: turnIdOf(item),
      workspaceId: item.workspaceId,
      authorId: item.actorId ?? "unknown",
      authorRole: item.authorRole ?? "system",
      parentTurnId: item.parentTurnId ?? null,
      sequence: item.sequence ?? 0,
      lifecycle: item.lifecycle ?? "stored",
      createdAt: item.createdAt ?? at,
      editedAt: at,
      blocks: item.blocks ?? [],
    };
    const store = env.storeFor(item.workspaceId);
    // The change is to the blocks: the reply's state, model and usage stay as stored, or a failed
    // reply would come back into the context and the conversation's cost would be lost.
    void store
      .loadWorkspace(item.workspaceId)
      .catch(() => ({ turns: [] as Turn[] }))
      .then(({ turns }) => {
        const stored = turns.find((turn) => turn.id === changed.id);
        const kept = {
          requestedModelId: stored?.requestedModelId ?? item.requestedModelId,
          generation: stored?.generation ?? item.generation,
          servedModel: stored?.servedModel ?? item.servedModel,
          usage: stored?.usage,
        };
        const turn: Turn = { ...changed };
        for (const [field, value] of Object.entries(kept)) if (value !== undefined) Object.assign(turn, { [field]: value });
        return store.updateTurn(turn);
      })
      .catch(() => undefined);
    audit({
      id: `audit-${action}-${targetId}-${now()}`,
      workspaceId: item.workspaceId,
      actorId: localUserId,
      action,
      targetId,
      timestamp: at,
    });
  };

  const restoreFromRecovery = (deletionId: string) => {
    const holder = items(context).find((item) =>
      (item.blocks ?? []).some((block) => block.type === "tombstone" && block.deletionId === deletionId),
    );
    const tombstone = holder?.blocks?.find((block): block is TombstoneBlock => block.type === "tombstone" && block.deletionId === deletionId);
    const blocks = holder ? restoredBlocks(holder.blocks ?? [], deletionId) : null;
    if (!holder || !tombstone || !blocks) return;
    const restored: BoardItem = { ...holder, blocks };
    updateItem(context, holder.id, () => restored);
    recordTurnChange(restored, "conversation-object-restored", deletionId);
    env.frames.request(() => view.focusItemCard?.(tombstone.nativeItemId));
  };

  const moveToRecovery = (shown: ConversationViewItem) => {
    const projection = shown.conversationProjection;
    if (!projection || projection.kind === "tombstone" || (shown.blocks ?? []).length === 0) return;
    const source = items(context).find(
      (item) => item.workspaceId === shown.workspaceId && (item.id === projection.parentTurnId || item.turnId === projection.parentTurnId),
    );
    // A reply still being written replaces its blocks when it ends, and the tombstone with them.
    if (!source || isRunningStatus(source.generation?.status)) return;
    const listed = new Set(projection.blockIds);
    const blocks = source.blocks ?? [];
    const removed = blocks.filter((block) => block.type !== "tombstone" && listed.has(block.id));
    if (removed.length === 0) return;

    const label = recoveryLabel(removed, shown);
    const deletionId = removalDeletionId(turnIdOf(source), now());
    const tombstone = tombstoneBlock({ deletionId, nativeItemId: shown.id, originalBlocks: removed, originalLabel: label, deletedAt: nowIso(context) });
    const first = blocks.indexOf(removed[0]);
    const gone = new Set(removed);
    const next = blocks.flatMap((block, index) => (index === first ? [tombstone] : gone.has(block) ? [] : [block]));
    const changed: BoardItem = { ...source, blocks: next };
    updateItem(context, source.id, () => changed);
    recordTurnChange(changed, "conversation-object-deleted", deletionId);
    view.announceRecovery?.({ objectId: deletionId, label, onUndo: () => restoreFromRecovery(deletionId) });
  };

  const supersedeTurns = (workspaceId: string, turnId: string, inclusive: boolean, supersededBy: string) => {
    const ordered = sortByConversationOrder(conversationItems(context, workspaceId));
    const index = ordered.findIndex((item) => turnIdOf(item) === turnId || item.id === turnId);
    if (index < 0) return;
    const nowMs = now();
    const deletedAt = new Date(nowMs).toISOString();
    for (const item of ordered.slice(inclusive ? index : index + 1)) {
      if (item.type !== "text") continue;
      const content = supersededContent(item);
      if (content.length === 0) continue;
      const ownTurnId = turnIdOf(item);
      const deletionId = supersedeDeletionId(ownTurnId, nowMs);
      const tombstone = tombstoneBlock({
        deletionId,
        nativeItemId: item.id,
        originalBlocks: content,
        originalLabel: item.authorRole === "assistant" ? "Answer" : "Message",
        deletedAt,
      });
      const kept = (item.blocks ?? []).filter((block) => block.type === "tombstone");
      let changed: BoardItem = { ...item, blocks: [...kept, tombstone] };
      const cancelled = cancelledWaitingRun(item);
      if (cancelled) {
        changed = { ...changed, toolRun: { ...cancelled.run }, ...(cancelled.approval ? { approval: { ...cancelled.approval } } : {}) };
        env.storeFor(workspaceId).storeToolRun(cancelled.run).catch(() => undefined);
      }
      updateItem(context, item.id, () => changed);
      recordTurnChange(changed, "conversation-object-deleted", deletionId);
      audit({
        id: `audit-superseded-${ownTurnId}-${nowMs}`,
        workspaceId,
        actorId: localUserId,
        action: "turn-superseded",
        targetId: ownTurnId,
        timestamp: deletedAt,
        details: { supersededBy, deletionId, approvalInvalidated: cancelled !== null },
      });
    }
  };

  return { recordTurnChange, moveToRecovery, restoreFromRecovery, supersedeTurns };
}
