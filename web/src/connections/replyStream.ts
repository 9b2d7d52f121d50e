// The reply stream of the connection service: server-sent events decoded as the chunks arrive.
import { isPlainObject } from "../lib/guards";
import type { ChatRequest } from "../records/chatTypes";
import { coerceOneOf } from "../records/coercion";
import { replyFaultCodes, type ReplyFaultCode } from "../records/turn";
import type { FetchLike } from "./chatTransport";
import { modelById } from "../records/modelCatalog";
import { providerKeyHeaders } from "./providerKeys";
import { reportServiceUnreachable } from "./serviceReach";

export const credentialSources = ["server-env", "caller-supplied", "local-config"] as const;
export type CredentialSource = (typeof credentialSources)[number];

export const replyErrorKinds = ["refused", "rate-limited", "bad-request", "failed"] as const;
export type ReplyErrorKind = (typeof replyErrorKinds)[number];

export interface ReplyUsage {
  inputTokens?: number;
  outputTokens?: number;
  costUsd?: number;
}

export interface ReplyDeltaEvent {
  type: "delta";
  text: string;
}

export interface ReplyDoneEvent {
  type: "done";
  servedModel: string;
  provider: string;
  requestId?: string;
  credentialSource?: CredentialSource;
  usage?: ReplyUsage;
}

export interface ReplyErrorEvent {
  type: "error";
  kind: ReplyErrorKind;
  reason: string;
  /** The service's marker of an answer about the keys, or the client's for a service out of reach. */
  code?: ReplyFaultCode;
}

export type ReplyEvent = ReplyDeltaEvent | ReplyDoneEvent | ReplyErrorEvent;

export const unspecifiedErrorReason = "Unspecified error";

// Names and ids from the service are shown and stored; reasons are shown as sentences.
const shortTextLimit = 200;
const reasonLimit = 1000;

function clipText(value: unknown, limit: number): string {
  return typeof value === "string" ? value.trim().slice(0, limit) : "";
}


function finiteNumber(value: unknown): number | undefined {
  return typeof value === "number" && Number.isFinite(value) ? value : undefined;
}

function decodeUsage(value: unknown): ReplyUsage | undefined {
  if (!isPlainObject(value)) return undefined;
  const usage: ReplyUsage = {};
  const inputTokens = finiteNumber(value.inputTokens);
  const outputTokens = finiteNumber(value.outputTokens);
  const costUsd = finiteNumber(value.costUsd);
  if (inputTokens !== undefined) usage.inputTokens = inputTokens;
  if (outputTokens !== undefined) usage.outputTokens = outputTokens;
  if (costUsd !== undefined) usage.costUsd = costUsd;
  return Object.keys(usage).length > 0 ? usage : undefined;
}

/** The event name and joined data lines of one block (the lines between two blank lines). */
export function readReplyEventBlock(block: string): { name: string | null; data: string | null } {
  let name: string | null = null;
  const data: string[] = [];
  for (const line of block.split("\n")) {
    if (line.startsWith(":") || line.trim() === "") continue;
    if (line.startsWith("event:")) name = line.slice(6).trim();
    else if (line.startsWith("data:")) data.push(line.startsWith("data: ") ? line.slice(6) : line.slice(5));
  }
  return { name, data: data.length > 0 ? data.join("\n") : null };
}

/** Decodes one event block; null when it carries no usable event. */
export function decodeReplyEvent(block: string): ReplyEvent | null {
  const { name, data } = readReplyEventBlock(block);
  if (data === null) return null;
  let payload: unknown;
  try {
    payload = JSON.parse(data);
  } catch {
    return null;
  }
  if (!isPlainObject(payload)) return null;
  switch (name) {
    case "delta":
      return typeof payload.text === "string" ? { type: "delta", text: payload.text } : null;
    case "done": {
      const event: ReplyDoneEvent = {
        type: "done",
        servedModel: clipText(payload.servedModel, shortTextLimit),
        provider: clipText(payload.provider, shortTextLimit),
      };
      if (typeof payload.requestId === "string") event.requestId = clipText(payload.requestId, shortTextLimit);
      const source = payload.credentialSource;
      if (typeof source === "string" && (credentialSources as readonly string[]).includes(source)) {
        event.credentialSource = source as CredentialSource;
      }
      const usage = decodeUsage(payload.usage);
      if (usage) event.usage = usage;
      return event;
    }
    case "error": {
      const kind = payload.kind;
      const event: ReplyErrorEvent = {
        type: "error",
        kind: kind === "refused" || kind === "rate-limited" || kind === "bad-request" ? kind : "failed",
        reason: clipText(payload.reason, reasonLimit) || unspecifiedErrorReason,
      };
      // Only the service's own markers: the page's marker for a service out of reach never comes from it.
      const code = coerceOneOf(payload.code, replyFaultCodes);
      if (code !== undefined && code !== "service-unreachable") event.code = code;
      return event;
    }
    default:
      return null;
  }
}

export interface ReplyEventParser {
  /** Takes the next decoded piece of the body; returns the events it completed, in order. */
  push(piece: string): ReplyEvent[];
}

