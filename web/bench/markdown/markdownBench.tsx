import "../../src/ui/styles.css";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { MarkdownMessage } from "../../src/cards/MarkdownMessage";
import { markdownRenders } from "./countingMarkdown";
import { longReply, tokenise } from "./longReply";

export type BenchResult = {
  tokens: number;
  deltas: number;
  characters: number;
  finalBlocks: number;
  workMs: number[];
  intervalMs: number[];
  blocksPerDelta: number[];
  finalRenderMs: number;
};

const container = document.getElementById("root");
if (!container) throw new Error("The bench page has no root.");
const host = document.createElement("div");
host.className = "max-w-2xl p-5 text-body leading-body";
container.append(host);
const root = createRoot(host);

function render(source: string, streaming: boolean): number {
  const before = markdownRenders.count;
  flushSync(() => root.render(<MarkdownMessage source={source} streaming={streaming} />));
  // Style and layout of the update belong to the frame's cost.
  void host.offsetHeight;
  return markdownRenders.count - before;
}

function nextFrame(): Promise<number> {
  return new Promise((resolve) => requestAnimationFrame(resolve));
}

async function run(tokenTarget: number, tokensPerDelta: number): Promise<BenchResult> {
  const tokens = tokenise(longReply(tokenTarget));
  const deltas: string[] = [];
  for (let i = 0; i < tokens.length; i += tokensPerDelta) deltas.push(tokens.slice(i, i + tokensPerDelta).join(""));
  const workMs: number[] = [];
  const intervalMs: number[] = [];
  const blocksPerDelta: number[] = [];
  let source = "";
  let last = await nextFrame();
  for (const delta of deltas) {
    const stamp = await nextFrame();
    intervalMs.push(stamp - last);
    last = stamp;
    source += delta;
    const start = performance.now();
    blocksPerDelta.push(render(source, true));
    workMs.push(performance.now() - start);
  }
  const start = performance.now();
  render(source, false);
  const finalRenderMs = performance.now() - start;
  return {
    tokens: tokens.length,
    deltas: deltas.length,
    characters: source.length,
    finalBlocks: host.firstElementChild?.childElementCount ?? 0,
    workMs,
    intervalMs,
    blocksPerDelta,
    finalRenderMs,
  };
}

(window as unknown as { markdownBench: { run: typeof run } }).markdownBench = { run };
document.documentElement.dataset.benchReady = "true";
