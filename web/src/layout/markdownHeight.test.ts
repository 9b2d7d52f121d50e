import { describe, expect, it, vi } from "vitest";
import { growingTextWriter, type GrowingText } from "../lib/growingText";
import { markdownTextHeight } from "./markdownHeight";

// The frames of a text streamed `step` characters at a time, the last two of each still a tail.
function growingFrames(text: string, step: number): { frame: GrowingText; text: string }[] {
  const writer = growingTextWriter();
  const frames: { frame: GrowingText; text: string }[] = [];
  let settled = 0;
  for (let end = 0; end <= text.length; end += step) {
    const cut = Math.max(settled, end - 2);
    writer.append(text.slice(settled, cut));
    settled = cut;
    frames.push({ frame: writer.frame(text.slice(cut, end)), text: text.slice(0, end) });
  }
  return frames;
}

// Without a canvas every character is 7.2 px wide, so 50 characters fill a 360 px line.
const line = "x".repeat(49);
const numbers = Array.from({ length: 80 }, (_, index) => String(1_000 + index * 7)).join(" ");

describe("markdownTextHeight", () => {
  it.each([
    ["one line", line, 21],
    ["lines of one paragraph, each a line break", `${line}\n${line}`, 42],
    ["a line that wraps", `${line} ${line}`, 42],
    ["two paragraphs: a 12 px gap, not a blank line", `${line}\n\n${line}`, 21 + 12 + 21],
    ["a heading, then its text", `## Plan\n${line}`, 20 + 12 + 21],
    ["a heading after text: 15 px above it", `${line}\n\n### Doses`, 21 + 15 + 20],
    ["a list, its items indented by 16 px", `1. ${"x".repeat(47)}\n2. ${line}`, 21 + 42],
    ["a table: its rule row draws nothing and rows never wrap", `| Drug | Dose mg |\n|---|---|\n| Amlodipine ${line} ${line} | 5 mg |`, 2 * 21],
    ["a fenced code block: 20 px lines inside 9 px padding", "```text\nCURB-65: 1\nurea normal\n```", 18 + 40],
    ["a quote, its text indented by 11 px", `> ${line}`, 42],
  ])("%s", (_name, source, height) => {
    expect(markdownTextHeight(source, 360, 21)).toBe(height);
  });

  it("adds the blocks of a long reply the way the prose draws them", () => {
    const reply = ["## Plan", line, "", "1. a", "2. b", "", "### Doses", "", "| A | B |", "|---|---|", "| 1 | 2 |", "", `${line}\n${line}`].join("\n");
    expect(markdownTextHeight(reply, 360, 21)).toBe(20 + 12 + 21 + 12 + 42 + 15 + 20 + 12 + 42 + 12 + 42);
  });

  // A streamed reply is measured at every frame; each prefix must measure as it would afresh.
  it.each([
    ["blocks of every kind", ["## Plan", line, "", "- one", "- two", "", "> quoted", "", "| A | B |", "|---|---|", "| 1 | 2 |", "", "### Doses", line, ""].join("\n")],
    ["blank lines inside a fence, and a fence left open", ["Intro", "", "```text", "a", "", "b", "```", "", line, "", "```", "", "still code"].join("\n")],
    ["long lines: a paragraph, a list item going on, a code line", [numbers, "", "- one", numbers, "", "```", numbers].join("\n")],
  ])("measures %s growing at its end the same as afresh", async (_name, reply) => {
    vi.resetModules();
    const growing = await import("./markdownHeight");
    for (let end = 0; end <= reply.length; end += 3) {
      const source = reply.slice(0, end);
      vi.resetModules();
      const afresh = await import("./markdownHeight");
      expect(growing.markdownTextHeight(source, 360, 21), JSON.stringify(source)).toBe(afresh.markdownTextHeight(source, 360, 21));
    }
    // The same frames as a growing text, read on from its pieces.
    vi.resetModules();
    const pieces = await import("./markdownHeight");
    for (const { frame, text } of growingFrames(reply, 3)) {
      expect(pieces.markdownTextHeight(frame, 360, 21), JSON.stringify(text)).toBe(markdownTextHeight(text, 360, 21));
    }
  });
});
