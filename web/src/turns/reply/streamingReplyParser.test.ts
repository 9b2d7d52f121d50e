import fc from "fast-check";
import { beforeEach, describe, expect, it } from "vitest";
import type { Redaction } from "../../records/chatTypes";
import { wholeText } from "../../lib/growingText";
import { parseAssistantReply, replyBlockCache } from "./replyParser";
import { createStreamingReplyParser, type StreamedParse } from "./streamingReplyParser";

const now = Date.parse("2026-05-01T09:00:00.000Z");
const turnId = "t";

beforeEach(() => replyBlockCache.clear());

const redaction = (original: string, placeholder: string): Redaction => ({ kind: "participant-name", original, placeholder });

// Placeholders that share characters, contain one another, hold a blank, or come back out of
// another's original (a safe identifier with a number inside, an original holding a placeholder).
const redactionPool: Redaction[] = [
  redaction("Tessaly Brandt", "XGO-9185"),
  redaction("Tess", "XGO-9185"),
  redaction("Ada", "[PERSON_1]"),
  redaction("Bo", "[PERSON_12]"),
  { kind: "email", original: "ada@example.org", placeholder: "[EMAIL_1]" },
  { kind: "date", original: "01.02.2026", placeholder: "[DATE_1]" },
  { kind: "identifier-number", original: "123456", placeholder: "[ID_1]" },
  redaction("Pat Smith", "PT-123456"),
  redaction("Ada L", "[P1]"),
  redaction("Ada Lovelace", "[P1]-full"),
  redaction("the care team", "CARE TEAM"),
  redaction("[ID_1] Jones", "[PERSON_2]"),
  redaction("Line\nBreak", "[PERSON_3]"),
  redaction("Sunny", "😀-7"),
];

const question = (prompt: string) => ({ kind: "single", prompt, options: [{ label: "Yes [PERSON_1]" }, { label: "No" }] });
const fence = (body: string) => "```prattle:inquiry\n" + body + "\n```";

const pieces = [
  "Hello", "the", "patient", "SpO₂", "é", "😀", "**bold**", "`code`", "# Heading", "- item", "| a | b |", "ok.",
  " ", "  ", "\t", "\u00a0", "\u2028", "\r\n", "\n", "\n\n",
  "```prattle:inquiry", "```prattle:inquiry  ", "  ```prattle:inquiry", "```", "``` ", "``", "`", "```js", "```pr",
  ...redactionPool.map((entry) => entry.placeholder),
  "[PERS", "ON_1]", "XGO-91", "85", "PT-", "PT-[ID_1]", "[", "]", "_", "-", "P", "1", "CARE", "TEAM",
  fence(JSON.stringify(question("Does [PERSON_1] smoke?"))),
  fence(JSON.stringify({ kind: "permission", prompt: "Call XGO-9185?", detail: "At [DATE_1]", expiresInSeconds: 90 })),
  fence(JSON.stringify({ ...question("Again?"), id: "same" })),
  fence(JSON.stringify({ ...question("Seg?"), id: "t-seg-0" })),
  fence("{kind: single}"),
  fence(JSON.stringify({ kind: "set", questions: [question("Only one?")] })),
];

const replyArbitrary = fc.record({
  redactions: fc.shuffledSubarray(redactionPool),
  text: fc.array(fc.constantFrom(...pieces), { maxLength: 40 }).map((parts) => parts.join("")),
  cuts: fc.array(fc.nat(), { maxLength: 12 }),
});

function prefixes(text: string, cuts: number[]): string[] {
  const ends = cuts.map((cut) => (text.length === 0 ? 0 : cut % (text.length + 1))).sort((a, b) => a - b);
  return [...ends, text.length].map((end) => text.slice(0, end));
}

const wholeParse = (text: string, redactions: readonly Redaction[], terminal = false) =>
  parseAssistantReply(turnId, text, { redactions, now, terminal });

function streamed(redactions: readonly Redaction[] = []) {
  return createStreamingReplyParser(turnId, { redactions, now: () => now });
}

