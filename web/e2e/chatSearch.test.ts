// The in-chat search in chromium, by keyboard: the composer becomes the search bar, the matching
// cards are marked, Enter and Shift+Enter step round both ends and bring the card into view, and
// Escape gives the composer back with its draft.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { seriousViolations, settleAnimations } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession({
  page: { script: "e2e/fixtures/workspace/workspaceFixture.tsx", title: "Workspace fixture", bothSchemes: true },
  setupTimeoutMs: 120_000,
});

const atRest = '[data-conversation-scene-owner="rest"]';
const searchField = '[data-conversation-composer-input][role="searchbox"]';

const navigatorText = (page: Page) => page.locator("#conversation-search-navigator [role=status]").textContent();
const currentCard = (page: Page) => page.$eval('[data-conversation-search-match="current"]', (card) => card.getAttribute("data-item-id"));

/** Whether the card's centre sits in the middle third of the scroller. */
const centred = (page: Page, itemId: string) =>
  page.$eval(`[data-item-id="${itemId}"]`, (card) => {
    const scroller = card.closest("[data-didodaded-root]")!.getBoundingClientRect();
    const box = card.getBoundingClientRect();
    const middle = box.top + box.height / 2 - scroller.top;
    return middle > scroller.height / 3 && middle < (scroller.height * 2) / 3;
  });

describe("the in-chat search in chromium", () => {
  it.each(["light", "dark"] as const)("is worked by keyboard and gives the composer its draft back (%s theme)", async (scheme) => {
    const { page, faults } = await session.open(`${atRest} [data-item-id="turn-49"]`, async (opening) => {
      await opening.setViewportSize({ width: 1400, height: 900 });
      await opening.emulateMedia({ colorScheme: scheme });
    });
    // The page session keeps drafts between tests: the field is set, not typed into.
    await page.fill("[data-conversation-composer-input]", "Draft kept");
    await page.getByRole("button", { name: "Search this chat", exact: true }).click();
    await page.waitForFunction((field) => document.activeElement?.matches(field), searchField);
    await page.keyboard.type("red flags");
    // Every fourth turn speaks of red flags: turns 4, 8, … 48.
    await expect.poll(() => navigatorText(page)).toBe("1 of 12");
    expect(await page.locator("[data-conversation-search-match]").count()).toBe(12);
    expect(await currentCard(page)).toBe("turn-03");

    for (const [key, itemId, text] of [
      ["Shift+Enter", "turn-47", "12 of 12"],
      ["Enter", "turn-03", "1 of 12"],
      ["Enter", "turn-07", "2 of 12"],
    ] as const) {
      await page.keyboard.press(key);
      await expect.poll(() => navigatorText(page)).toBe(text);
      expect(await currentCard(page)).toBe(itemId);
      await expect.poll(() => centred(page, itemId)).toBe(true);
      expect(await page.evaluate((field) => document.activeElement?.matches(field), searchField)).toBe(true);
    }

    await settleAnimations(page);
    expect(await seriousViolations(page)).toEqual([]);
    if (process.env.VEYRA_WORKSPACE_SHOTS) await page.screenshot({ path: `${process.env.VEYRA_WORKSPACE_SHOTS}/search-${scheme}.png` });

    await page.keyboard.press("Escape");
    await page.waitForSelector(atRest);
    expect(await page.locator("[data-conversation-search-match]").count()).toBe(0);
    expect(await page.$eval("[data-conversation-composer-input]", (field) => [(field as HTMLTextAreaElement).value, field === document.activeElement])).toEqual([
      "Draft kept",
      true,
    ]);
    expect(faults.errors).toEqual([]);
    await page.close();
  });
});
