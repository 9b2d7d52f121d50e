// The developer probes on the built workspace: only "?probe=" in the address switches one on.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { useTestSession } from "./support/testSession";

const session = useTestSession();
const workspaceReady = '[data-workspace-controller][data-active-workspace="ws-prattlewick"]';

async function openWorkspace(query: string): Promise<{ page: Page; groups: string[] }> {
  const page = await session.browser.newPage();
  const groups: string[] = [];
  page.on("console", (message) => {
    if (message.type() === "startGroup" || message.type() === "startGroupCollapsed") groups.push(message.text());
  });
  await page.goto(session.origin + "/" + query);
  await page.waitForSelector(workspaceReady);
  return { page, groups };
}

const overlayText = (page: Page) =>
  page.evaluate(() => [...document.body.children].find((element) => element.textContent?.startsWith("rail probe"))?.textContent ?? null);

/** Resolves after the page has drawn a few more frames. */
const someFrames = (page: Page) =>
  page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(resolve)))));

describe("the developer probes in chromium", () => {
  it("shows the rail probe watching the lane and the composer it reads", async () => {
    const { page } = await openWorkspace("?probe=rail");
    await page.waitForFunction(() => [...document.body.children].some((element) => element.textContent === "rail probe: watching"));
    const overlay = await page.evaluate(() => {
      const element = [...document.body.children].find((child) => child.textContent === "rail probe: watching") as HTMLElement;
      const style = getComputedStyle(element);
      return { position: style.position, pointerEvents: style.pointerEvents, zIndex: style.zIndex };
    });
    expect(overlay).toEqual({ position: "fixed", pointerEvents: "none", zIndex: "2147483647" });
    // The elements behind the lane and composer channels are there to be measured.
    expect(await page.locator("#conversation-panel-ws-prattlewick").count()).toBe(1);
    expect(await page.locator("[data-conversation-composer]").count()).toBe(1);
    await page.close();
  });

  it("adds no overlay without the query", async () => {
    const { page, groups } = await openWorkspace("");
    await someFrames(page);
    expect(await overlayText(page)).toBeNull();
    await page.keyboard.press("s");
    await someFrames(page);
    expect(groups).toEqual([]);
    await page.close();
  });

  it("reports the scroll probe when mounted and on the key, not while typing in the composer", async () => {
    const { page, groups } = await openWorkspace("?probe=scroll");
    await expect.poll(() => groups).toContain("[scroll probe] mounted — ws-prattlewick");
    await page.locator("[data-conversation-composer-input]").focus();
    await page.keyboard.type("s");
    // Console messages arrive in order: none of the probe's may come before this one.
    await page.evaluate(() => {
      console.group("typed");
      console.groupEnd();
    });
    await expect.poll(() => groups).toContain("typed");
    expect(groups.filter((title) => title.startsWith("[scroll probe] key"))).toEqual([]);
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await page.keyboard.press("s");
    await expect.poll(() => groups.filter((title) => title.startsWith("[scroll probe] key"))).toHaveLength(1);
    expect(await overlayText(page)).toBeNull();
    await page.close();
  });
});
