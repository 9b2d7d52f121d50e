// The fields a stored turn gains when it is split into the items the conversation shows, and the
// small readers of them that the turn view and the turn life cycle share. These fields exist only
// on screen and are never written back into the item list.
import type { BoardItem } from "./boardItem";
import type { Generation, ReplyFaultCode } from "./turn";
import { isPlainObject } from "../lib/guards";

export type ProjectionKind = "media" | "tombstone" | "spoken" | "empty" | "tool";

export interface ConversationProjection {
  kind: ProjectionKind;
  /** The source turn's own id, not its thread parent: the source item still holds that. */
  parentTurnId: string;
  blockIds: string[];
}

export type SendFaultStatus = "failed" | "refused" | "stopped";

/** The fault of a user message whose reply failed without any text. */
export interface ConversationSendFault {
  status: SendFaultStatus;
  reason?: string;
  faultCode?: ReplyFaultCode;
  retryTurnId: string;
}

/** What "Try again" did: refused, with the sentence the clinician reads, while it cannot run. */
export type RetryResult = { ok: true } | { ok: false; reason: string };

/** The fault an ended reply shows: its status, its reason and marker, and the turn to send again. */
export function endedReplyFault(status: SendFaultStatus, generation: Generation | undefined, retryTurnId: string): ConversationSendFault {
  const fault: ConversationSendFault = { status, reason: generation?.reason, retryTurnId };
  if (generation?.faultCode !== undefined) fault.faultCode = generation.faultCode;
  return fault;
}

export interface ConversationViewItem extends BoardItem {
  conversationProjection?: ConversationProjection;
  conversationMediaProjection?: true;
  conversationSendFault?: ConversationSendFault;
  /** Keeps its place in the layout but is drawn fully transparent. */
  conversationShellSilent?: true;
  /** A fault older than the newest of its workspace: no notice is shown for it. */
  conversationFaultSuppressed?: true;
  /** Placed by the conversation layout: set in from its lane, hung from the bubble above, and its side. */
  conversationInset?: boolean;
  conversationAttached?: boolean;
  conversationSide?: "you" | "assistant";
}

export function isBlank(value: unknown): boolean {
  return typeof value !== "string" || value.trim() === "";
}

export function turnIdOf(item: Pick<BoardItem, "id" | "turnId">): string {
  return item.turnId || item.id;
}

export function hasToolRun(item: Pick<BoardItem, "toolRun">): boolean {
  return isPlainObject(item.toolRun);
}
