// The stored conversation message and its reply state.
import { isPlainObject, type PlainObject } from "../lib/guards";
import { coerceJsonValue, coerceOneOf, coerceText, textLimits } from "./coercion";
import type { ContentBlock } from "./contentBlock";

export const turnLifecycles = ["queued", "sending", "stored", "failed", "cancelled", "draft"] as const;
export type TurnLifecycle = (typeof turnLifecycles)[number];
export const generationStatuses = ["pending", "streaming", "complete", "failed", "refused", "stopped"] as const;
export type GenerationStatus = (typeof generationStatuses)[number];
export const authorRoles = ["patient", "assistant", "system"] as const;
export type AuthorRole = (typeof authorRoles)[number];

/**
 * What a failed reply was about, beside its reason: the service marks its answers about the
 * clinician's keys, and the chat client a service it could not reach. The notice picks its words
 * and controls from the marker, never from the sentence.
 */
export const replyFaultCodes = ["key-needed", "server-key-needed", "key-rejected", "key-malformed", "service-unreachable"] as const;
export type ReplyFaultCode = (typeof replyFaultCodes)[number];

export interface Generation {
  status: GenerationStatus;
  startedAt: string;
  completedAt?: string;
  reason?: string;
  faultCode?: ReplyFaultCode;
}

/** A reply state: a status of its set, its times and reason as texts and a known marker, whatever was stored. */
export function coerceGeneration(value: unknown): Generation | undefined {
  if (!isPlainObject(value)) return undefined;
  const status = coerceOneOf(value.status, generationStatuses);
  if (status === undefined) return undefined;
  const generation = coerceJsonValue(value, 1) as PlainObject;
  generation.status = status;
  generation.startedAt = coerceText(value.startedAt, textLimits.label) ?? "";
  for (const field of ["completedAt", "reason"]) {
    const text = coerceText(value[field], textLimits.label);
    if (text === undefined) delete generation[field];
    else generation[field] = text;
  }
  const faultCode = coerceOneOf(value.faultCode, replyFaultCodes);
  if (faultCode === undefined) delete generation.faultCode;
  else generation.faultCode = faultCode;
  return generation as unknown as Generation;
}

export interface ServedModel {
  modelId: string;
  servedModel: string;
  provider: string;
  requestId: string;
  credentialSource: string;
  receivedAt: string;
}

export interface Turn {
  id: string;
  workspaceId: string;
  authorId: string;
  authorRole: AuthorRole;
  parentTurnId: string | null;
  sequence: number;
  lifecycle: TurnLifecycle;
  generation?: Generation;
  createdAt: string;
  editedAt?: string;
  requestedModelId?: string;
  blocks: ContentBlock[];
  servedModel?: ServedModel;
  usage?: Record<string, unknown>;
}
