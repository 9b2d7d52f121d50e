// The reply life cycle: a user turn's reply is requested, streamed to its card, written into its
// item once at the end and stored with its outcome and audit event; Stop ends it, and replies a
// closed page left running are ended.
import { streamedReplies, type StreamedReply } from "../cards/turn/streamedReply";
import { experienceHeaderName } from "../connections/chatTransport";
import type { Redaction } from "../records/chatTypes";
import type { ContentBlock } from "../records/contentBlock";
import type { Generation, Turn, TurnLifecycle } from "../records/turn";
import {
  appendFailedReason,
  assistantReplyFailedLine,
  buildAssistantTurn,
  contextTrimmedLine,
  endedGeneration,
  failureReasonOf,
  interruptedReplyReason,
  replyAuditEvent,
  servedModelOf,
  stoppedBeforeRequestReason,
} from "./replyRecords";
import { parseShownReply, scheduleStreamFrame, type StreamFrameStep } from "./replyStreaming";
import { deriveRunningReply, isRunningStatus, type RunningReply } from "./runningReply";
import { appendItem, items, nextConversationSequence, nowIso, settleComposer, updateItem, type TurnContext } from "./turnContext";
import { assistantTurnId, replyRequestId } from "./turnIds";

export interface ReplyRun {
  requestAssistantReply(userTurn: Turn, modelId: string, pendingAppend?: Promise<void>): Promise<void>;
  stopReply(): void;
  /** The running reply of the current conversation. */
  runningReply(): RunningReply | null;
  /** Ends replies a closed page left pending or streaming. */
  endInterruptedReplies(workspaceIds: readonly string[]): Promise<number>;
  /** Raised when the incognito conversation is cleared: its running replies end silently. */
  raiseIncognitoEpoch(): void;
}

function supersedePending(blocks: ContentBlock[]): ContentBlock[] {
  return blocks.map((block) =>
    block.type === "inquiry" && block.inquiry.state === "pending"
      ? { ...block, inquiry: { ...block.inquiry, state: "superseded" } }
      : block,
  );
}

