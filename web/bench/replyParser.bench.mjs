// Throughput of the reply event parser: a 10 MB event stream in 1-byte, 100-byte and 64 KiB chunks.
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

const { replyEventParser } = (await loadWebModules({ stream: "/src/connections/replyStream.ts" })).stream;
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
