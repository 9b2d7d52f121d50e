// Splitting a message into Markdown blocks, and repairing the last block of
// a reply that is still streaming so half-written syntax never flashes.
import { grewFrom, lastLineStart, textBetween, textFrom, textOf, type GrowingText } from "../lib/growingText";
import { isPlainOpenLine, openLineLength } from "./plainText";

const fenceLinePattern = /^[ \t]{0,3}(`{3,}|~{3,})(.*)$/;
const listLinePattern = /^\s*(?:[-*+]|\d{1,9}[.)])(?:\s|$)/;
const quoteLinePattern = /^\s*>/;
const blankLinePattern = /^\s*$/;
const tableLinePattern = /^\s*\|/;
const indentedContinuationPattern = /^\s{2,}\S/;
const indentedCodePattern = /^(?: {4}|\t)/;
const completeDelimiterRowPattern = /^\s*\|?(?:\s*:?-+:?\s*\|)+\s*:?-*:?\s*$/;
const partialDelimiterRowPattern = /^\s*\|?[\s:|-]*$/;
const delimiterDebrisPattern = /^[\s|:-]*$/;
const bareHeadingMarkPattern = /^\s*#{1,6}\s*$/;

export type FenceMarker = { char: "`" | "~"; length: number };

export function fenceMarkerOf(line: string): { marker: FenceMarker; rest: string } | null {
  const match = fenceLinePattern.exec(line);
  if (!match) return null;
  const run = match[1];
  return { marker: { char: run[0] as "`" | "~", length: run.length }, rest: match[2] };
}

export function isListLine(line: string): boolean {
  return listLinePattern.test(line);
}

export function isQuoteLine(line: string): boolean {
  return quoteLinePattern.test(line);
}

export function isBlankLine(line: string): boolean {
  return blankLinePattern.test(line);
}

export function isTableLine(line: string): boolean {
  return tableLinePattern.test(line);
}

export function isCompleteDelimiterRow(line: string): boolean {
  return completeDelimiterRowPattern.test(line);
}

export function isPartialDelimiterRow(line: string): boolean {
  return partialDelimiterRowPattern.test(line);
}

export function isDelimiterDebris(line: string): boolean {
  return line.includes("|") && delimiterDebrisPattern.test(line);
}

export function isBareHeadingMark(line: string): boolean {
  return bareHeadingMarkPattern.test(line);
}

function closesFence(opening: FenceMarker, candidate: FenceMarker): boolean {
  return candidate.char === opening.char && candidate.length >= opening.length;
}

/** Whether a blank line inside the block `head` starts keeps the block going. */
function blankContinues(head: string, next: string | undefined): boolean {
  if (next === undefined) return false;
  if (isListLine(head)) return isListLine(next) || indentedContinuationPattern.test(next);
  if (isQuoteLine(head)) return isQuoteLine(next);
  // Indented code keeps its blank lines while the code goes on.
  if (indentedCodePattern.test(head)) return indentedCodePattern.test(next);
  return false;
}

/** A block of the source and the offset its first line starts at. */
export interface SourceBlock {
  text: string;
  start: number;
}

// Blocks start at a line start with nothing open, so a split can resume at any block's start.
// `text` is the source from offset `from` on.
function splitFrom(text: string, from: number): SourceBlock[] {
  const lines = text.split("\n");
  const blocks: SourceBlock[] = [];
  let current: string[] = [];
  let currentStart = from;
  let lineStart = from;
  let fence: FenceMarker | null = null;

  const flush = () => {
    if (current.some((line) => !isBlankLine(line))) blocks.push({ text: current.join("\n"), start: currentStart });
    current = [];
  };
  const push = (line: string, start: number) => {
    if (current.length === 0) currentStart = start;
    current.push(line);
  };

  for (let i = 0; i < lines.length; lineStart += lines[i].length + 1, i += 1) {
    const line = lines[i];
    if (fence) {
      push(line, lineStart);
      const closing = fenceMarkerOf(line);
      if (closing && closesFence(fence, closing.marker) && isBlankLine(closing.rest)) {
        fence = null;
        flush();
      }
      continue;
    }
    const opening = fenceMarkerOf(line);
    if (opening) {
      flush();
      push(line, lineStart);
      fence = opening.marker;
      continue;
    }
    if (isBlankLine(line)) {
      let next: string | undefined;
      for (let j = i + 1; j < lines.length; j += 1) {
        if (!isBlankLine(lines[j])) {
          next = lines[j];
          break;
        }
      }
      const head = current.find((candidate) => !isBlankLine(candidate)) ?? "";
      if (blankContinues(head, next)) push(line, lineStart);
      else flush();
      continue;
    }
    push(line, lineStart);
  }
  flush();
  return blocks;
}

export function splitMarkdownBlocks(source: string): string[] {
  return splitFrom(source, 0).map((block) => block.text);
}

export interface BlockSplit {
  source: string | GrowingText;
  blocks: SourceBlock[];
  /**
   * Where a growing source's last line starts when that line is long and a paragraph of its own
   * without Markdown: it is then no block of `blocks`, and is drawn from the growing text.
   */
  openLine: number | null;
}


function sourceFrom(source: string | GrowingText, from: number): string {
  return typeof source === "string" ? source.slice(from) : textFrom(source, from);
}

function grewOn(source: string | GrowingText, previous: string | GrowingText): boolean {
  if (typeof source === "string") return typeof previous === "string" && source.startsWith(previous);
  return typeof previous !== "string" && grewFrom(source, previous);
}

/**
 * The split of `source`, reusing `previous` when `source` only grew. Whether a block goes on past
 * a blank line depends on the next block's first line, so a block is settled once that line is
 * whole: the split resumes at the last block, or at the one before while the last block's first
 * line was still growing ("1" after a list can become "1. step").
 */
export function continueSplit(previous: BlockSplit | null, source: string | GrowingText): BlockSplit {
  const blocks = previous?.blocks ?? [];
  const last = blocks.at(-1);
  if (!previous || !last || !grewOn(source, previous.source)) return { source, ...splitOn(source, 0) };
  // A block before an open line has the open line after it.
  const firstLineWhole = previous.openLine !== null || sourceFrom(previous.source, last.start).includes("\n");
  const kept = firstLineWhole || blocks.length === 1 ? blocks.length - 1 : blocks.length - 2;
  const from = blocks[kept].start;
  const { blocks: added, openLine } = splitOn(source, from);
  return { source, blocks: [...blocks.slice(0, kept), ...added], openLine };
}

// The split from `from` on. A long plain last line splits as any line that starts with a letter
// does, so "x" stands in for it: the blocks before it are those of the whole text.
function splitOn(source: string | GrowingText, from: number): { blocks: SourceBlock[]; openLine: number | null } {
  if (typeof source !== "string") {
    const line = lastLineStart(source);
    if (line >= from && source.length - line >= openLineLength && isPlainOpenLine(source, line)) {
      const blocks = splitFrom(textBetween(source, from, line) + "x", from);
      if (blocks.at(-1)?.start === line) return { blocks: blocks.slice(0, -1), openLine: line };
    }
  }
  return { blocks: splitFrom(sourceFrom(source, from), from), openLine: null };
}

// A link reference or footnote definition serves the whole text, so such a text is parsed whole.
const definitionLinePattern = /^ {0,3}\[[^\]\n]+\]:/m;

