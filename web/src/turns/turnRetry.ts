// "Try again" and "Not saved": the message goes back into the queue of the next snapshot save and
// the audit log notes that the clinician asked. "Try again" on a reply that failed or was refused
// also asks for that message's reply again, through the reply run; "Not saved" only saves again.
import { normalizeModelId } from "../records/modelCatalog";
import type { BoardItem } from "../records/boardItem";
import type { RetryResult } from "../records/conversationItem";
import { snapshotTurns } from "../store/turnRecords";
import { localUserId } from "./replyRecords";
import type { ReplyRun } from "./replyRun";
import { deriveRunningReply } from "./runningReply";
import { items, nowIso, updateItem, type TurnContext } from "./turnContext";
import { turnIdOf } from "./turnProjection";

/** Said when "Try again" is pressed while another reply of the conversation is still coming. */
export const retryWhileReplyingReason = "Another reply is still being written. Try again once it has finished.";

export interface TurnRetry {
  retryTurn(turnId: string): RetryResult;
}

export function requeuedTurnItems(list: readonly BoardItem[], turnId: string): BoardItem[] {
  return list.map((item) => (turnIdOf(item) === turnId ? { ...item, lifecycle: "queued" } : item));
}

/** The user turn whose reply is asked for again: the parent of a reply that failed or was refused. */
function answeredTurnId(item: BoardItem | undefined): string | null {
  const status = item?.generation?.status;
  if (!item || (status !== "failed" && status !== "refused")) return null;
  const parent = item.parentTurnId;
  return typeof parent === "string" && parent !== "" && parent !== turnIdOf(item) ? parent : null;
}

export function createTurnRetry(context: TurnContext, replies: Pick<ReplyRun, "requestAssistantReply">): TurnRetry {
  const { env, notify } = context;

  const requeue = (turnId: string, workspaceId: string) => {
    env.items.set(requeuedTurnItems(items(context), turnId));
    const store = env.storeFor(workspaceId);
    store.updateTurnLifecycle(turnId, "queued").catch(() => undefined);
    store
      .recordAuditEvent({
        id: env.randomUUID(),
        workspaceId,
        actorId: localUserId,
        action: "message-retried",
        targetId: turnId,
        timestamp: nowIso(context),
      })
      .catch(() => undefined);
  };

  const retryTurn = (turnId: string): RetryResult => {
    const list = items(context);
    const named = list.find((item) => turnIdOf(item) === turnId);
    const workspaceId = named?.workspaceId ?? env.conversation.currentWorkspaceId();
    const userTurnId = answeredTurnId(named);
    const user = userTurnId === null ? undefined : list.find((item) => turnIdOf(item) === userTurnId && item.workspaceId === workspaceId);
    if (!named || !user || userTurnId === null) {
      requeue(turnId, workspaceId);
      notify();
      return { ok: true };
    }
    if (deriveRunningReply(list, workspaceId)) return { ok: false, reason: retryWhileReplyingReason };

    // A message whose own save failed never reached the store: it goes in again before its reply.
    const unsaved = user.lifecycle === "failed";
    requeue(userTurnId, workspaceId);
    const turn = snapshotTurns(items(context), workspaceId).find((candidate) => candidate.id === userTurnId);
    if (!turn) return { ok: true };
    const modelId = normalizeModelId(user.requestedModelId ?? named.requestedModelId ?? env.conversation.modelFor(workspaceId));
    const append = unsaved ? env.storeFor(workspaceId).appendTurn(turn) : undefined;
    append?.catch(() => updateItem(context, user.id, (current) => ({ ...current, lifecycle: "failed" })));
    void replies.requestAssistantReply(turn, modelId, append);
    notify();
    return { ok: true };
  };

  return { retryTurn };
}
