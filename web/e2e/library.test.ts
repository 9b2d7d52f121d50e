import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { seriousViolations } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession();

async function openLibrary(): Promise<Page> {
  const { page } = await session.open('[data-workspace-controller][data-active-workspace="ws-prattlewick"]', async (tab) => {
    await tab.setViewportSize({ width: 1400, height: 900 });
    await tab.emulateMedia({ reducedMotion: "reduce" });
  });
  await page.click("button[aria-label='Library']");
  await page.waitForSelector('[role="option"][aria-label="Open the full library"]');
  await page.click('[role="option"][aria-label="Open the full library"]');
  await page.waitForSelector("[data-library-plane]");
  return page;
}

describe("the library page", () => {
  it("shows the seed widgets at first start on the default board", async () => {
    const page = await openLibrary();
    await page.waitForSelector("[data-library-plane] [data-item-id='widget-mood']");
    const shown = await page.$$eval("[data-library-plane] [data-item-id]", (cards) => cards.map((card) => card.getAttribute("data-item-id")));
    expect(shown.filter((id) => id?.startsWith("widget-"))).toHaveLength(14);
    expect(await page.locator("[data-library-plane] h2").innerText()).toBe("Library");
    await page.screenshot({ path: "/tmp/boards-shots/app-library.png" });
    expect(await seriousViolations(page)).toEqual([]);
    await page.keyboard.press("Escape");
    await page.waitForSelector("[data-library-plane]", { state: "detached" });
    await page.close();
  });

  it("creates a board, deletes it from the rail by keyboard and brings it back from the toast", async () => {
    const page = await openLibrary();
    await page.click("button[aria-label='New board']");
    await page.waitForSelector("[data-library-plane] h2:has-text('Board 1')");
    await page.focus("button[aria-label='Delete Board 1']");
    await page.keyboard.press("Enter");
    await page.waitForSelector("[role='status']:has-text('Board 1 moved to Library')");
    await page.waitForSelector("[data-library-plane] h2:has-text('Library')");
    expect(await page.locator("button[aria-label='Delete Board 1']").count()).toBe(0);
    expect(await seriousViolations(page)).toEqual([]);
    await page.focus("[role='status']:has-text('moved to Library') button");
    await page.keyboard.press("Enter");
    await page.waitForSelector("[data-library-plane] h2:has-text('Board 1')");
    await page.waitForSelector("[role='status']:has-text('moved to Library')", { state: "detached" });
    await page.close();
  });

  it("keeps the list's handle within reach, and it brings the chat back", async () => {
    const page = await openLibrary();
    await page.click("button[aria-label='Show the conversation list']");
    await page.waitForSelector("[data-library-plane]", { state: "detached" });
    await page.close();
  });
});