export function hasDefinitions(source: string): boolean {
  return definitionLinePattern.test(source);
}

// Every line but a blank one is in a block, so the source has definitions when a block has. A
// settled block is asked once: a streaming reply's blocks are asked again each frame.
const blockDefinitions = new WeakMap<SourceBlock, boolean>();

function blockHasDefinitions(block: SourceBlock): boolean {
  let known = blockDefinitions.get(block);
  if (known === undefined) {
    known = hasDefinitions(block.text);
    blockDefinitions.set(block, known);
  }
  return known;
}

function hasOpenFence(lines: readonly string[]): boolean {
  let open: FenceMarker | null = null;
  for (const line of lines) {
    const found = fenceMarkerOf(line);
    if (!found) continue;
    if (!open) open = found.marker;
    else if (closesFence(open, found.marker)) open = null;
  }
  return open !== null;
}

function columnCount(row: string): number {
  let text = row.trim();
  if (text.startsWith("|")) text = text.slice(1);
  if (text.endsWith("|")) text = text.slice(0, -1);
  return Math.max(1, text.split("|").length);
}

export function syntheticDelimiterRow(columns: number): string {
  return "|" + " --- |".repeat(Math.max(1, columns));
}

export function repairStreamingBlock(block: string): string {
  const lines = block.split("\n");
  if (hasOpenFence(lines)) return block;

  while (lines.length > 0 && isDelimiterDebris(lines[lines.length - 1])) lines.pop();
  if (lines.length === 0) return "";

  const first = lines[0];
  if (isTableLine(first)) {
    const delimiter = syntheticDelimiterRow(columnCount(first));
    if (lines.length === 1) return `${first}\n${delimiter}`;
    const second = lines[1];
    if (!isCompleteDelimiterRow(second)) {
      const rest = isPartialDelimiterRow(second) ? lines.slice(2) : lines.slice(1);
      return [first, delimiter, ...rest].join("\n");
    }
  }

  if (isBareHeadingMark(lines[lines.length - 1])) return lines.slice(0, -1).join("\n");

  lines[lines.length - 1] = repairLastLine(lines[lines.length - 1]);
  return lines.join("\n");
}

