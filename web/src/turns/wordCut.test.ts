import { describe, expect, it } from "vitest";
import { streamedTextLength, wordSegmenter } from "./wordCut";

const shown = (text: string, previous = 0) => text.slice(0, streamedTextLength(text, previous));

describe("streamed text word cut", () => {
  it("has a segmenter in this runtime", () => {
    expect(wordSegmenter).not.toBeNull();
  });

  it.each([
    ["Hello wor", 0, "Hello "],
    ["Hello world ", 0, "Hello world "],
    ["Hello world\n", 0, "Hello world\n"],
    ["Hello world\u00a0", 0, "Hello world\u00a0"],
    ["Hello.", 0, "Hello."],
    ["Hello", 0, ""],
    ["", 0, ""],
    ["Dose: 5 m", 0, "Dose: 5 "],
    // What was shown never shrinks.
    ["Hello wor", 9, "Hello wor"],
    ["Hello world", 3, "Hello "],
    ["Hello world", 7, "Hello w"],
  ])("%j after showing %i characters shows %j", (text, previous, expected) => {
    expect(shown(text, previous)).toBe(expected);
  });

  it("shows the whole text without a segmenter", () => {
    expect(streamedTextLength("Hello wor", 0, null)).toBe(9);
  });

  it("finds the word start in a long reply and for a word longer than the tail window", () => {
    const long = "word ".repeat(2000) + "half";
    expect(streamedTextLength(long, 0)).toBe(long.length - 4);
    const giant = "a ".repeat(10) + "x".repeat(1000);
    expect(streamedTextLength(giant, 0)).toBe(20);
  });
});
