// A reply streamed fast into the whole workspace, in chromium against the real connection service
// and its fake upstream: the reader following the lane's end sees the text being written.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { watchPageFaults } from "./support/browser";
import { connectionServiceBuilt, startConnectionService, type RunningService } from "./support/connectionService";
import { useTestSession } from "./support/testSession";

const built = connectionServiceBuilt();
if (!built) console.warn("[prattlewick] The connection service is not built (make service); the streaming follow test is skipped.");

const composer = "[data-conversation-composer-input]";

describe.skipIf(!built)("a fast streaming reply", () => {
  const session = useTestSession({
    page: { script: "e2e/fixtures/faults/faultsFixture.tsx", title: "Faults fixture" },
    chromiumFlags: ["--ignore-certificate-errors"],
    setupTimeoutMs: 120_000,
  });
  let service: RunningService;
  beforeAll(async () => {
    service = await startConnectionService({ allowOrigins: [session.origin], extraArgs: ["--credential-source", "server-env"], env: { VEYRA_KEY_EDEN: "k-held" } });
  }, 60_000);
  afterAll(async () => {
    await service?.stop();
  });

  it("keeps the end of its text in the lower part of the lane while it grows", { timeout: 90_000 }, async () => {
    const page = await session.browser.newPage();
    const faults = await watchPageFaults(page);
    await page.setViewportSize({ width: 1280, height: 860 });
    await page.goto(`${session.origin}/?${new URLSearchParams({ service: service.origin })}`);
    await page.waitForSelector(composer);
    await page.focus(composer);
    // Thousands of numbers a second: the card's height springs after a target that never rests.
    await page.keyboard.type("scenario:deltas:6000:1");
    await page.keyboard.press("Enter");
    const reply = page.locator('[data-conversation-role="assistant"]').last();
    await expect.poll(async () => (await reply.textContent())?.length ?? 0, { timeout: 30_000 }).toBeGreaterThan(30_000);
    // Read on ten frames while the text still grows: the card, which shows only the text inside
    // its drawn height, ends below the lane's middle and inside the window.
    const ends = await page.evaluate(async () => {
      const replies = document.querySelectorAll('[data-conversation-role="assistant"]');
      const reply = replies[replies.length - 1];
      const card = reply.closest("[data-item-id]") ?? reply;
      const seen: { bottom: number; length: number }[] = [];
      for (let frame = 0; frame < 10; frame += 1) {
        await new Promise(requestAnimationFrame);
        seen.push({ bottom: card.getBoundingClientRect().bottom, length: reply.textContent?.length ?? 0 });
      }
      return seen;
    });
    expect(ends.at(-1)!.length).toBeGreaterThan(ends[0].length);
    for (const { bottom } of ends) {
      expect(bottom).toBeGreaterThan(860 / 2);
      expect(bottom).toBeLessThan(860);
    }
    // The lines set apart while it grew hold the text as written: what was shown is where the
    // finished paragraph begins.
    const paragraph = reply.locator(".pw-md > p").last();
    const shown = await paragraph.textContent();
    await expect.poll(() => reply.locator(".pw-md-status").count(), { timeout: 60_000 }).toBe(0);
    const finished = (await paragraph.textContent()) ?? "";
    expect(finished.length).toBeGreaterThan(shown?.length ?? 0);
    expect(finished.startsWith(shown ?? "-")).toBe(true);
    expect(faults.errors).toEqual([]);
    await page.close();
  });
});