export function replyEventParser(): ReplyEventParser {
  // The buffer never holds a CR LF pair: each piece is normalised on arrival, and a CR left
  // at the end of the buffer is joined with a LF that opens the next piece.
  let buffer = "";
  return {
    push(piece: string): ReplyEvent[] {
      if (piece === "") return [];
      let incoming = piece;
      if (buffer.endsWith("\r") && incoming.startsWith("\n")) buffer = buffer.slice(0, -1);
      incoming = incoming.replace(/\r\n/g, "\n");
      // A blank line can only be completed where the new text meets the old.
      let searchFrom = Math.max(0, buffer.length - 1);
      buffer += incoming;
      const events: ReplyEvent[] = [];
      let start = 0;
      for (;;) {
        const end = buffer.indexOf("\n\n", Math.max(start, searchFrom));
        if (end < 0) break;
        const event = decodeReplyEvent(buffer.slice(start, end));
        if (event) events.push(event);
        start = end + 2;
        searchFrom = start;
      }
      if (start > 0) buffer = buffer.slice(start);
      return events;
    },
  };
}

export interface StreamChatOptions {
  signal?: AbortSignal;
  fetchImpl?: FetchLike;
  endpoint?: string;
  headers?: Record<string, string>;
}

export function chatRequestHeaders(modelId: unknown, callerHeaders?: Record<string, string>): Record<string, string> {
  const headers: Record<string, string> = {
    "content-type": "application/json",
    accept: "text/event-stream",
    ...providerKeyHeaders(modelById(modelId).routes),
  };
  for (const [name, value] of Object.entries(callerHeaders ?? {})) headers[name.toLowerCase()] = value;
  return headers;
}

function failureText(error: unknown): string {
  if (error instanceof Error) return typeof error.message === "string" ? error.message : "";
  try {
    return String(error);
  } catch {
    // A thrown value without a text form must not turn a failed reply into a rejection.
    return "";
  }
}

export function failureMessage(error: unknown): string {
  return failureText(error).trim().slice(0, reasonLimit) || "The request failed without a message.";
}

export function httpFailureReason(status: number, statusText: string): string {
  return `HTTP ${status} ${statusText}`.trimEnd();
}

export function httpFailureKind(status: number): ReplyErrorKind {
  if (status === 429) return "rate-limited";
  if (status >= 400 && status <= 499) return "bad-request";
  return "failed";
}

function abortReason(signal: AbortSignal): unknown {
  return signal.reason ?? new DOMException("The operation was aborted.", "AbortError");
}

// A fetch that ignores the signal must still not keep a stopped reply waiting.
function raceAbort<T>(work: Promise<T>, signal: AbortSignal | undefined, onLate: (value: T) => void): Promise<T> {
  if (!signal) return work;
  if (signal.aborted) {
    work.then(onLate, () => undefined);
    return Promise.reject(abortReason(signal));
  }
  return new Promise<T>((resolve, reject) => {
    const onAbort = () => {
      work.then(onLate, () => undefined);
      reject(abortReason(signal));
    };
    signal.addEventListener("abort", onAbort, { once: true });
    work.then(
      (value) => {
        signal.removeEventListener("abort", onAbort);
        resolve(value);
      },
      (error: unknown) => {
        signal.removeEventListener("abort", onAbort);
        reject(error);
      },
    );
  });
}

function discardBody(response: Response): void {
  response.body?.cancel().catch(() => undefined);
}

export async function* streamChat(request: ChatRequest, options: StreamChatOptions = {}): AsyncGenerator<ReplyEvent, void, undefined> {
  const { signal } = options;
  const endpoint = options.endpoint ?? "/api/chat";
  const init: RequestInit = {
    method: "POST",
    headers: chatRequestHeaders(request.modelId, options.headers),
    body: JSON.stringify(request),
  };
  if (signal) init.signal = signal;

  let response: Response;
  try {
    const sent = options.fetchImpl ? options.fetchImpl(endpoint, init) : fetch(endpoint, init);
    response = await raceAbort(Promise.resolve(sent), signal, discardBody);
  } catch (error) {
    if (signal?.aborted) throw error;
    // No answer at all: nothing listens there, or the web view does not trust its certificate.
    reportServiceUnreachable();
    yield { type: "error", kind: "failed", reason: failureMessage(error), code: "service-unreachable" };
    return;
  }

  if (!response.ok || response.body === null) {
    discardBody(response);
    yield { type: "error", kind: httpFailureKind(response.status), reason: httpFailureReason(response.status, response.statusText) };
    return;
  }

  const reader = response.body.getReader();
  const cancelReader = () => {
    try {
      reader.cancel().catch(() => undefined);
    } catch {
      // Already released or errored; nothing left to stop.
    }
  };
  // Cancelling ends a pending read, so Stop works even when the fetch ignores the signal.
  signal?.addEventListener("abort", cancelReader, { once: true });
  const decoder = new TextDecoder("utf-8");
  const parser = replyEventParser();
  try {
    for (;;) {
      const { done, value } = await reader.read();
      const piece = done ? decoder.decode() : decoder.decode(value, { stream: true });
      for (const event of parser.push(piece)) {
        yield event;
        if (event.type !== "delta") return;
      }
      if (done) return;
    }
  } finally {
    signal?.removeEventListener("abort", cancelReader);
    cancelReader();
  }
}
