// Saves and loads board snapshots of 1,000 and 10,000 items through the real store in headless
// chromium and prints the median times and the snapshot's size.
import type { Page } from "playwright-core";
import { storeFixturePage, type FixtureWindow, type SaveLoadFigures } from "../../e2e/fixtures/store/storeFixtureApi";
import { startPageSession } from "../../e2e/support/pageSession";

const sizes = [1_000, 10_000];
const runs = Number(process.env.STORE_BENCH_RUNS ?? 7);

const median = (values: number[]): number => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

function measure(page: Page, items: number): Promise<SaveLoadFigures> {
  return page.evaluate(
    ([count, times]) => (window as unknown as FixtureWindow).storeFixture.measureSaveLoad(count, times),
    [items, runs] as const,
  );
}

async function main(): Promise<void> {
  const session = await startPageSession({ page: storeFixturePage });
  try {
    const page = await session.browser.newPage();
    await page.goto(session.origin + "/");
    await page.waitForSelector("html[data-fixture-ready]", { state: "attached" });
    for (const items of sizes) {
      const figures = await measure(page, items);
      console.log(
        `store snapshot of ${items} items: ${(figures.bytes / 1024).toFixed(1)} KiB (${figures.bytes} bytes), ` +
          `save median ${median(figures.saveMs).toFixed(1)} ms, load median ${median(figures.loadMs).toFixed(1)} ms ` +
          `(${runs} runs; worst save ${Math.max(...figures.saveMs).toFixed(1)} ms, worst load ${Math.max(...figures.loadMs).toFixed(1)} ms)`,
      );
    }
  } finally {
    await session.close();
  }
}

main().catch((error: unknown) => {
  console.error("[prattlewick] store bench failed:", error);
  process.exitCode = 1;
});
