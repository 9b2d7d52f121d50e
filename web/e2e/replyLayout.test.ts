// A conversation that ends in a word too long for its bubble and a long Markdown reply with a
// table, laid out by the workspace in chromium: text stays inside its bubble and keeps its case,
// the reply's card is as tall as what it draws, and its end and actions leave its text readable.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { settleAnimations } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession({
  page: { script: "e2e/fixtures/workspace/workspaceFixture.tsx", title: "Workspace fixture", bothSchemes: true },
  setupTimeoutMs: 120_000,
});

const reply = '[data-item-id="turn-51"]';
const longWord = '[data-item-id="turn-50"]';

async function openLongConversation(scheme: "light" | "dark"): Promise<Page> {
  const page = await session.browser.newPage();
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.emulateMedia({ colorScheme: scheme });
  await page.goto(`${session.origin}/?long`);
  await page.waitForSelector(`[data-conversation-scene-owner="rest"] ${reply}`);
  await settleAnimations(page);
  return page;
}

type Rect = { top: number; bottom: number; left: number; right: number };
const rectOf = (page: Page, selector: string): Promise<Rect> =>
  page.$eval(selector, (element) => {
    const { top, bottom, left, right } = element.getBoundingClientRect();
    return { top, bottom, left, right };
  });

// The lane is laid out from estimates; once the reply's card has its final height the lane stops moving.
async function restingRect(page: Page, selector: string): Promise<Rect> {
  let previous = "";
  await expect
    .poll(async () => {
      const now = JSON.stringify(await rectOf(page, selector));
      const still = now === previous;
      previous = now;
      return still;
    }, { timeout: 10_000, interval: 200 })
    .toBe(true);
  return JSON.parse(previous) as Rect;
}

describe.each(["light", "dark"] as const)("a long reply in the %s theme", (scheme) => {
  it("breaks a long word inside its bubble", async () => {
    const page = await openLongConversation(scheme);
    const bubble = await rectOf(page, `${longWord} [data-conversation-bubble]`);
    const text = await rectOf(page, `${longWord} .conversation-prose`);
    expect(text.right).toBeLessThanOrEqual(bubble.right + 0.5);
    expect(await page.$eval(`${longWord} .conversation-prose`, (prose) => prose.scrollWidth <= prose.clientWidth)).toBe(true);
    await page.close();
  });

  it("keeps the case of table headers", async () => {
    const page = await openLongConversation(scheme);
    const headers = await page.$$eval(`${reply} thead th`, (cells) => cells.map((cell) => (cell as HTMLElement).innerText));
    expect(headers).toEqual(["Drug", "Dose mg", "Times"]);
    await page.close();
  });

  it("ends above the composer, as tall as what it draws, with its actions below its text", async () => {
    const page = await openLongConversation(scheme);
    const card = await restingRect(page, reply);
    const text = await rectOf(page, `${reply} .conversation-prose`);
    const composer = await page.$eval("[data-conversation-composer-input]", (field) => field.closest("[data-card-surface]")?.getBoundingClientRect().top ?? 0);
    expect(text.bottom).toBeLessThan(composer);
    // The card holds the text and the 42 px row of actions under it, with less than a line to spare.
    expect(card.bottom - text.bottom).toBeGreaterThanOrEqual(42 - 1);
    expect(card.bottom - text.bottom).toBeLessThan(42 + 21);

    await page.hover(`${reply} .conversation-prose`);
    const copy = page.locator(reply).getByRole("button", { name: "Copy this message" });
    await expect.poll(() => copy.evaluate((button) => getComputedStyle(button.parentElement?.parentElement ?? button).opacity)).toBe("1");
    const row = await copy.evaluate((button) => button.getBoundingClientRect().top);
    expect(row).toBeGreaterThanOrEqual(text.bottom);
    await page.close();
  });
});
