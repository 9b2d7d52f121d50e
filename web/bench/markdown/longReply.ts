// A deterministic long reply with the shapes a clinical answer has:
// headings, paragraphs, lists, tables and code.

const words = [
  "patient", "reports", "intermittent", "chest", "pain", "radiating", "to", "the", "left", "arm",
  "with", "mild", "dyspnoea", "on", "exertion", "and", "no", "fever", "history", "of",
  "hypertension", "managed", "by", "lisinopril", "review", "labs", "in", "context", "consider", "differential",
];

function sentence(seed: number, length: number): string {
  const picked: string[] = [];
  for (let i = 0; i < length; i += 1) picked.push(words[(seed * 7 + i * 13) % words.length]);
  const text = picked.join(" ");
  return text[0].toUpperCase() + text.slice(1) + ".";
}

function section(n: number): string {
  const rows = Array.from({ length: 8 }, (_, r) => `| ${words[(n + r) % words.length]} | ${(36 + ((n * 3 + r) % 30) / 10).toFixed(1)} | ${r % 3 === 0 ? "**high**" : "normal"} | ${sentence(n + r, 4)} |`);
  const code = Array.from({ length: 12 }, (_, l) => `  score += weight(${l}, "${words[(n + l) % words.length]}"); // step ${l}`);
  return [
    `## Section ${n + 1}: ${sentence(n, 3).slice(0, -1)}`,
    sentence(n, 18) + " " + sentence(n + 1, 22) + " See [the note](https://example.org/n" + n + ") and `code " + n + "`.",
    "",
    sentence(n + 2, 25) + "\n" + sentence(n + 3, 14),
    "",
    `- ${sentence(n + 4, 9)}`,
    `- ${sentence(n + 5, 11)} with *emphasis* and ~~old~~ text`,
    `- ${sentence(n + 6, 7)}`,
    "",
    "| Finding | Value | Flag | Comment |",
    "|---|---:|:-:|---|",
    ...rows,
    "",
    "```ts",
    `function risk${n}(score: number): number {`,
    ...code,
    "  return score;",
    "}",
    "```",
    "",
    `> ${sentence(n + 7, 16)}`,
    "",
  ].join("\n");
}

/** Splits text into streaming deltas of one token each: a word or mark with the space after it. */
export function tokenise(text: string): string[] {
  return text.match(/\s*[^\s]+\s*/g) ?? [];
}

export function longReply(tokenTarget: number): string {
  let text = "";
  for (let n = 0; tokenise(text).length < tokenTarget; n += 1) text += section(n) + "\n";
  return tokenise(text).slice(0, tokenTarget).join("");
}
