// Selecting and removing messages in chromium over the whole workspace, against the real
// connection service and its fake upstream: the lasso selects, Backspace in the composer edits
// its text, and Backspace on a selected message moves it to recovery, out of the next request.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { watchPageFaults } from "./support/browser";
import { connectionServiceBuilt, startConnectionService, type RunningService } from "./support/connectionService";
import { seriousViolations, setTheme } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const built = connectionServiceBuilt();
if (!built) console.warn("[prattlewick] The connection service is not built (make service); the selection tests are skipped.");

const composer = "[data-conversation-composer-input]";
const message = (text: string) => `[data-conversation-items] [data-item-id]:has-text("${text}")`;

type UpstreamMessage = { role: string; content: string };

describe.skipIf(!built)("selected messages", () => {
  const session = useTestSession({
    page: { script: "e2e/fixtures/faults/faultsFixture.tsx", title: "Faults fixture", bothSchemes: true },
    chromiumFlags: ["--ignore-certificate-errors"],
    browserPerTest: true,
    setupTimeoutMs: 120_000,
  });
  let service: RunningService;
  beforeAll(async () => {
    service = await startConnectionService({ allowOrigins: [session.origin], extraArgs: ["--credential-source", "server-env"], env: { VEYRA_KEY_EDEN: "k-held" } });
  }, 60_000);
  afterAll(async () => {
    await service?.stop();
  });

  type Stats = { chatRequests: number; lastBody?: { messages?: UpstreamMessage[] } };
  const stats = async (): Promise<Stats> => (await (await fetch(`${service.fakeUpstreamOrigin}/__stats`)).json()) as Stats;
  const spoken = async () => ((await stats()).lastBody?.messages ?? []).filter((entry) => entry.role !== "system");

  async function open(): Promise<Page> {
    const page = await session.browser.newPage();
    await page.setViewportSize({ width: 1400, height: 900 });
    await page.emulateMedia({ reducedMotion: "reduce" });
    await watchPageFaults(page);
    await page.goto(`${session.origin}/?${new URLSearchParams({ service: service.origin })}`);
    await page.waitForSelector(composer);
    return page;
  }

  async function send(page: Page, text: string, replies: number): Promise<void> {
    const requests = (await stats()).chatRequests + 1;
    await page.focus(composer);
    await page.keyboard.type(text);
    await page.keyboard.press("Enter");
    await page.waitForSelector(message(text));
    await expect.poll(async () => (await stats()).chatRequests, { timeout: 20_000 }).toBe(requests);
    // The fake upstream answers every request alike.
    await expect.poll(() => page.locator(message("Hello there")).count(), { timeout: 20_000 }).toBe(replies);
  }

  it("keeps Backspace in the composer for its text, and Backspace on a selected message moves it out of the next request", { timeout: 90_000 }, async () => {
    const page = await open();
    await send(page, "Tess slept badly", 1);

    // Selected, then Backspace while typing: only the text changes.
    await page.click(message("Tess slept badly"));
    await page.focus(composer);
    await page.keyboard.type("ab");
    await page.keyboard.press("Backspace");
    expect(await page.inputValue(composer)).toBe("a");
    expect(await page.locator(message("Tess slept badly")).count()).toBe(1);
    await page.keyboard.press("Backspace");

    // Outside the fields the same key removes the selected message.
    await page.click(message("Tess slept badly"));
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await page.keyboard.press("Backspace");
    await page.locator("[data-conversation-items]").getByText("Moved to recovery").first().waitFor();
    expect(await page.locator(message("Tess slept badly")).count()).toBe(0);
    for (const theme of ["light", "dark"] as const) {
      await setTheme(page, theme);
      expect(await seriousViolations(page)).toEqual([]);
    }

    await send(page, "Any red flags?", 2);
    const sent = (await spoken()).map((entry) => entry.content).join("\n");
    expect(sent).toContain("Any red flags?");
    expect(sent).not.toContain("slept badly");
    await page.close();
  });

  it("selects the messages a lasso drawn over the lane touches, and a background click clears them", { timeout: 90_000 }, async () => {
    const page = await open();
    await send(page, "Lasso me", 1);
    const box = await page.locator(message("Lasso me")).boundingBox();
    if (!box) throw new Error("The message has no box.");
    // From the empty lane beside the message, across it.
    const start = { x: box.x - 40, y: box.y - 20 };
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(start.x + 40, start.y + 30, { steps: 4 });
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 6 });
    await page.waitForSelector("[data-lasso]");
    await page.mouse.up();
    await page.waitForSelector("[data-lasso]", { state: "detached" });
    const selected = () => page.locator(`${message("Lasso me")} [data-card-selected]`).count();
    expect(await selected()).toBe(1);
    await page.mouse.click(start.x, start.y);
    await expect.poll(selected).toBe(0);
    await page.close();
  });
});
