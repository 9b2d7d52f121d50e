// How tall a message's Markdown is drawn, estimated from its source the way the prose styles lay
// it out: blocks 12 px apart (15 before a heading), headings on 20 px lines, code on 20 px lines
// inside 9 px padding, table rows of 21 px that never wrap (the rule row draws nothing), list
// items and quotes indented. Counting the source's lines took every blank line, rule row and
// fence for a line of text, and left empty room under long replies.
import { fenceMarkerOf, isBlankLine, isCompleteDelimiterRow, isListLine, isQuoteLine, isTableLine } from "../cards/markdownBlocks";
import { openLineLength, opensAsText } from "../cards/plainText";
import { lastLineStart, settledLength, textBetween, textFrom, type GrowingText } from "../lib/growingText";
import { wrappedLineCount, wrappedOpenLineCount } from "../ui/textMetrics";

const blockGap = 12;
const headingGap = 15;
const headingLineHeight = 20;
const codeLineHeight = 20;
const codePadding = 9;
const tableRowHeight = 21;
const listIndent = 16;
const quoteIndent = 11;

const headingPattern = /^ {0,3}#{1,6}(?:\s+|$)/;
const listMarkerPattern = /^\s*(?:[-*+]|\d{1,9}[.)])\s*/;
const quoteMarkerPattern = /^\s*>\s?/;

type Block = { heading: boolean; height: number };

// A streaming reply's source only grows at its end and is measured again every frame. The scan
// holds no state at a blank line outside a fence, so the blocks before the last such line are
// kept as a running sum with the source up to it, and a longer source that starts with that
// text is scanned on from there. A growing source is known by its pieces, up to a blank line in
// its settled part, so it is never joined whole to compare.
type ScannedPrefix = { width: number; lineHeight: number; prefix: string | GrowingText; length: number; total: number; blocks: number };
const scannedPrefixes: ScannedPrefix[] = [];
const scannedPrefixLimit = 8;

function continues(source: string | GrowingText, known: ScannedPrefix): boolean {
  if (typeof source === "string") return typeof known.prefix === "string" && source.startsWith(known.prefix);
  return typeof known.prefix !== "string" && known.prefix.pieces === source.pieces;
}

function longestScannedPrefix(source: string | GrowingText, width: number, lineHeight: number): ScannedPrefix | null {
  let best: ScannedPrefix | null = null;
  for (const known of scannedPrefixes) {
    if (known.width !== width || known.lineHeight !== lineHeight || known.length > source.length) continue;
    if ((best === null || known.length > best.length) && continues(source, known)) best = known;
  }
  return best;
}

function rememberScannedPrefix(prefix: ScannedPrefix): void {
  scannedPrefixes.unshift(prefix);
  if (scannedPrefixes.length > scannedPrefixLimit) scannedPrefixes.pop();
}

// A long last line that goes on a paragraph is scanned as this one line, which opens no block
// either, and wraps as the growing text's line: it is never joined whole.
const openLineStandIn = "\u0001";

function openLineOf(source: GrowingText, offset: number): { text: GrowingText; start: number } | null {
  const start = lastLineStart(source);
  if (start < offset || source.length - start < openLineLength || !opensAsText(textBetween(source, start, start + 16))) return null;
  return { text: source, start };
}

/** Height in pixels of `source` drawn as Markdown at `width`, its text lines `lineHeight` apart. */
export function markdownTextHeight(source: string | GrowingText, width: number, lineHeight: number): number {
  const known = longestScannedPrefix(source, width, lineHeight);
  const offset = known?.length ?? 0;
  let open = typeof source !== "string" ? openLineOf(source, offset) : null;
  const before = open !== null ? textBetween(open.text, offset, open.start) : "";
  // A line of the text itself must never be taken for the stand-in.
  if (before.includes(openLineStandIn)) open = null;
  const text =
    typeof source !== "string" ? (open !== null ? before + openLineStandIn : textFrom(source, offset)) : offset === 0 ? source : source.slice(offset);
  const lines = text.split("\n");
  const wrapped = (line: string, at: number) =>
    (open !== null && line === openLineStandIn ? wrappedOpenLineCount(open.text, open.start, Math.max(1, at)) : wrappedLineCount(line, Math.max(1, at))) * lineHeight;
  let total = known?.total ?? 0;
  let count = known?.blocks ?? 0;
  const add = (block: Block) => {
    total += block.height + (count === 0 ? 0 : block.heading ? headingGap : blockGap);
    count += 1;
  };
  const blocks = { push: add };
  // The latest blank line the scan reached between blocks, with the characters before it and after.
  let resume: { line: number; total: number; blocks: number } | null = null;
  let index = 0;
  // Lines from `index` that satisfy `keep`, consumed.
  const run = (keep: (line: string) => boolean): string[] => {
    const taken: string[] = [];
    while (index < lines.length && keep(lines[index])) taken.push(lines[index++]);
    return taken;
  };
  const startsBlock = (line: string) =>
    isBlankLine(line) || fenceMarkerOf(line) !== null || isTableLine(line) || headingPattern.test(line) || isListLine(line) || isQuoteLine(line);

  while (index < lines.length) {
    const line = lines[index];
    const fence = fenceMarkerOf(line);
    if (isBlankLine(line)) {
      index += 1;
      // The last line may still grow, so only a blank line with a line after it ends a block for good.
      if (index < lines.length) resume = { line: index, total, blocks: count };
    } else if (fence) {
      index += 1;
      const body = run((next) => {
        const closing = fenceMarkerOf(next);
        return !(closing && closing.marker.char === fence.marker.char && closing.marker.length >= fence.marker.length && closing.rest.trim() === "");
      });
      index += 1;
      blocks.push({ heading: false, height: 2 * codePadding + codeLineHeight * Math.max(1, body.length) });
    } else if (isTableLine(line)) {
      const rows = run(isTableLine).filter((row) => !isCompleteDelimiterRow(row));
      blocks.push({ heading: false, height: tableRowHeight * rows.length });
    } else if (headingPattern.test(line)) {
      index += 1;
      blocks.push({ heading: true, height: headingLineHeight * wrappedLineCount(line.replace(headingPattern, ""), Math.max(1, width)) });
    } else if (isListLine(line)) {
      const items = run((next) => !isBlankLine(next) && (isListLine(next) || !startsBlock(next)));
      const height = items.reduce((sum, item) => sum + wrapped(item.replace(listMarkerPattern, ""), width - listIndent), 0);
      blocks.push({ heading: false, height });
    } else if (isQuoteLine(line)) {
      const quoted = run(isQuoteLine);
      blocks.push({ heading: false, height: quoted.reduce((sum, next) => sum + wrapped(next.replace(quoteMarkerPattern, ""), width - quoteIndent), 0) });
    } else {
      // Every line of a paragraph is a line break of its own.
      const paragraph = [line, ...((index += 1), run((next) => !startsBlock(next)))];
      blocks.push({ heading: false, height: paragraph.reduce((sum, next) => sum + wrapped(next, width), 0) });
    }
  }
  if (resume !== null) {
    let length = offset;
    for (let line = 0; line < resume.line; line += 1) length += lines[line].length + 1;
    const prefix = typeof source === "string" ? source.slice(0, length) : length <= settledLength(source) ? source : null;
    if (prefix !== null) rememberScannedPrefix({ width, lineHeight, prefix, length, total: resume.total, blocks: resume.blocks });
  }
  return total;
}
