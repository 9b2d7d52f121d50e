import { describe, expect, it } from "vitest";
import { firstOffsetAtOrBelow, lineTops, settledEnd, settledPieces } from "./settledLines";

const box = (top: number, height = 20) => ({ top, height });

describe("lineTops", () => {
  it.each([
    ["one box a line", [box(0), box(20), box(40)], [0, 20, 40]],
    ["boxes sharing a line", [box(0), box(1), box(20), box(21)], [0, 20]],
    ["empty boxes", [box(0), box(20, 0), box(40)], [0, 40]],
    ["no boxes", [], []],
  ])("%s", (_name, boxes, expected) => {
    expect(lineTops(boxes)).toEqual(expected);
  });
});

describe("settledEnd", () => {
  // Ten characters a line: "aaaa bbbb " and so on.
  const text = Array.from({ length: 8 }, (_, index) => String.fromCharCode(97 + index).repeat(4)).join(" ");
  const topAt = (offset: number) => Math.floor(offset / 5) * 10;
  const tops = (count: number) => Array.from({ length: count }, (_, index) => index * 10);

  it("finds the first character of every line", () => {
    for (const [index, top] of tops(8).entries()) expect(firstOffsetAtOrBelow(text.length, topAt, top)).toBe(index * 5);
  });

  it.each([
    ["more lines than allowed", 8, { maxLines: 4, keepLines: 2 }, 30],
    ["all but one line", 8, { maxLines: 4, keepLines: 1 }, 35],
    ["as many lines as allowed", 4, { maxLines: 4, keepLines: 2 }, null],
  ])("%s", (_name, count, rule, expected) => {
    expect(settledEnd(text, tops(count), topAt, rule)).toBe(expected);
  });

  it("sets nothing apart where the browser broke a line inside a word", () => {
    const word = "a".repeat(40);
    expect(settledEnd(word, tops(8), (offset) => Math.floor(offset / 5) * 10, { maxLines: 4, keepLines: 2 })).toBeNull();
  });
});

describe("settledPieces", () => {
  it.each([
    ["cut at the ends", "one two three four", [4, 8], "one two ", { settled: ["one ", "two "], rest: "three four" }],
    ["nothing settled", "one two", [], "", null],
    ["a text that no longer starts with them", "uno two three", [4], "one ", null],
  ])("%s", (_name, text, ends, settledText, expected) => {
    expect(settledPieces(text, ends, settledText)).toEqual(expected);
  });
});
