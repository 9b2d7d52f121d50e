import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { growingTextWriter } from "../lib/growingText";
import {
  continueSplit,
  drawnBlocks,
  drawsOpenLine,
  hasDefinitions,
  repairLastLine,
  repairStreamingBlock,
  splitMarkdownBlocks,
  type BlockSplit,
} from "./markdownBlocks";
import { plainParagraphText } from "./plainText";

const messageBlocks = (source: string, streaming: boolean) => drawnBlocks(continueSplit(null, source), streaming);

// Lines that open, continue or end every kind of block the split knows, blank ones among them.
const markdownLine = fc.constantFrom(
  "",
  "  ",
  "text",
  "more text",
  "- item",
  "1. step",
  "   continued",
  "> quote",
  "| a | b |",
  "|---|---|",
  "```",
  "```js",
  "~~~",
  "````",
  "## heading",
  "    indented",
);
const markdownSource = fc.array(markdownLine, { maxLength: 30 }).map((lines) => lines.join("\n"));

// Long lines a reply streams word by word: plain, or plain until a mark or an address comes.
const numbers = Array.from({ length: 60 }, (_, index) => String(1_000 + index * 7)).join(" ");
const longLine = fc.constantFrom(numbers, `Über ${numbers}`, `${numbers} **bold**`, `${numbers} see www.example.org`, `1. ${numbers}`, `  ${numbers}`, `> ${numbers}`);
const longLinedSource = fc.array(fc.oneof(markdownLine, longLine), { maxLength: 12 }).map((lines) => lines.join("\n"));

describe("repairLastLine", () => {
  it.each([
    ["unfinished link keeps its text", "see [docs](http://ex", "see docs"],
    ["finished link is left alone", "see [docs](http://ex.org) now", "see [docs](http://ex.org) now"],
    ["lone opening bracket is dropped", "pick [one", "pick one"],
    ["closed bracket stays", "a [b] c", "a [b] c"],
    ["odd backtick", "run `npm", "run npm"],
    ["even backticks", "run `npm` now", "run `npm` now"],
    ["odd strikethrough", "so ~~wrong", "so wrong"],
    ["odd bold", "**a", "a"],
    ["even bold", "**a** b", "**a** b"],
    ["odd single star", "an *emph", "an emph"],
    ["single star kept while bold pairs remain", "**a** **b** *c", "**a** **b** *c"],
    ["three stars lose the bold and then the single marker", "***x", "x"],
    ["plain text", "nothing to fix", "nothing to fix"],
  ])("%s", (_name, line, expected) => {
    expect(repairLastLine(line)).toBe(expected);
  });
});

describe("repairStreamingBlock", () => {
  it.each([
    ["open backtick fence stays as it is", "```ts\nconst a = 1;\n**b", "```ts\nconst a = 1;\n**b"],
    ["closed fence with an info string counts as closed", "```\ncode\n```js\n**b", "```\ncode\n```js\nb"],
    ["single table row gains a delimiter", "| a | b", "| a | b\n| --- | --- |"],
    ["three columns with both pipes", "| a | b | c |", "| a | b | c |\n| --- | --- | --- |"],
    ["partial delimiter (pipes and dashes) is replaced", "| a | b |\n| --- | -", "| a | b |\n| --- | --- |"],
    ["partial delimiter (dashes only) is replaced", "| a | b |\n--", "| a | b |\n| --- | --- |"],
    ["an ordinary second row keeps its place", "| a | b |\n| c | d |", "| a | b |\n| --- | --- |\n| c | d |"],
    ["a complete table is left alone", "| a | b |\n|---|:-:|\n| c | d", "| a | b |\n|---|:-:|\n| c | d"],
    ["delimiter debris at the end is dropped", "text\n| --- |", "text"],
    ["nothing left after the debris", "|--|\n| :-: |", ""],
    ["a bare heading mark is dropped", "intro\n##", "intro"],
    ["a bare heading mark alone leaves nothing", "##", ""],
    ["a heading with text is kept", "## Plan", "## Plan"],
    ["the last line is repaired", "first **line**\nsee [docs](http://ex", "first **line**\nsee docs"],
    ["only the last line is repaired", "an *open\nand **b", "an *open\nand b"],
  ])("%s", (_name, block, expected) => {
    expect(repairStreamingBlock(block)).toBe(expected);
  });
});

