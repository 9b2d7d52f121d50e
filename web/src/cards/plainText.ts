// Text Markdown leaves as it is, drawn without the parser: a whole paragraph, or the long last
// line of a streaming reply judged as it grows.
import { settledLength, textBetween, type GrowingText } from "../lib/growingText";

// A last line at least this long is read from the growing text, not joined into a block.
export const openLineLength = 256;

// Plain: no mark, entity, autolink or line that could open a block. The
// letter classes cost ten times the plain ones, so they are tried only on text that needs them.
// A bare repeated class, not a repeated group: the desktop window's engine keeps backtracking
// state for each pass of a group, 76 ms on a 120,000-character paragraph instead of 0.2.
const plainAsciiParagraphPattern = /^[A-Za-z0-9][A-Za-z0-9 ,.;:?'"()%-]*$/;
const plainParagraphPattern = /^[\p{L}\p{N}][\p{L}\p{N} ,.;:?'"()%-]*$/u;
const nonAsciiPattern = /[^\x00-\x7f]/;
const orderedListStartPattern = /^\d{1,9}[.)](?: |$)/;

function isPlainParagraph(block: string): boolean {
  return plainAsciiParagraphPattern.test(block) || (nonAsciiPattern.test(block) && plainParagraphPattern.test(block));
}

// The same judgement a run of characters at a time: any run of a plain paragraph is plain.
const plainAsciiRunPattern = /^[A-Za-z0-9 ,.;:?'"()%-]*$/;
const plainRunPattern = /^[\p{L}\p{N} ,.;:?'"()%-]*$/u;
const plainFirstPattern = /^[\p{L}\p{N}]/u;
const webAddressPattern = /www\./i;

function isPlainRun(run: string): boolean {
  return plainAsciiRunPattern.test(run) || (nonAsciiPattern.test(run) && plainRunPattern.test(run));
}

// How far each growing text's open line was found plain: each frame reads its new text only.
const checkedLines = new WeakMap<readonly string[], { start: number; checkedTo: number; plain: boolean }>();

/**
 * Whether a line that starts with `head` (its first 16 characters or more) opens no block but a
 * paragraph, and goes on one whatever follows: it starts with a letter or a number and no list.
 */
export function opensAsText(head: string): boolean {
  return plainFirstPattern.test(head) && !orderedListStartPattern.test(head);
}

/** Whether the line from `start` to the end of `text` is one `plainParagraphText` draws as it is. */
export function isPlainOpenLine(text: GrowingText, start: number): boolean {
  if (!opensAsText(textBetween(text, start, start + 16))) return false;
  let known = checkedLines.get(text.pieces);
  if (!known || known.start !== start || known.checkedTo > text.length) known = { start, checkedTo: start, plain: true };
  const settled = settledLength(text);
  if (known.plain && known.checkedTo < settled) {
    // Three characters before the new ones, for an address cut between two frames.
    const read = Math.max(start, known.checkedTo - 3);
    const plain = isPlainRun(textBetween(text, known.checkedTo, settled)) && !webAddressPattern.test(textBetween(text, read, settled));
    known = { start, checkedTo: settled, plain };
  }
  checkedLines.set(text.pieces, known);
  if (!known.plain) return false;
  const read = Math.max(start, known.checkedTo - 3);
  return (
    isPlainRun(textBetween(text, known.checkedTo, text.length)) &&
    !webAddressPattern.test(textBetween(text, read, text.length)) &&
    !/\s/.test(textBetween(text, text.length - 1, text.length))
  );
}

/** The text a one-line paragraph without any Markdown renders as, or null for any other block. */
export function plainParagraphText(block: string): string | null {
  if (!isPlainParagraph(block) || orderedListStartPattern.test(block) || /www\./i.test(block)) return null;
  return block.trimEnd();
}
