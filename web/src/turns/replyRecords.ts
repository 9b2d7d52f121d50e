// The records a reply leaves behind: its generation, served model and audit event.
import type { ChatOutcome } from "../connections/chatClient";
import type { ContentBlock } from "../records/contentBlock";
import type { Generation, ServedModel, Turn } from "../records/turn";
import { assistantAuditEventId } from "./turnIds";

export const appendFailedReason = "The message could not be saved, so it was never sent.";
export const stoppedBeforeRequestReason = "Stopped before the request was sent.";
export const unknownFailureReason = "Unknown failure";
export const interruptedReplyReason = "The reply was interrupted when the page closed.";
export const assistantReplyFailedLine = "[prattlewick] assistant reply failed";
export const assistantActorId = "assistant";
export const localUserId = "local-development-user";

export function contextTrimmedLine(dropped: number): string {
  return `[prattlewick] context trimmed: ${dropped} message(s) dropped`;
}

/** The initial, empty text block of a reply. */
export function initialReplyBlock(turnId: string): ContentBlock {
  return { id: `${turnId}-text-0`, type: "text", text: "" };
}

export interface AssistantTurnInput {
  id: string;
  workspaceId: string;
  userTurnId: string;
  sequence: number;
  modelId: string;
  nowIso: string;
}

export function buildAssistantTurn(input: AssistantTurnInput): Turn {
  return {
    id: input.id,
    workspaceId: input.workspaceId,
    authorId: assistantActorId,
    authorRole: "assistant",
    parentTurnId: input.userTurnId,
    sequence: input.sequence,
    lifecycle: "queued",
    generation: { status: "pending", startedAt: input.nowIso },
    createdAt: input.nowIso,
    requestedModelId: input.modelId,
    blocks: [initialReplyBlock(input.id)],
  };
}

export function endedGeneration(outcome: Pick<ChatOutcome, "status" | "reason" | "faultCode">, startedAt: string, completedAt: string): Generation {
  const generation: Generation = { status: outcome.status, startedAt, completedAt };
  if (outcome.reason !== undefined) generation.reason = outcome.reason;
  if (outcome.faultCode !== undefined) generation.faultCode = outcome.faultCode;
  return generation;
}

export function failureReasonOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  return unknownFailureReason;
}

export function servedModelOf(outcome: ChatOutcome, modelId: string, requestId: string, receivedAt: string): ServedModel | undefined {
  if (outcome.status !== "complete") return undefined;
  const done = outcome.done;
  return {
    modelId,
    servedModel: done.servedModel,
    provider: done.provider,
    requestId: done.requestId ?? requestId,
    credentialSource: done.credentialSource ?? "",
    receivedAt,
  };
}

export interface ReplyAuditFacts {
  turnId: string;
  workspaceId: string;
  outcome: ChatOutcome;
  modelId: string;
  requestId: string;
  completedAt: string;
  redactions: number;
  contextTrimmed: boolean;
  inquiriesIssued: number;
  inquiriesMalformed: number;
}

export type ReplyAuditDetails = {
  status: ChatOutcome["status"];
  requestedModel: string;
  servedModel: string | null;
  provider: string | null;
  requestId: string;
  redactions: number;
  contextTrimmed: boolean;
  inquiriesIssued: number;
  inquiriesMalformed: number;
};

export interface ReplyAuditEvent {
  id: string;
  workspaceId: string;
  actorId: string;
  action: "assistant-turn-served" | "assistant-turn-stopped";
  targetId: string;
  timestamp: string;
  details: ReplyAuditDetails;
}

/** The audit event that every ended reply records. */
export function replyAuditEvent(facts: ReplyAuditFacts): ReplyAuditEvent {
  const done = facts.outcome.status === "complete" ? facts.outcome.done : undefined;
  return {
    id: assistantAuditEventId(facts.turnId),
    workspaceId: facts.workspaceId,
    actorId: localUserId,
    action: facts.outcome.status === "stopped" ? "assistant-turn-stopped" : "assistant-turn-served",
    targetId: facts.turnId,
    timestamp: facts.completedAt,
    details: {
      status: facts.outcome.status,
      requestedModel: facts.modelId,
      servedModel: done ? done.servedModel || null : null,
      provider: done ? done.provider || null : null,
      requestId: done?.requestId ?? facts.requestId,
      redactions: facts.redactions,
      contextTrimmed: facts.contextTrimmed,
      inquiriesIssued: facts.inquiriesIssued,
      inquiriesMalformed: facts.inquiriesMalformed,
    },
  };
}