describe("splitMarkdownBlocks", () => {
  it.each([
    ["empty source", "", []],
    ["only blank lines", "\n  \n\t\n", []],
    ["two paragraphs", "one\ntwo\n\nthree", ["one\ntwo", "three"]],
    ["a list with a blank line stays one block", "- a\n\n- b", ["- a\n\n- b"]],
    ["an indented continuation stays in the list", "1. a\n\n   more of a\n\nafter", ["1. a\n\n   more of a", "after"]],
    ["a quote with a blank line stays one block", "> a\n\n> b", ["> a\n\n> b"]],
    ["a quote then a paragraph", "> a\n\nb", ["> a", "b"]],
    ["a fence keeps its blank lines", "```\na\n\nb\n```\nafter", ["```\na\n\nb\n```", "after"]],
    ["a fence starts a new block", "text\n~~~\ncode\n~~~", ["text", "~~~\ncode\n~~~"]],
    ["a closing line with an info string does not close", "```\na\n```js\nb", ["```\na\n```js\nb"]],
    ["a shorter closing run does not close", "````\na\n```\nb\n````\nc", ["````\na\n```\nb\n````", "c"]],
    ["the other fence character does not close", "```\na\n~~~\nb", ["```\na\n~~~\nb"]],
    ["an unclosed fence runs to the end", "```py\nx = 1\n\ny = 2", ["```py\nx = 1\n\ny = 2"]],
    ["indented code keeps its blank lines", "para\n\n    a\n\n\tb\n\nafter", ["para", "    a\n\n\tb", "after"]],
    ["a table and a paragraph", "| a |\n|---|\n| b |\n\nafter", ["| a |\n|---|\n| b |", "after"]],
  ])("%s", (_name, source, expected) => {
    expect(splitMarkdownBlocks(source)).toEqual(expected);
  });
});

describe("continueSplit", () => {
  it("splits a text grown piece by piece as it splits the whole text", () => {
    fc.assert(
      fc.property(markdownSource, fc.array(fc.nat(), { maxLength: 8 }), (source, cuts) => {
        const ends = [...new Set(cuts.map((cut) => cut % (source.length + 1)))].sort((a, b) => a - b);
        let split: BlockSplit | null = null;
        for (const end of [...ends, source.length]) {
          split = continueSplit(split, source.slice(0, end));
          expect(split.blocks.map((block) => block.text)).toEqual(splitMarkdownBlocks(source.slice(0, end)));
        }
        for (const block of split?.blocks ?? []) expect(source.startsWith(block.text, block.start)).toBe(true);
      }),
    );
  });

  it("splits a growing text frame by frame as it splits each frame's whole text, long last lines included", () => {
    fc.assert(
      fc.property(fc.oneof(markdownSource, longLinedSource), fc.array(fc.nat(), { maxLength: 8 }), fc.nat({ max: 4 }), (source, cuts, tailLength) => {
        const ends = [...new Set(cuts.map((cut) => cut % (source.length + 1)))].sort((a, b) => a - b);
        const writer = growingTextWriter();
        let settled = 0;
        let split: BlockSplit | null = null;
        for (const end of [...ends, source.length]) {
          const cut = Math.max(settled, end - tailLength);
          writer.append(source.slice(settled, cut));
          settled = cut;
          const frame = writer.frame(source.slice(cut, end));
          split = continueSplit(split, frame);
          // A long plain last line is no block of the split: it is drawn from the growing text.
          const open = split.openLine === null ? [] : [source.slice(split.openLine, end)];
          expect([...split.blocks.map((block) => block.text), ...open]).toEqual(splitMarkdownBlocks(source.slice(0, end)));
          const drawn = drawnBlocks(split, true);
          expect(drawsOpenLine(split) ? [...drawn, ...open] : drawn).toEqual(messageBlocks(source.slice(0, end), true));
          if (split.openLine !== null) expect(plainParagraphText(open[0])).toBe(open[0]);
        }
      }),
    );
  });

  it("joins a list again when a line after its blank line grows into an item", () => {
    const before = continueSplit(null, "1. step\n\n1");
    expect(before.blocks.map((block) => block.text)).toEqual(["1. step", "1"]);
    expect(continueSplit(before, "1. step\n\n1. step\n").blocks.map((block) => block.text)).toEqual(["1. step\n\n1. step"]);
  });

  it("splits anew a text that changed instead of growing", () => {
    const before = continueSplit(null, "one\n\ntwo");
    expect(continueSplit(before, "uno\n\ntwo\n\nthree").blocks.map((block) => block.text)).toEqual(["uno", "two", "three"]);
  });
});

