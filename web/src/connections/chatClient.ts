// One chat request to the connection service, driven to a single outcome.
import type { ChatRequest } from "../records/chatTypes";
import type { ReplyFaultCode } from "../records/turn";
import { failureMessage, streamChat, type ReplyDoneEvent, type StreamChatOptions } from "./replyStream";

export type { ChatMessage, ChatRequest, ChatRole, Redaction } from "../records/chatTypes";

export type ChatOutcomeStatus = "complete" | "refused" | "failed" | "stopped";

export type ChatOutcome =
  | { status: "complete"; text: string; done: ReplyDoneEvent; reason?: undefined; faultCode?: undefined }
  | { status: "refused" | "failed" | "stopped"; text: string; reason: string; faultCode?: ReplyFaultCode; done?: undefined };

export const stoppedReason = "Stopped by user";
export const streamEndedReason = "Stream ended before completion";

export interface RequestChatReplyOptions extends StreamChatOptions {
  onDelta?: (piece: string, text: string) => void;
}

export async function requestChatReply(request: ChatRequest, options: RequestChatReplyOptions = {}): Promise<ChatOutcome> {
  const { onDelta, ...streamOptions } = options;
  const aborted = () => options.signal?.aborted === true;
  let text = "";
  try {
    for await (const event of streamChat(request, streamOptions)) {
      if (event.type === "delta") {
        text += event.text;
        onDelta?.(event.text, text);
      } else if (event.type === "done") {
        return { status: "complete", text, done: event };
      } else {
        const status = event.kind === "refused" ? "refused" : "failed";
        return event.code ? { status, text, reason: event.reason, faultCode: event.code } : { status, text, reason: event.reason };
      }
    }
  } catch (error) {
    if (aborted()) return { status: "stopped", text, reason: stoppedReason };
    console.warn(`[prattlewick] chat reply ${request.requestId} failed while streaming: ${failureMessage(error)}`);
    return { status: "failed", text, reason: failureMessage(error) };
  }
  if (aborted()) return { status: "stopped", text, reason: stoppedReason };
  return { status: "failed", text, reason: streamEndedReason };
}
