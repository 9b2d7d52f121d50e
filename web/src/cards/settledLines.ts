// Where a streaming paragraph's lines can be set apart: the browser breaks lines greedily, so a
// line followed by two more never changes as words arrive, and a block cut where the browser
// broke the line lays out as the same lines.

/** The tops of the lines a text's boxes sit on, in order. */
export function lineTops(boxes: ArrayLike<{ top: number; height: number }>): number[] {
  const tops: number[] = [];
  for (let index = 0; index < boxes.length; index += 1) {
    const box = boxes[index];
    const last = tops.at(-1);
    if (box.height > 0 && (last === undefined || box.top > last + box.height / 2)) tops.push(box.top);
  }
  return tops;
}

/** The first offset in `0..length` whose character sits on the line at `top` or below it. */
export function firstOffsetAtOrBelow(length: number, topAt: (offset: number) => number, top: number): number {
  let low = 0;
  let high = length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (topAt(middle) >= top - 0.5) high = middle;
    else low = middle + 1;
  }
  return low;
}

export interface SettleRule {
  /** Lines the growing text may hold before its settled lines move out. */
  maxLines: number;
  /** Lines kept with the growing text, the last of them still taking words. */
  keepLines: number;
}

/**
 * The offset in the growing text where its settled lines end, or null while it holds few lines
 * or the browser broke the line inside a word.
 */
export function settledEnd(text: string, tops: readonly number[], topAt: (offset: number) => number, rule: SettleRule): number | null {
  if (tops.length <= rule.maxLines) return null;
  const end = firstOffsetAtOrBelow(text.length, topAt, tops[tops.length - rule.keepLines]);
  return end > 0 && end < text.length && text[end - 1] === " " ? end : null;
}

/** The settled pieces of `text` cut at `ends`, and the growing rest; null when the text no longer starts with them. */
export function settledPieces(text: string, ends: readonly number[], settledText: string): { settled: string[]; rest: string } | null {
  if (ends.length === 0 || !text.startsWith(settledText)) return null;
  const settled = ends.map((end, index) => text.slice(index === 0 ? 0 : ends[index - 1], end));
  return { settled, rest: text.slice(settledText.length) };
}
