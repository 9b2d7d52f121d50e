// Sending and the send queue: a submitted message becomes the user's item and turn and starts its
// reply; during the previous message's flight it waits in the queue, which drains after a change
// of the state it waits on, never on a timer or a render.
import { incognitoWorkspaceId } from "../records/workspace";
import type { MediaReference } from "../records/mediaReference";
import { normalizeModelId } from "../records/modelCatalog";
import type { Turn, TurnLifecycle } from "../records/turn";
import { pageTransitionSeconds } from "../ui/motion";
import type { MediaPromotion } from "./sendFlight";
import { appendItem, nextConversationSequence, settleComposer, threadTipFor, updateItem, type TurnContext } from "./turnContext";
import { createUserTurnCounter, userTurnId } from "./turnIds";
import { projectedMediaItemId } from "./turnProjection";
import { buildUserTurn, buildUserTurnItem, mediaBlockId, userAuthorId, userTurnBlocks, type UserTurnInput } from "./userTurn";

/** The attachments are `attachments`, else the single `attachment`, else none. */
export interface SendOptions {
  modelId?: string;
  attachments?: MediaReference[];
  attachment?: MediaReference;
}

export interface SendQueue {
  /** `dragged` tells a drop of the composer card; it cannot be dragged, so callers pass false. */
  sendMessage(text: string, dragged?: boolean, options?: SendOptions): void;
  /** Sends the first queued message of the current conversation when nothing holds it back. */
  drain(): void;
}

/** What a send starts in the other parts of the turn operations. */
export interface SendFollowUps {
  supersedeOpenQuestions(workspaceId: string): void;
  requestAssistantReply(userTurn: Turn, modelId: string, pendingAppend?: Promise<void>): Promise<void>;
}

const unsaved = new Set<TurnLifecycle | undefined>(["queued", "sending"]);

export function createSendQueue(context: TurnContext, parts: SendFollowUps): SendQueue {
  const { env, flight, notify, state, tools, view } = context;
  const counter = createUserTurnCounter();
  let draining = false;

  const startMediaFlights = (turnId: string, attachments: readonly MediaReference[], workspaceId: string) => {
    const mediaFlights: MediaPromotion[] = [];
    attachments.forEach((attachment, index) => {
      const nativeItemId = projectedMediaItemId(turnId, mediaBlockId(turnId, attachment.id));
      const origin = view.attachmentOrigin?.(attachment);
      if (origin) state.entryOrigins.set(nativeItemId, { type: "composer_promote", ...origin });
      mediaFlights.push({ turnId, nativeItemId, index, workspaceId });
    });
    if (mediaFlights.length > 0 && env.page.visible()) flight.startMediaPromotions(mediaFlights);
  };

  // A turn cancelled meanwhile keeps "cancelled"; one marked failed by a later save keeps that.
  const markStored = (turnId: string, workspaceId: string) => {
    const item = env.items.get().find((current) => current.id === turnId);
    if (!item || !unsaved.has(item.lifecycle) || state.cancelledTurnIds.has(turnId)) return;
    updateItem(context, turnId, (current) => ({ ...current, lifecycle: "stored" }));
    env.storeFor(workspaceId).updateTurnLifecycle(turnId, "stored").catch(() => undefined);
  };

  const send = (text: string, options: SendOptions, fromQueue: boolean) => {
    const workspaceId = env.conversation.currentWorkspaceId();
    const attachments = options.attachments ?? (options.attachment ? [options.attachment] : []);
    const trimmed = text.trim();
    if (trimmed === "" && attachments.length === 0) return;
    if (view.importPending?.(workspaceId) || view.switchAnimating?.()) return;

    if (flight.isFlying()) {
      state.sendQueue.push({
        workspaceId,
        content: text,
        attachments: [...attachments],
        modelId: options.modelId ?? normalizeModelId(env.conversation.modelFor(workspaceId)),
      });
      env.composer.clearText(workspaceId);
      if (attachments.length > 0) view.clearDraftAttachments?.(workspaceId);
      notify();
      return;
    }

    view.reserveComposerHeight?.(
      workspaceId,
      state.sendQueue.filter((entry) => entry.workspaceId === workspaceId),
    );

    const now = env.clock.now();
    const createdAt = new Date(now).toISOString();
    const id = userTurnId(now, counter);
    const sequence = nextConversationSequence(context, workspaceId);
    const workspace = env.conversation.workspace(workspaceId);
    const lifecycle: TurnLifecycle = workspaceId === incognitoWorkspaceId ? "stored" : "queued";
    const chosenModel = options.modelId ?? env.conversation.modelFor(workspaceId);
    const modelId = normalizeModelId(chosenModel);
    const authorId = userAuthorId(workspace);
    const blocks = userTurnBlocks(id, trimmed, attachments, (value) =>
      tools.parseMentions(value, workspace?.participants ?? []),
    );
    const fields: UserTurnInput = { id, workspaceId, authorId, text: trimmed, sequence, lifecycle, requestedModelId: modelId, blocks, createdAt };
    const item = buildUserTurnItem({ ...fields, requestedModelId: chosenModel });

    view.followConversation?.(workspaceId);
    if (!view.splitViewOpen?.()) {
      startMediaFlights(id, attachments, workspaceId);
      if (trimmed !== "") {
        flight.clearSettleTimer();
        const origin = view.composerOrigin?.();
        if (origin) state.entryOrigins.set(id, { type: "composer_promote", ...origin });
        if (env.page.visible()) {
          flight.startSendPromotion(id, item, workspaceId);
          if (view.reducedMotion?.() !== true && view.dropComposer) {
            state.composerSettled = false;
            view.dropComposer(pageTransitionSeconds, () => settleComposer(context));
          }
        }
      }
    }

    parts.supersedeOpenQuestions(workspaceId);
    const parentTurnId = threadTipFor(context, workspaceId);
    appendItem(context, item);

    const turn = buildUserTurn({ ...fields, parentTurnId });
    state.threadTips.set(workspaceId, id);
    const append = env.storeFor(workspaceId).appendTurn(turn);
    // The badge follows the stored turn: the snapshot save that would sweep it waits for a
    // quiet moment, which a streaming reply postpones until it ends.
    append.then(
      () => markStored(id, workspaceId),
      () => updateItem(context, id, (current) => ({ ...current, lifecycle: "failed" })),
    );
    void parts.requestAssistantReply(turn, modelId, append);

    // A queued message already left the composer; what was typed since must stay.
    if (!fromQueue) {
      env.composer.clearText(workspaceId);
      if (attachments.length > 0) view.clearDraftAttachments?.(workspaceId);
    }
    notify();
  };

  const drainSendQueue = () => {
    if (draining || state.sendQueue.length === 0) return;
    if (flight.isFlying() || !state.composerSettled) return;
    const workspaceId = env.conversation.currentWorkspaceId();
    if (view.importPending?.(workspaceId) || view.switchAnimating?.() || view.textMetricsWaiting?.()) return;
    const index = state.sendQueue.findIndex((entry) => entry.workspaceId === workspaceId);
    if (index < 0) return;
    const [entry] = state.sendQueue.splice(index, 1);
    draining = true;
    try {
      send(entry.content, { modelId: entry.modelId, attachments: entry.attachments }, true);
    } finally {
      draining = false;
    }
  };

  return { sendMessage: (text, _dragged, options = {}) => send(text, options, false), drain: drainSendQueue };
}
