// Throughput of the reply event parser: a 10 MB event stream in 1-byte, 100-byte and 64 KiB chunks.
// Then the reply text parse of each streamed frame, for replies of 2,000 and 20,000 tokens: the
// whole shown text parsed every frame beside the parse that goes on from the previous frame.
import { loadWebModules } from "./webModules.mjs";

const targetBytes = 10 * 1024 * 1024;

function buildStream() {
  const sentence = "Consider a differential of pneumonia, pulmonary embolism and heart failure — check SpO₂. ";
  const blocks = [];
  let bytes = 0;
  let events = 0;
  let count = 0;
  const encoder = new TextEncoder();
  while (bytes < targetBytes) {
    const block =
      ++count % 50 === 0
        ? ": keep-alive\r\n\r\n"
        : `event: delta\r\ndata: ${JSON.stringify({ text: sentence.slice(0, 20 + (events % 60)) })}\r\n\r\n`;
    blocks.push(block);
    bytes += encoder.encode(block).length;
    if (!block.startsWith(":")) events += 1;
  }
  blocks.push('event: done\r\ndata: {"servedModel":"bench","provider":"bench"}\r\n\r\n');
  events += 1;
  return { bytes: encoder.encode(blocks.join("")), events };
}

function run(replyEventParser, bytes, chunkSize) {
  const parser = replyEventParser();
  const decoder = new TextDecoder("utf-8");
  let found = 0;
  const started = process.hrtime.bigint();
  for (let at = 0; at < bytes.length; at += chunkSize) {
    found += parser.push(decoder.decode(bytes.subarray(at, at + chunkSize), { stream: true })).length;
  }
  found += parser.push(decoder.decode()).length;
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  return { found, seconds };
}

const modules = await loadWebModules({
  stream: "/src/connections/replyStream.ts",
  parser: "/src/turns/reply/replyParser.ts",
  streaming: "/src/turns/reply/streamingReplyParser.ts",
  reply: "/bench/markdown/longReply.ts",
});
const { replyEventParser } = modules.stream;
const { parseAssistantReply } = modules.parser;
const { createStreamingReplyParser } = modules.streaming;
const { longReply, tokenise } = modules.reply;
const { bytes, events } = buildStream();
console.log(`reply stream: ${(bytes.length / 1048576).toFixed(1)} MiB, ${events} events`);
for (const [label, size] of [["1 B", 1], ["100 B", 100], ["64 KiB", 65536]]) {
  const { found, seconds } = run(replyEventParser, bytes, size);
  if (found !== events) {
    console.error(`chunks of ${label}: decoded ${found} events, expected ${events}`);
    process.exit(1);
  }
  const perSecond = Math.round(found / seconds);
  const mibPerSecond = (bytes.length / 1048576 / seconds).toFixed(1);
  console.log(`chunks of ${label.padEnd(6)}: ${perSecond.toLocaleString("en-US")} events/s, ${mibPerSecond} MiB/s (${seconds.toFixed(2)} s)`);
}

// One delta a millisecond, as bench/56 streams: about 17 tokens reach each 60 Hz frame.
const tokensPerFrame = 17;
const redactions = [
  { kind: "participant-name", original: "Tessaly Brandt", placeholder: "XGO-9185" },
  { kind: "participant-name", original: "Ada Lovelace", placeholder: "[PERSON_1]" },
  { kind: "date", original: "01.02.2026", placeholder: "[DATE_1]" },
];

function replyTokens(tokenCount) {
  return tokenise(longReply(tokenCount).replaceAll("patient", "[PERSON_1]").replaceAll("history", "XGO-9185"));
}

// The text grows as the chat client grows it; each frame's text is made flat before the clock
// starts, as the frame step's cut of the text already does in the page.
function frameTimes(tokens, makeParse) {
  const parse = makeParse();
  const times = [];
  let text = "";
  let parsed = null;
  tokens.forEach((token, index) => {
    text += token;
    if ((index + 1) % tokensPerFrame !== 0 && index !== tokens.length - 1) return;
    text.indexOf("\u0000");
    const started = performance.now();
    parsed = parse(text);
    times.push(performance.now() - started);
  });
  return { times, parsed, length: text.length };
}

const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) * q)];
const ms = (value) => `${value.toFixed(3)} ms`;

const whole = () => (text) => parseAssistantReply("bench", text, { redactions, now: 0 });
const incremental = () => {
  const parser = createStreamingReplyParser("bench", { redactions, now: () => 0 });
  return (text) => parser.advance(text);
};

for (const tokenCount of [2_000, 20_000]) {
  const tokens = replyTokens(tokenCount);
  const figures = [];
  for (const [label, makeParse] of [["whole text", whole], ["incremental", incremental]]) {
    frameTimes(tokens, makeParse);
    const { times, parsed, length } = frameTimes(tokens, makeParse);
    const last = times.slice(-Math.max(1, Math.floor(times.length / 10)));
    const line = `${label} median ${ms(quantile(times, 0.5))}, p95 ${ms(quantile(times, 0.95))}, last tenth's median ${ms(quantile(last, 0.5))}`;
    figures.push({ parsed, length, frames: times.length, line });
  }
  if (figures[0].parsed.visibleText !== figures[1].parsed.visibleText) {
    console.error(`${tokenCount} tokens: the incremental parse shows other text than the whole-text parse`);
    process.exit(1);
  }
  const { length, frames } = figures[0];
  console.log(
    `reply parse per frame, ${tokenCount.toLocaleString("en-US")} tokens (${length.toLocaleString("en-US")} characters, ${frames} frames): ` +
      figures.map((figure) => figure.line).join("; "),
  );
}