/** The parse without its growing text, which must hold the text of the reply's one text block. */
function checkedParse({ growing, ...parse }: StreamedParse) {
  if (growing !== null) expect(parse.blocks.map((block) => (block.type === "text" ? block.text : block.type))).toEqual([wholeText(growing)]);
  return parse;
}

describe("parsing a reply as it streams", () => {
  it("gives at every delta what the whole shown text gives, and the same final parse", () => {
    fc.assert(
      fc.property(replyArbitrary, ({ redactions, text, cuts }) => {
        const parser = streamed(redactions);
        for (const shown of prefixes(text, cuts)) expect(checkedParse(parser.advance(shown))).toEqual(wholeParse(shown, redactions));
        // The final parse reads the blocks the streamed parse left behind.
        parser.advance(text);
        const final = wholeParse(text, redactions, true);
        replyBlockCache.clear();
        expect(final).toEqual(wholeParse(text, redactions, true));
      }),
      { numRuns: 400 },
    );
  }, 30_000);

  it("keeps a fence closed in a later delta, with stable ids and the text before it by identity", () => {
    const parser = streamed();
    const first = parser.advance('Ask:\n```prattle:inquiry\n{"kind":"permission",');
    expect(first.blocks).toEqual([{ id: "t-seg-0", type: "text", text: "Ask:" }]);
    const second = parser.advance('Ask:\n```prattle:inquiry\n{"kind":"permission","prompt":"Go?"}\n``');
    expect(second.blocks).toEqual(first.blocks);
    expect(second.blocks[0]).toBe(first.blocks[0]);
    const closing = parser.advance('Ask:\n```prattle:inquiry\n{"kind":"permission","prompt":"Go?"}\n```');
    const after = parser.advance('Ask:\n```prattle:inquiry\n{"kind":"permission","prompt":"Go?"}\n```\nAfter');
    expect(after.blocks.map((block) => [block.type, block.id])).toEqual([
      ["text", "t-seg-0"],
      ["inquiry", "t-inq-1"],
      ["text", "t-seg-2"],
    ]);
    expect(after.inquiries).toEqual([expect.objectContaining({ kind: "permission", prompt: "Go?", state: "pending" })]);
    // The question is built once, when its fence first closes.
    expect(after.inquiries[0]).toBe(closing.inquiries[0]);
    expect(after.blocks[0]).toBe(first.blocks[0]);
    expect(after.visibleText).toBe("Ask:\nAfter");
  });

  it("shows a placeholder cut in two as written until it is whole, then restored", () => {
    const parser = streamed([redaction("Ada", "[PERSON_1]")]);
    expect(parser.advance("Seen by [PERS").visibleText).toBe("Seen by [PERS");
    expect(parser.advance("Seen by [PERSON_1").visibleText).toBe("Seen by [PERSON_1");
    expect(parser.advance("Seen by [PERSON_1] today").visibleText).toBe("Seen by Ada today");
  });

  it("leaves a reply without placeholders as written, and an unchanged frame's block as it was", () => {
    const parser = streamed([redaction("Ada", "[PERSON_1]")]);
    const text = "Rest, fluids and review in [two] days.";
    const shown = parser.advance(text);
    expect(shown.visibleText).toBe(text);
    expect(parser.advance(`${text}\n\n`).blocks[0]).toBe(shown.blocks[0]);
  });

  it("hands its blocks to the final parse, which returns the unchanged ones by identity", () => {
    const parser = streamed();
    const shown = parser.advance("One\n```prattle:inquiry\n{}\n```\nTwo ");
    const final = wholeParse("One\n```prattle:inquiry\n{}\n```\nTwo and three", [], true);
    expect(final.blocks[0]).toBe(shown.blocks[0]);
    expect(final.blocks.at(-1)).not.toBe(shown.blocks.at(-1));
  });

  it("starts afresh when given a shorter text", () => {
    const parser = streamed();
    parser.advance("First reply\n```prattle:inquiry\n{");
    expect(checkedParse(parser.advance("Other"))).toEqual(wholeParse("Other", []));
  });
});