describe("definitions", () => {
  it.each([
    ["a link reference definition", "see [the note][n]\n\n[n]: https://example.org", true],
    ["an indented one", "x\n\n   [n]: /a", true],
    ["a footnote definition", "a claim[^1]\n\n[^1]: the source", true],
    ["a reference without its definition", "see [the note][n]", false],
    ["a link", "see [the note](https://example.org): now", false],
    ["four spaces make code", "    [n]: /a", false],
  ])("%s", (_name, source, expected) => {
    expect(hasDefinitions(source)).toBe(expected);
  });

  it("keep a text with definitions one block, its last block repaired while streaming", () => {
    const source = "see [the note][n] and **more\n\n[n]: https://example.org\n\nthen **bold";
    expect(messageBlocks(source, false)).toEqual([source]);
    expect(messageBlocks(source, true)).toEqual(["see [the note][n] and **more\n\n[n]: https://example.org\n\nthen bold"]);
  });
});

describe("plainParagraphText", () => {
  it.each([
    ["words and numbers", "Pain 3 of 10, worse at night; see notes (page 2): 40% better?", "Pain 3 of 10, worse at night; see notes (page 2): 40% better?"],
    ["trailing spaces Markdown drops", "1234 5678 ", "1234 5678"],
    ["letters beyond ASCII", "Fièvre à 39 °C? Non: Übelkeit", null],
    ["letters beyond ASCII without a mark", "Fièvre à 39, Übelkeit", "Fièvre à 39, Übelkeit"],
    ["a word with a hyphen", "follow-up in two weeks", "follow-up in two weeks"],
    ["emphasis", "a *b*", null],
    ["a list", "- item", null],
    ["an ordered list", "12. step", null],
    ["an ordered list with a parenthesis", "3) step", null],
    ["a number that is no list", "3.5 mg", "3.5 mg"],
    ["a web address", "visit www.example.org today", null],
    ["an e-mail address", "mail a@example.org", null],
    ["an address with a scheme", "https://example.org", null],
    ["a second line", "one\ntwo", null],
    ["a leading space", " indented", null],
    ["an entity", "a &amp; b", null],
    ["a heading", "# title", null],
    ["a table row", "a | b", null],
    ["a code span", "run `x`", null],
  ])("%s", (_name, block, expected) => {
    expect(plainParagraphText(block)).toBe(expected);
  });
});

describe("messageBlocks", () => {
  it("repairs only the last block while streaming and nothing afterwards", () => {
    const source = "**a\n\n| a | b";
    expect(messageBlocks(source, true)).toEqual(["**a", "| a | b\n| --- | --- |"]);
    expect(messageBlocks(source, false)).toEqual(["**a", "| a | b"]);
  });

  it("yields no blocks for an empty streaming reply", () => {
    expect(messageBlocks("", true)).toEqual([]);
  });
});
