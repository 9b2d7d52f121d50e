import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { grewFrom, growingTextWriter, settledLength, textFrom, wholeText, type GrowingText } from "./growingText";

// Frames of one text: pieces written between frames, each frame with a tail of its own.
const framesArbitrary = fc.array(fc.record({ pieces: fc.array(fc.string({ maxLength: 6 }), { maxLength: 3 }), tail: fc.string({ maxLength: 5 }) }), {
  minLength: 1,
  maxLength: 8,
});

function writeFrames(frames: { pieces: string[]; tail: string }[]): { frame: GrowingText; text: string }[] {
  const writer = growingTextWriter();
  let settled = "";
  return frames.map(({ pieces, tail }) => {
    for (const piece of pieces) {
      writer.append(piece);
      settled += piece;
    }
    return { frame: writer.frame(tail), text: settled + tail };
  });
}

describe("a growing text", () => {
  it("reads as the text it stands for, from any offset, in every frame", () => {
    fc.assert(
      fc.property(framesArbitrary, fc.nat(), (frames, offset) => {
        for (const { frame, text } of writeFrames(frames)) {
          expect(wholeText(frame)).toBe(text);
          expect(frame.length).toBe(text.length);
          expect(textFrom(frame, offset % (text.length + 1))).toBe(text.slice(offset % (text.length + 1)));
          expect(settledLength(frame)).toBeLessThanOrEqual(text.length);
        }
      }),
    );
  });

  it("tells a later frame grown from an earlier one as the texts' prefixes do", () => {
    fc.assert(
      fc.property(framesArbitrary, (frames) => {
        const written = writeFrames(frames);
        for (const [index, earlier] of written.entries()) {
          for (const later of written.slice(index)) expect(grewFrom(later.frame, earlier.frame)).toBe(later.text.startsWith(earlier.text));
        }
      }),
    );
  });

  it("never takes another text's frames for its own", () => {
    const one = growingTextWriter();
    const other = growingTextWriter();
    one.append("same");
    other.append("same");
    expect(grewFrom(other.frame(" text"), one.frame(" text"))).toBe(false);
  });
});
