import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { FrameScheduler } from "./ports";
import { scheduleStreamFrame } from "./replyStreaming";
import { streamedTextLength, wordSegmenter } from "./wordCut";

function manualFrames(): FrameScheduler & { flush(): void } {
  let pending: (() => void) | null = null;
  return {
    request(callback) {
      pending = callback;
      return 1;
    },
    cancel() {
      pending = null;
    },
    flush() {
      const run = pending;
      pending = null;
      run?.();
    },
  };
}

// Words of every length around the tail window, blanks and punctuation, so cuts fall in and out of it.
const piece = fc.oneof(
  fc.constantFrom("Hello", " ", "\n", "SpO₂", "😀", "é", "5.2", "mg", "—", ", ", "\n\n", "word "),
  fc.integer({ min: 1, max: 320 }).map((length) => "x".repeat(length)),
);

describe("a streamed frame's shown text", () => {
  it("shows, frame by frame, the whole text's word cut, while each frame hands on only what it adds", () => {
    fc.assert(
      fc.property(fc.array(fc.tuple(piece, fc.boolean()), { maxLength: 60 }), (deltas) => {
        const frames = manualFrames();
        let painted = "";
        const step = scheduleStreamFrame(frames, wordSegmenter, (added) => (painted += added));
        let text = "";
        let expectedLength = 0;
        const frame = () => {
          frames.flush();
          expectedLength = streamedTextLength(text, expectedLength);
          expect(painted).toBe(text.slice(0, expectedLength));
        };
        for (const [delta, frameAfter] of deltas) {
          text += delta;
          step.onText(delta, text);
          if (frameAfter) frame();
        }
        step.onText("", text);
        frame();
      }),
      { numRuns: 300 },
    );
  });

  it("paints nothing once cancelled", () => {
    const frames = manualFrames();
    const painted: string[] = [];
    const step = scheduleStreamFrame(frames, wordSegmenter, (added) => painted.push(added));
    step.onText("Hello ", "Hello ");
    step.cancel();
    frames.flush();
    expect(painted).toEqual([]);
  });
});
