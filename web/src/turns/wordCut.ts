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
const tailWindow = 256;

function lastWordStart(text: string, segmenter: WordSegmenter): number | null {
  const start = Math.max(0, text.length - tailWindow);
  if (start > 0) {
    const last = segmenter.segment(text.slice(start)).containing(text.length - start - 1);
    if (last && last.index > 0) return last.isWordLike ? start + last.index : null;
  }
  const last = segmenter.segment(text).containing(text.length - 1);
  if (!last) return null;
  return last.isWordLike ? last.index : null;
}

/**
 * How many characters of the streamed text to show in this frame: the text up to the start
 * of a trailing word still arriving, never fewer than were shown in the previous frame.
 */
export function streamedTextLength(
  text: string,
  previousLength: number,
  segmenter: WordSegmenter | null = wordSegmenter,
): number {
  let length = text.length;
  // Only the last character is read: an anchored pattern would still walk the whole text.
  if (segmenter && length > 0 && !/\s/u.test(text[length - 1])) {
    const start = lastWordStart(text, segmenter);
    if (start !== null) length = start;
  }
  return Math.min(text.length, Math.max(length, previousLength));
}