export function createReplyRun(context: TurnContext): ReplyRun {
  const { env, flight, notify, state, tools, view } = context;
  // Replies started by this page; never taken for ones a closed page left behind.
  const startedHere = new Set<string>();

  const requestAssistantReply = async (userTurn: Turn, modelId: string, pendingAppend?: Promise<void>) => {
    const workspaceId = userTurn.workspaceId;
    const store = env.storeFor(workspaceId);
    const conversation = env.conversation;
    const active = conversation.activePersona();
    const persona = active && active.runtime.modelId === modelId ? active : conversation.personaForModel(modelId);
    const incognito = store === env.incognitoStore;
    const epoch = state.incognitoEpoch;
    const cleared = () => incognito && state.incognitoEpoch !== epoch;

    const now = env.clock.now();
    const startedAt = new Date(now).toISOString();
    const id = assistantTurnId(now);
    const requestId = replyRequestId(now);
    const sequence = nextConversationSequence(context, workspaceId, userTurn.sequence + 1);
    const turn = buildAssistantTurn({ id, workspaceId, userTurnId: userTurn.id, sequence, modelId, nowIso: startedAt });
    startedHere.add(id);
    appendItem(context, {
      id,
      turnId: id,
      type: "text",
      workspaceId,
      content: "",
      color: "slate",
      authorRole: "assistant",
      actorId: "assistant",
      sequence,
      parentTurnId: userTurn.id,
      lifecycle: "queued",
      generation: turn.generation,
      createdAt: startedAt,
      requestedModelId: modelId,
      blocks: turn.blocks,
    });

    const setGeneration = (generation: Generation, lifecycle?: TurnLifecycle) =>
      updateItem(context, id, (item) => ({ ...item, generation, ...(lifecycle ? { lifecycle } : {}) }));
    const stopBeforeRequest = () =>
      setGeneration(
        { status: "stopped", reason: stoppedBeforeRequestReason, startedAt, completedAt: nowIso(context) },
        "cancelled",
      );

    if (pendingAppend) {
      try {
        await pendingAppend;
      } catch {
        setGeneration({ status: "failed", reason: appendFailedReason, startedAt, completedAt: nowIso(context) }, "failed");
        return;
      }
    }
    if (cleared()) return;
    if (state.cancelledTurnIds.has(userTurn.id)) {
      stopBeforeRequest();
      return;
    }

    state.threadTips.set(workspaceId, id);
    await store.appendTurn(turn).catch(() => undefined);

    let controller: AbortController | null = null;
    let frame: StreamFrameStep | null = null;
    // The last frame shown until the whole reply is written: a reply that fails keeps what it showed.
    let shown: StreamedReply | null = null;
    try {
      const { turns } = await store.loadWorkspace(workspaceId);
      if (cleared()) return;
      if (state.cancelledTurnIds.has(userTurn.id)) {
        stopBeforeRequest();
        return;
      }

      const participants = (conversation.workspace(workspaceId)?.participants ?? []).map((participant) => ({
        canonicalName: participant.canonicalName,
        safeIdentifier: participant.safeIdentifier,
        nickname: participant.nickname,
      }));
      const composed = tools.composeRequestContext({
        turns,
        leafTurnId: userTurn.id,
        profile: conversation.profile(),
        participants,
        persona,
      });
      if (composed.trim.trimmed) env.diagnostics.warn(contextTrimmedLine(composed.trim.droppedMessages.length));
      const redactions: Redaction[] = composed.redactions;

      controller = new AbortController();
      state.runningReplies.set(id, controller);
      if (incognito) state.incognitoReplies.add(id);
      const streaming: Generation = { status: "streaming", startedAt };
      setGeneration(streaming);
      notify();
      await store.updateTurnGeneration(id, streaming);
      if (cleared()) return;

      // One parser for this reply's frames; the end parses the whole text afresh.
      const replyParser = tools.createStreamingReplyParser(id, { redactions, now: () => env.clock.now() });
      frame = scheduleStreamFrame(env.frames, env.segmenter, (added) => {
        shown = parseShownReply(added, replyParser);
        streamedReplies.set(id, shown);
      });
      const onDelta = (piece: string, text: string) => frame?.onText(piece, text);

      const transport = env.chat.transport();
      const experience = conversation.experience();
      const headers: Record<string, string> = { ...(transport.headers ?? {}) };
      if (experience) headers[experienceHeaderName] = experience;
      const outcome = await env.chat.requestChatReply(
        { messages: composed.messages, modelId, requestId },
        {
          endpoint: transport.endpoint,
          ...(transport.fetchImpl ? { fetchImpl: transport.fetchImpl } : {}),
          headers,
          signal: controller.signal,
          onDelta,
        },
      );
      frame.cancel();
      if (cleared()) return;

      const completedAt = nowIso(context);
      const generation = endedGeneration(outcome, startedAt, completedAt);
      const parsed = tools.parseAssistantReply(id, outcome.text, {
        redactions,
        now: env.clock.now(),
        terminal: outcome.status === "complete",
      });
      const blocks =
        outcome.status !== "complete" && parsed.inquiries.length > 0 ? supersedePending(parsed.blocks) : parsed.blocks;
      updateItem(context, id, (item) => ({ ...item, content: parsed.visibleText, blocks, generation }));
      shown = null;
      streamedReplies.delete(id);

      const servedModel = servedModelOf(outcome, modelId, requestId, completedAt);
      const usage = outcome.status === "complete" ? outcome.done.usage : undefined;
      await store.updateTurn({
        ...turn,
        lifecycle: "stored",
        generation,
        blocks,
        ...(servedModel ? { servedModel } : {}),
        ...(usage ? { usage: { ...usage } } : {}),
      });
      updateItem(context, id, (item) => ({ ...item, lifecycle: "stored", ...(servedModel ? { servedModel } : {}) }));

      await store.recordAuditEvent(
        replyAuditEvent({
          turnId: id,
          workspaceId,
          outcome,
          modelId,
          requestId,
          completedAt,
          redactions: redactions.length,
          contextTrimmed: composed.trim.trimmed,
          inquiriesIssued: parsed.inquiries.length,
          inquiriesMalformed: parsed.malformedCount,
        }),
      );
    } catch (error) {
      frame?.cancel();
      if (cleared()) return;
      env.diagnostics.error(assistantReplyFailedLine, error);
      const generation: Generation = {
        status: controller?.signal.aborted ? "stopped" : "failed",
        reason: failureReasonOf(error),
        startedAt,
        completedAt: nowIso(context),
      };
      // Only the text and blocks: the growing text is the stream's, not the item's.
      const kept = shown as StreamedReply | null;
      updateItem(context, id, (item) => ({ ...item, ...(kept ? { content: kept.content, blocks: kept.blocks } : {}), generation, lifecycle: "stored" }));
      streamedReplies.delete(id);
      await store.updateTurnGeneration(id, generation).catch(() => undefined);
    } finally {
      streamedReplies.delete(id);
      state.runningReplies.delete(id);
      state.incognitoReplies.delete(id);
      notify();
    }
  };

  const stopReply = () => {
    const workspaceId = env.conversation.currentWorkspaceId();
    const running = deriveRunningReply(items(context), workspaceId);
    if (running) state.runningReplies.get(running.assistantItemId)?.abort();
    const promotion = flight.sendPromotion;
    const target = promotion?.id ?? flight.mediaPromotions[0]?.turnId ?? running?.userTurnId ?? null;
    if (!target) return;

    view.stopScrollAnimation?.(workspaceId);
    flight.clearSettleTimer();
    if (promotion && promotion.id === target) flight.settleNow(target);
    if (view.reducedMotion?.() !== true && view.returnComposer) {
      state.composerSettled = false;
      view.returnComposer(() => settleComposer(context));
    }

    if (!running || running.status === "pending") {
      state.cancelledTurnIds.add(target);
      updateItem(context, target, (item) => ({ ...item, lifecycle: "cancelled" }));
      env.storeFor(workspaceId).updateTurnLifecycle(target, "cancelled").catch(() => undefined);
    }
    notify();
  };

  const endInterruptedReplies = async (workspaceIds: readonly string[]) => {
    let ended = 0;
    const completedAt = nowIso(context);
    const stale = (record: { generation?: Generation }, id: string) =>
      isRunningStatus(record.generation?.status) && !state.runningReplies.has(id) && !startedHere.has(id);
    const stopped = (generation: Generation): Generation => ({
      ...generation,
      status: "stopped",
      reason: interruptedReplyReason,
      completedAt,
    });

    // The item list first, so the composer is free at once.
    let changedItems = false;
    const next = items(context).map((item) => {
      if (!item.generation || !stale(item, item.id)) return item;
      changedItems = true;
      return { ...item, generation: stopped(item.generation) };
    });
    if (changedItems) env.items.set(next);

    for (const workspaceId of workspaceIds) {
      const store = env.storeFor(workspaceId);
      try {
        const { turns } = await store.loadWorkspace(workspaceId);
        for (const turn of turns) {
          if (!turn.generation || !stale(turn, turn.id)) continue;
          await store.updateTurnGeneration(turn.id, stopped(turn.generation));
          ended += 1;
        }
      } catch (error) {
        env.diagnostics.warn("[prattlewick] interrupted replies could not be ended", error);
      }
    }
    notify();
    return ended;
  };

  return {
    requestAssistantReply,
    stopReply,
    runningReply: () => deriveRunningReply(items(context), env.conversation.currentWorkspaceId()),
    endInterruptedReplies,
    raiseIncognitoEpoch() {
      state.incognitoEpoch += 1;
    },
  };
}
