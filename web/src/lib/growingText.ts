// A text that grows at its end a frame at a time, kept in pieces that never change once written.
// Joining a growing text into one string copies all of it, and an engine joins a string built by
// appending the first time anything reads it: a reader that did so once a frame would copy the
// whole text once a frame. A reader of a growing text remembers where it read to and reads on
// from there instead.

export interface GrowingText {
  /** Shared by every frame of one text, and only ever appended to. */
  readonly pieces: readonly string[];
  /** Where each piece ends in the text. */
  readonly ends: readonly number[];
  /** How many of `pieces` this frame holds; they never change in a later frame. */
  readonly count: number;
  /** What follows them: a later frame may write it differently. */
  readonly tail: string;
  readonly length: number;
}

export interface GrowingTextWriter {
  /** Adds a piece that stays as it is in every later frame; an empty piece is left out. */
  append(piece: string): void;
  /** This frame's text: the pieces so far and `tail`. */
  frame(tail: string): GrowingText;
}

export function growingTextWriter(): GrowingTextWriter {
  const pieces: string[] = [];
  const ends: number[] = [];
  return {
    append(piece) {
      if (piece === "") return;
      pieces.push(piece);
      ends.push((ends.at(-1) ?? 0) + piece.length);
    },
    frame(tail) {
      const settled = ends.at(-1) ?? 0;
      return { pieces, ends, count: pieces.length, tail, length: settled + tail.length };
    },
  };
}

/** The length of the part no later frame changes. */
export function settledLength(text: GrowingText): number {
  return text.count === 0 ? 0 : text.ends[text.count - 1];
}

/** The first piece of this frame that ends after `offset`. */
function pieceAfter(text: GrowingText, offset: number): number {
  let low = 0;
  let high = text.count;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (text.ends[middle] <= offset) low = middle + 1;
    else high = middle;
  }
  return low;
}

// The readers of one frame often read it from the same offset (its last block's start, say): each
// frame joins that text once.
const joined = new WeakMap<GrowingText, Map<number, string>>();

/** The text from `from` to its end, joined from the pieces that reach past `from` only. */
export function textFrom(text: GrowingText, from: number): string {
  const start = Math.max(0, from);
  if (start >= settledLength(text)) return text.tail.slice(start - settledLength(text));
  let known = joined.get(text);
  if (!known) joined.set(text, (known = new Map()));
  let read = known.get(start);
  if (read === undefined) known.set(start, (read = join(text, start)));
  return read;
}

function join(text: GrowingText, start: number): string {
  const first = pieceAfter(text, start);
  const pieceStart = first === 0 ? 0 : text.ends[first - 1];
  const parts = [text.pieces[first].slice(start - pieceStart)];
  for (let index = first + 1; index < text.count; index += 1) parts.push(text.pieces[index]);
  parts.push(text.tail);
  return parts.join("");
}

/** The text from `from` up to `to`, joined from the pieces between them only. */
export function textBetween(text: GrowingText, from: number, to: number): string {
  const end = Math.min(to, text.length);
  if (end <= from) return "";
  const settled = settledLength(text);
  if (from >= settled) return text.tail.slice(from - settled, end - settled);
  const parts: string[] = [];
  for (let index = pieceAfter(text, from); index < text.count; index += 1) {
    const pieceStart = index === 0 ? 0 : text.ends[index - 1];
    if (pieceStart >= end) break;
    parts.push(text.pieces[index].slice(Math.max(0, from - pieceStart), end - pieceStart));
  }
  if (end > settled) parts.push(text.tail.slice(0, end - settled));
  return parts.join("");
}

// Where the settled pieces' last line feed is, by text: each frame looks through its new pieces only.
const lineFeeds = new WeakMap<readonly string[], { count: number; after: number }>();

/** Where the text's last line starts: just after its last line feed, or 0. */
export function lastLineStart(text: GrowingText): number {
  const inTail = text.tail.lastIndexOf("\n");
  if (inTail >= 0) return settledLength(text) + inTail + 1;
  let known = lineFeeds.get(text.pieces);
  if (!known || known.count > text.count) known = { count: 0, after: 0 };
  let after = known.after;
  for (let index = text.count - 1; index >= known.count; index -= 1) {
    const at = text.pieces[index].lastIndexOf("\n");
    if (at >= 0) {
      after = (index === 0 ? 0 : text.ends[index - 1]) + at + 1;
      break;
    }
  }
  lineFeeds.set(text.pieces, { count: text.count, after });
  return after;
}

export function wholeText(text: GrowingText): string {
  return textFrom(text, 0);
}

/** Whether `next` is `previous` grown at its end: it starts with all of `previous`'s text. */
export function grewFrom(next: GrowingText, previous: GrowingText): boolean {
  if (next.pieces !== previous.pieces || next.count < previous.count || next.length < previous.length) return false;
  if (previous.tail === "") return true;
  return textFrom(next, settledLength(previous)).startsWith(previous.tail);
}

/** A string or a growing text, as a string; a growing text is joined whole. */
export function textOf(text: string | GrowingText): string {
  return typeof text === "string" ? text : wholeText(text);
}
