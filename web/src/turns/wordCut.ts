// Cuts streamed reply text back to a word boundary so a half-received word is not shown.

export interface WordSegmenter {
  segment(input: string): {
    containing(codeUnitIndex?: number): { segment: string; index: number; isWordLike?: boolean } | undefined;
  };
}

type Segments = ReturnType<WordSegmenter["segment"]>;

const noSegments: Segments = { containing: () => undefined };

// Making the segmenter loads the runtime's word rules, about 50 ms that would delay the page's
// first render; it is made when the first reply streams.
function createWordSegmenter(): WordSegmenter | null {
  if (typeof Intl === "undefined" || typeof Intl.Segmenter !== "function") return null;
  let made: WordSegmenter | null | undefined;
  return {
    segment(input) {
      if (made === undefined) {
        try {
          made = new Intl.Segmenter(undefined, { granularity: "word" });
        } catch {
          made = null;
        }
      }
      // No segments: the whole text is shown, as without a segmenter.
      return made ? made.segment(input) : noSegments;
    },
  };
}

/** The page's word segmenter (default locale), or null where the runtime has none. */
export const wordSegmenter: WordSegmenter | null = createWordSegmenter();

// Segmenting only the tail keeps each frame cheap on long replies; a word longer than the
// window falls back to the whole text.
export const tailWindow = 256;

/** The last characters of a text: at most `tailWindow` of them, from `start`, and the whole text for a long word. */
export interface TextTail {
  text: string;
  start: number;
  whole(): string;
}

function lastWordStart(tail: TextTail, segmenter: WordSegmenter): number | null {
  if (tail.start > 0) {
    const last = segmenter.segment(tail.text).containing(tail.text.length - 1);
    if (last && last.index > 0) return last.isWordLike ? tail.start + last.index : null;
  }
  const text = tail.start > 0 ? tail.whole() : tail.text;
  const last = segmenter.segment(text).containing(text.length - 1);
  if (!last) return null;
  return last.isWordLike ? last.index : null;
}

/**
 * How many characters of the streamed text to show in this frame, read from its tail: the text
 * up to the start of a trailing word still arriving, never fewer than were shown in the previous frame.
 */
export function streamedTailLength(tail: TextTail, previousLength: number, segmenter: WordSegmenter | null = wordSegmenter): number {
  const total = tail.start + tail.text.length;
  let length = total;
  if (segmenter && total > 0 && !/\s/u.test(tail.text[tail.text.length - 1])) {
    const start = lastWordStart(tail, segmenter);
    if (start !== null) length = start;
  }
  return Math.min(total, Math.max(length, previousLength));
}

/** The same cut over the whole text. */
export function streamedTextLength(
  text: string,
  previousLength: number,
  segmenter: WordSegmenter | null = wordSegmenter,
): number {
  const start = Math.max(0, text.length - tailWindow);
  return streamedTailLength({ text: text.slice(start), start, whole: () => text }, previousLength, segmenter);
}