function countOccurrences(text: string, marker: string): number {
  let count = 0;
  for (let at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + marker.length)) count += 1;
  return count;
}

function dropLastOccurrenceIfOdd(text: string, marker: string): string {
  if (countOccurrences(text, marker) % 2 === 0) return text;
  // The last non-overlapping match, found left to right.
  let last = -1;
  for (let at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + marker.length)) last = at;
  return text.slice(0, last) + text.slice(last + marker.length);
}

export function repairLastLine(line: string): string {
  let text = line;

  const linkOpen = text.lastIndexOf("](");
  if (linkOpen >= 0 && !text.includes(")", linkOpen + 2)) {
    const bracket = text.lastIndexOf("[", linkOpen);
    if (bracket >= 0) text = text.slice(0, bracket) + text.slice(bracket + 1, linkOpen);
  }

  const lone = text.lastIndexOf("[");
  if (lone >= 0 && !text.includes("]", lone + 1)) text = text.slice(0, lone) + text.slice(lone + 1);

  for (const marker of ["`", "~~", "**"]) text = dropLastOccurrenceIfOdd(text, marker);
  if (!text.includes("**")) text = dropLastOccurrenceIfOdd(text, "*");

  return text;
}

/** Whether a split draws its open line apart: a text with definitions is drawn whole instead. */
export function drawsOpenLine(split: BlockSplit): boolean {
  return split.openLine !== null && !split.blocks.some(blockHasDefinitions);
}

/**
 * The blocks of a split to draw: one block for a text with definitions, the last one repaired
 * while streaming. An open line drawn apart is not among them, and needs no repair.
 */
export function drawnBlocks(split: BlockSplit, streaming: boolean): string[] {
  const { source, blocks } = split;
  if (split.openLine !== null) return drawsOpenLine(split) ? blocks.map((block) => block.text) : [textOf(source)];
  const last = blocks.at(-1);
  if (!last) return [];
  const repaired = streaming ? repairStreamingBlock(last.text) : last.text;
  if (blocks.some(blockHasDefinitions)) return [textOf(source).slice(0, last.start) + repaired];
  return [...blocks.slice(0, -1).map((block) => block.text), repaired];
}
