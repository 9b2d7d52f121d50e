// Reply text to content blocks: text segments and the structured questions fenced inside.
import type { InquiryBlock, TextBlock } from "../../records/contentBlock";
import type { Redaction } from "../../records/chatTypes";
import { reidentify as defaultReidentify } from "../request/deidentify";
import { buildInquiry, inquiryFallbackText, inquiryMarker, validateInquiryPayload } from "./inquiry";
import type { Inquiry } from "../../records/inquiryTypes";

export type ReplySegment = { kind: "text"; text: string } | { kind: "fence"; raw: string; closed: boolean };

export interface ReplySegments {
  segments: ReplySegment[];
  /** The reply ends inside a fence or on a line that may still become the marker. */
  pendingDirective: boolean;
}

export const fenceClose = "```";

/** A line (end-trimmed) that may still become the marker as more of it arrives. */
export function isMarkerBeginning(line: string): boolean {
  return line !== "" && inquiryMarker.startsWith(line);
}

export function splitReplySegments(text: string): ReplySegments {
  const lines = text.split("\n");
  const segments: ReplySegment[] = [];
  let pendingDirective = false;
  let current = "";
  let fence: string[] | null = null;
  const endText = () => {
    if (current !== "") segments.push({ kind: "text", text: current });
    current = "";
  };

  lines.forEach((line, index) => {
    const last = index === lines.length - 1;
    const trimmed = line.trimEnd();
    if (fence !== null) {
      if (trimmed === fenceClose) {
        segments.push({ kind: "fence", raw: fence.join("\n"), closed: true });
        fence = null;
      } else if (last) {
        fence.push(line);
        segments.push({ kind: "fence", raw: fence.join("\n"), closed: false });
        pendingDirective = true;
      } else {
        fence.push(line);
      }
      return;
    }
    if (trimmed === inquiryMarker) {
      endText();
      if (last) {
        segments.push({ kind: "fence", raw: "", closed: false });
        pendingDirective = true;
      } else {
        fence = [];
      }
      return;
    }
    if (last) {
      if (isMarkerBeginning(trimmed)) {
        // Possibly a marker still arriving: keep it off screen until the next line decides.
        endText();
        pendingDirective = true;
      } else {
        current += line;
      }
      return;
    }
    current += `${line}\n`;
  });
  endText();
  return { segments, pendingDirective };
}

export type ReplyBlock = TextBlock | InquiryBlock;

export interface ParsedReply {
  blocks: ReplyBlock[];
  inquiries: Inquiry[];
  visibleText: string;
  malformedCount: number;
}

export interface ParseAssistantReplyOptions {
  redactions?: readonly Redaction[];
  now?: number;
  terminal?: boolean;
  /** Puts placeholders back; the de-identification's own by default. */
  reidentify?: (text: string, redactions: readonly Redaction[]) => string;
}

const cachedTurns = 4;

/** The text blocks of the last parse of the most recently parsed turns, oldest first. */
export const replyBlockCache = new Map<string, Map<string, TextBlock>>();

/** Records the text blocks of a turn's latest parse, forgetting the least recently parsed turn. */
export function rememberReplyBlocks(turnId: string, blocks: Map<string, TextBlock>): void {
  replyBlockCache.delete(turnId);
  replyBlockCache.set(turnId, blocks);
  while (replyBlockCache.size > cachedTurns) {
    const oldest = replyBlockCache.keys().next().value;
    if (oldest === undefined) break;
    replyBlockCache.delete(oldest);
  }
}

function parseJson(raw: string): unknown {
  try {
    return JSON.parse(raw);
  } catch {
    return undefined;
  }
}

export interface FenceContext {
  turnId: string;
  fenceNumber: number;
  now: number;
  restore: (text: string) => string;
  /** The ids of the blocks before the fence. */
  usedIds: ReadonlySet<string>;
}

/** The inquiry a closed fence asks, or null when its payload cannot be shown. */
export function closedFenceInquiry(raw: string, context: FenceContext): Inquiry | null {
  const payload = validateInquiryPayload(parseJson(raw));
  if (payload === null) return null;
  // A model that repeats an id within one reply must not make two questions one.
  if (payload.id !== undefined && context.usedIds.has(payload.id)) delete payload.id;
  return buildInquiry(payload, context);
}

/** Restoring as the reply parser does: untouched without redactions. */
export function replyRestorer(
  redactions: readonly Redaction[],
  reidentify: (text: string, redactions: readonly Redaction[]) => string = defaultReidentify,
): (text: string) => string {
  return redactions.length > 0 ? (value: string) => reidentify(value, redactions) : (value: string) => value;
}

export function parseAssistantReply(turnId: string, text: string, options: ParseAssistantReplyOptions = {}): ParsedReply {
  const reply = typeof text === "string" ? text : "";
  const restore = replyRestorer(options.redactions ?? [], options.reidentify);
  const now = typeof options.now === "number" && Number.isFinite(options.now) ? options.now : Date.now();
  const terminal = options.terminal === true;

  const previous = replyBlockCache.get(turnId);
  const textBlocks = new Map<string, TextBlock>();
  const blocks: ReplyBlock[] = [];
  const inquiries: Inquiry[] = [];
  const usedIds = new Set<string>();
  let malformedCount = 0;

  const addText = (id: string, value: string) => {
    const earlier = previous?.get(id);
    const block: TextBlock = earlier && earlier.text === value ? earlier : { id, type: "text", text: value };
    textBlocks.set(id, block);
    usedIds.add(id);
    blocks.push(block);
  };

  const { segments, pendingDirective } = splitReplySegments(reply);
  let fenceNumber = 0;
  segments.forEach((segment, q) => {
    const segmentId = `${turnId}-seg-${q}`;
    if (segment.kind === "text") {
      const restored = restore(segment.text).trim();
      if (restored !== "") addText(segmentId, restored);
      return;
    }
    fenceNumber += 1;
    if (!segment.closed) {
      if (terminal) {
        malformedCount += 1;
        addText(segmentId, inquiryFallbackText);
      }
      return;
    }
    const inquiry = closedFenceInquiry(segment.raw, { turnId, fenceNumber, now, restore, usedIds });
    if (inquiry === null) {
      malformedCount += 1;
      if (terminal) addText(segmentId, inquiryFallbackText);
      return;
    }
    usedIds.add(inquiry.id);
    inquiries.push(inquiry);
    blocks.push({ id: inquiry.id, type: "inquiry", inquiry });
  });

  const lastSegment = segments.at(-1);
  if (terminal && pendingDirective && !(lastSegment?.kind === "fence" && !lastSegment.closed)) {
    const heldBack = restore(reply.slice(reply.lastIndexOf("\n") + 1)).trim();
    if (heldBack !== "") addText(`${turnId}-seg-${segments.length}`, heldBack);
  }

  rememberReplyBlocks(turnId, textBlocks);
  return {
    blocks,
    inquiries,
    visibleText: blocks.flatMap((block) => (block.type === "text" ? [block.text] : [])).join("\n"),
    malformedCount,
  };
}
