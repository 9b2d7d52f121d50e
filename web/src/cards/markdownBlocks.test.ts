import { describe, expect, it } from "vitest";
import { messageBlocks, repairLastLine, repairStreamingBlock, splitMarkdownBlocks } from "./markdownBlocks";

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
    ["a table and a paragraph", "| a |\n|---|\n| b |\n\nafter", ["| a |\n|---|\n| b |", "after"]],
  ])("%s", (_name, source, expected) => {
    expect(splitMarkdownBlocks(source)).toEqual(expected);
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
