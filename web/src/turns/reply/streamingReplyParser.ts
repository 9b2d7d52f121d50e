// The streamed reply parsed as it grows: segments that have ended are kept, and each frame reads
// only the text it adds and the line still arriving (of a text line, only what the segment has not
// taken yet), so a frame costs what arrived, not the reply's length. Every result equals the whole
// shown text parsed at once, not terminal.
import type { GrowingText } from "../../lib/growingText";
import type { TextBlock } from "../../records/contentBlock";
import type { Redaction } from "../../records/chatTypes";
import type { Inquiry } from "../../records/inquiryTypes";
import { inquiryMarker } from "./inquiry";
import {
  closedFenceInquiry,
  fenceClose,
  isMarkerBeginning,
  rememberReplyBlocks,
  replyRestorer,
  type ParsedReply,
  type ReplyBlock,
} from "./replyParser";
import { createSegmentRestore, isBlankAt, type SegmentRestore } from "./segmentRestore";

export interface StreamedParse extends ParsedReply {
  /** The visible text as it grows while the reply is one text block, else null. */
  growing: GrowingText | null;
}

export interface StreamingReplyParser {
  /** The parse of the shown text grown by `added`. */
  append(added: string): StreamedParse;
  /** The parse of the shown text; a text shorter than the last one starts afresh. */
  advance(shownText: string): StreamedParse;
}

export interface StreamingReplyParserOptions {
  redactions?: readonly Redaction[];
  /** The time of a parse that creates an inquiry. */
  now?: () => number;
}

function isBlankFrom(text: string, from: number, to: number): boolean {
  for (let i = from; i < to; i += 1) if (!isBlankAt(text, i)) return false;
  return true;
}

// Whether a line still being received can end up as the marker or its beginning: its end-trimmed
// form so far is a beginning of the marker. Only that beginning and the blanks after it are read.
function mayBecomeMarker(line: string): boolean {
  let i = 0;
  while (i < line.length && i < inquiryMarker.length && line[i] === inquiryMarker[i]) i += 1;
  return isBlankFrom(line, i, line.length);
}

function isFenceClose(line: string): boolean {
  return line.length >= fenceClose.length && line.startsWith(fenceClose) && isBlankFrom(line, fenceClose.length, line.length);
}

interface TextSegment {
  mode: "text";
  restore: SegmentRestore;
  /** Whether the line still arriving goes into the segment as it comes; not while it may become the marker. */
  lineTaken: boolean;
}

interface FenceSegment {
  mode: "fence";
  lines: string[];
  number: number;
  /** The fence closed by a last line that may still grow, kept so its inquiry is built once. */
  closing: { lines: number; inquiry: Inquiry | null } | null;
}

// Text blocks are never empty, so an empty visible text means there is none yet.
function joinVisible(visible: string, text: string): string {
  return visible === "" ? text : `${visible}\n${text}`;
}

