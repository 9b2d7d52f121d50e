// Streams a 20,000-token reply into MarkdownMessage in headless chromium, one
// delta per animation frame, and prints the frame costs.
import path from "node:path";
import { webRoot } from "../../e2e/support/pageBuild";
import { startPageSession } from "../../e2e/support/pageSession";
import type { BenchResult } from "./markdownBench";

const tokenTarget = Number(process.env.MARKDOWN_BENCH_TOKENS ?? 20_000);
// Frames come at the display's rate in headless chromium, so a delta carries a
// few tokens, as the service's chunks usually do.
const tokensPerDelta = Math.max(1, Number(process.env.MARKDOWN_BENCH_DELTA_TOKENS ?? 4));

function quantile(values: number[], q: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? 0;
}

function figures(label: string, values: number[], unit: string, digits = 2): string {
  const mean = values.reduce((sum, value) => sum + value, 0) / Math.max(1, values.length);
  return `${label}: median ${quantile(values, 0.5).toFixed(digits)}${unit}, p95 ${quantile(values, 0.95).toFixed(digits)}${unit}, worst ${Math.max(...values).toFixed(digits)}${unit}, mean ${mean.toFixed(digits)}${unit}`;
}

async function main(): Promise<void> {
  const session = await startPageSession({
    page: { script: "bench/markdown/markdownBench.tsx", title: "Markdown streaming bench" },
    alias: [
      { find: /^react-markdown$/, replacement: path.join(webRoot, "bench/markdown/countingMarkdown.tsx") },
      { find: /^react-markdown-original$/, replacement: path.join(webRoot, "node_modules/react-markdown/index.js") },
    ],
  });
  try {
    const page = await session.browser.newPage();
    await page.setViewportSize({ width: 1280, height: 900 });
    await page.goto(session.origin + "/");
    await page.waitForSelector("html[data-bench-ready]");
    const started = Date.now();
    const result = await page.evaluate(
      ([target, perDelta]) =>
        (window as unknown as { markdownBench: { run(t: number, d: number): Promise<BenchResult> } }).markdownBench.run(
          target,
          perDelta,
        ),
      [tokenTarget, tokensPerDelta] as const,
    );
    const seconds = (Date.now() - started) / 1000;
    console.log(`markdown stream: ${result.tokens} tokens in ${result.deltas} deltas (one per frame), ${result.characters} characters, ${result.finalBlocks} elements at the end, ${seconds.toFixed(1)} s`);
    console.log(figures("  render work per delta", result.workMs, " ms"));
    console.log(figures("  frame interval", result.intervalMs, " ms"));
    console.log(figures("  blocks re-rendered per delta", result.blocksPerDelta, "", 0));
    console.log(`  final unrepaired render: ${result.finalRenderMs.toFixed(2)} ms`);
  } finally {
    await session.close();
  }
}

main().catch((error: unknown) => {
  console.error("[prattlewick] markdown bench failed:", error);
  process.exitCode = 1;
});