export function createStreamingReplyParser(turnId: string, options: StreamingReplyParserOptions = {}): StreamingReplyParser {
  const redactions = options.redactions ?? [];
  const now = options.now ?? Date.now;
  const restore = replyRestorer(redactions);

  let seen!: number;
  // The line still arriving: whole, or in a text segment that takes it, only what it has not taken.
  let line!: string;
  let segmentCount!: number;
  let fenceCount!: number;
  let malformedCount!: number;
  let blocks!: ReplyBlock[];
  let inquiries!: Inquiry[];
  let visibleText!: string;
  let usedIds!: Set<string>;
  let textBlocks!: Map<string, TextBlock>;
  let open!: TextSegment | FenceSegment;
  let lastTextBlock!: TextBlock | null;
  let lastGrowing!: GrowingText | null;

  const newText = (): TextSegment => ({ mode: "text", restore: createSegmentRestore(redactions), lineTaken: false });

  function reset(): void {
    seen = segmentCount = fenceCount = malformedCount = 0;
    line = "";
    blocks = [];
    inquiries = [];
    visibleText = "";
    usedIds = new Set();
    textBlocks = new Map();
    open = newText();
    lastTextBlock = null;
    lastGrowing = null;
  }
  reset();

  const textId = () => `${turnId}-seg-${segmentCount}`;

  // The same block as last time when its text did not change, so the card can skip it. `same`
  // answers that without reading a growing text, which would join it.
  function textBlock(id: string, text: string, same?: boolean): TextBlock {
    const earlier = lastTextBlock;
    const block: TextBlock = earlier && earlier.id === id && (same ?? earlier.text === text) ? earlier : { id, type: "text", text };
    lastTextBlock = block;
    return block;
  }

  function keepText(text: string): void {
    const block = textBlock(textId(), text);
    textBlocks.set(block.id, block);
    usedIds.add(block.id);
    blocks.push(block);
    visibleText = joinVisible(visibleText, text);
  }

  function keepInquiry(inquiry: Inquiry | null): void {
    if (inquiry === null) {
      malformedCount += 1;
      return;
    }
    usedIds.add(inquiry.id);
    inquiries.push(inquiry);
    blocks.push({ id: inquiry.id, type: "inquiry", inquiry });
  }

  function fenceInquiry(fence: FenceSegment): Inquiry | null {
    if (fence.closing?.lines === fence.lines.length) return fence.closing.inquiry;
    const inquiry = closedFenceInquiry(fence.lines.join("\n"), {
      turnId,
      fenceNumber: fence.number,
      now: now(),
      restore,
      usedIds,
    });
    fence.closing = { lines: fence.lines.length, inquiry };
    return inquiry;
  }

  function endText(segment: TextSegment): void {
    if (!segment.restore.started) return;
    const text = segment.restore.shown();
    if (text !== "") keepText(text);
    segmentCount += 1;
  }

  function openFence(segment: TextSegment): void {
    endText(segment);
    fenceCount += 1;
    open = { mode: "fence", lines: [], number: fenceCount, closing: null };
    segmentCount += 1;
  }

  // A whole line has arrived (`rest`: what of it is in `line`, without its line feed).
  function takeLine(rest: string): void {
    if (open.mode === "fence") {
      if (isFenceClose(rest)) {
        keepInquiry(fenceInquiry(open));
        open = newText();
      } else {
        open.lines.push(rest);
      }
      return;
    }
    const segment = open;
    if (!segment.lineTaken && rest.trimEnd() === inquiryMarker) {
      openFence(segment);
      return;
    }
    segment.restore.append(`${rest}\n`);
    segment.lineTaken = false;
  }

  // The kept blocks, plus what the line still arriving adds as the last line of the reply.
  function withLastLine(): StreamedParse {
    let last: ReplyBlock | null = null;
    let growing: GrowingText | null = null;
    let lastMalformed = 0;
    if (open.mode === "fence") {
      if (isFenceClose(line)) {
        const inquiry = fenceInquiry(open);
        if (inquiry === null) lastMalformed = 1;
        else last = { id: inquiry.id, type: "inquiry", inquiry };
      }
    } else {
      const opened = openTextBlock(open);
      last = opened?.block ?? null;
      if (opened && blocks.length === 0) growing = opened.growing;
    }
    return {
      growing,
      blocks: last === null ? [...blocks] : [...blocks, last],
      inquiries: last?.type === "inquiry" ? [...inquiries, last.inquiry] : [...inquiries],
      visibleText: last?.type === "text" ? joinVisible(visibleText, last.text) : visibleText,
      malformedCount: malformedCount + lastMalformed,
    };
  }

  function openTextBlock(segment: TextSegment): { block: TextBlock; growing: GrowingText } | null {
    let extra = "";
    if (!segment.lineTaken && !mayBecomeMarker(line)) segment.lineTaken = true;
    if (segment.lineTaken) {
      segment.restore.append(line);
      line = "";
    } else {
      const trimmed = line.trimEnd();
      // A marker or its beginning ends the segment here and shows nothing of itself yet.
      if (trimmed !== inquiryMarker && !isMarkerBeginning(trimmed)) extra = line;
    }
    const id = textId();
    const read = segment.restore.started || extra !== "" ? segment.restore.read(extra) : null;
    if (read === null || read.frame.length === 0) {
      textBlocks.delete(id);
      return null;
    }
    const growing = read.frame;
    const earlier = lastGrowing;
    const same = earlier !== null && earlier.pieces === growing.pieces && earlier.count === growing.count && earlier.tail === growing.tail;
    lastGrowing = growing;
    const block = textBlock(id, read.text, same);
    textBlocks.set(id, block);
    return { block, growing };
  }

  function append(added: string): StreamedParse {
    seen += added.length;
    let rest = line + added;
    for (let end = rest.indexOf("\n"); end !== -1; end = rest.indexOf("\n")) {
      takeLine(rest.slice(0, end));
      rest = rest.slice(end + 1);
    }
    line = rest;
    const parsed = withLastLine();
    rememberReplyBlocks(turnId, textBlocks);
    return parsed;
  }

  return {
    append,
    advance(shownText) {
      const text = typeof shownText === "string" ? shownText : "";
      if (text.length < seen) reset();
      return append(text.slice(seen));
    },
  };
}
