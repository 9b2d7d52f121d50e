// The deck of conversations and the split view in chromium: the deck worked by keyboard, a card
// dragged sideways into a split view, Escape closing the deck and then the split, and each
// conversation coming back where it was read.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { homeConversationId, incognitoWorkspaceId } from "../src/records/workspace";
import { seriousViolations } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

// A fresh profile each time: conversations made in one test stay out of the next.
const session = useTestSession({
  page: { script: "e2e/fixtures/workspace/workspaceFixture.tsx", title: "Workspace fixture", bothSchemes: true },
  browserPerTest: true,
  setupTimeoutMs: 120_000,
});

const shots = process.env.VEYRA_DECK_SHOTS;
const owner = (name: string) => `[data-conversation-scene-owner="${name}"]`;
const deckToggle = (page: Page) => page.getByRole("button", { name: "Browse all conversations full screen" });

async function open(scheme: "light" | "dark" = "light", height = 900) {
  return session.open(`${owner("rest")} [data-item-id="turn-49"]`, async (opening) => {
    await opening.setViewportSize({ width: 1400, height });
    await opening.emulateMedia({ colorScheme: scheme });
  });
}

const activeId = (page: Page) => page.$eval("[data-active-workspace]", (root) => root.getAttribute("data-active-workspace"));
const slotName = (page: Page) => page.locator("[data-deck-slot]").textContent();
const listNames = (page: Page) =>
  page.$$eval("aside[aria-label='Conversations'] button[aria-current], aside[aria-label='Conversations'] button:has(> span)", (rows) => rows.map((row) => row.textContent?.trim() ?? ""));

/** Waits until the element has held still for a few frames: the deck's motion has run its course. */
async function steady(page: Page, selector: string) {
  await page.waitForFunction(
    (target) => {
      const element = document.querySelector(target);
      if (!element) return false;
      const box = element.getBoundingClientRect();
      const key = `${Math.round(box.x)},${Math.round(box.y)},${Math.round(box.width)},${Math.round(box.height)}`;
      const seen = window as unknown as { __steady?: { key: string; frames: number } };
      seen.__steady = seen.__steady?.key === key ? { key, frames: seen.__steady.frames + 1 } : { key, frames: 0 };
      return seen.__steady.frames >= 8;
    },
    selector,
    { polling: "raf" },
  );
}

/** The card nearest the reading line below the top of the scroller, and how far below the top it sits. */
const topCard = (page: Page) =>
  page.evaluate(() => {
    const scroller = document.querySelector("[data-didodaded-root]")!.getBoundingClientRect();
    const cards = [...document.querySelectorAll<HTMLElement>("[data-item-id^='turn-']")]
      .map((card) => ({ id: card.dataset.itemId!, top: Math.round(card.getBoundingClientRect().top - scroller.top) }))
      .filter((card) => card.top > 0 && card.top < 300);
    return cards.sort((a, b) => Math.abs(a.top - 120) - Math.abs(b.top - 120))[0];
  });

async function openDeckByKeyboard(page: Page) {
  await deckToggle(page).focus();
  await page.keyboard.press("Enter");
  await page.waitForSelector(owner("conversation-deck"));
}

describe("the conversation deck in chromium", () => {
  it("shows a first-opened conversation at its end and a held one at the card it was left at", async () => {
    const { page, faults } = await open();
    // The home conversation opened at its end: its last turn is in view.
    expect(await page.$eval("[data-item-id='turn-49']", (card) => card.getBoundingClientRect().bottom <= window.innerHeight)).toBe(true);
    await page.$eval("[data-didodaded-root]", (scroller) => scroller.scrollTo({ top: 1500 }));
    await page.waitForFunction(() => document.querySelector<HTMLElement>("[data-didodaded-root]")!.scrollTop === 1500);
    const left = await topCard(page);
    const list = page.getByRole("complementary", { name: "Conversations" });
    await list.getByRole("button", { name: "Incognito" }).click();
    await expect.poll(() => activeId(page)).toBe(incognitoWorkspaceId);
    await list.getByRole("button", { name: "New conversation" }).last().click();
    await expect.poll(() => activeId(page)).toBe(homeConversationId);
    await expect.poll(() => topCard(page)).toEqual(left);
    expect(faults.errors).toEqual([]);
  });

  it("is worked by keyboard: arrows move, Enter on the current card only closes, Alt+ArrowDown reorders, End and Enter create", async () => {
    const { page, faults } = await open();
    await openDeckByKeyboard(page);
    await expect.poll(() => slotName(page)).toBe("New conversation, 2 of 3");
    // The list has faded out behind the deck: it takes neither the pointer nor the keyboard.
    expect(await page.$eval("aside[aria-label='Conversations']", (list) => (list as HTMLElement).inert)).toBe(true);
    await page.keyboard.press("ArrowUp");
    await expect.poll(() => slotName(page)).toBe("Incognito, 1 of 3");
    await page.keyboard.press("ArrowDown");
    await expect.poll(() => slotName(page)).toBe("New conversation, 2 of 3");
    await page.keyboard.press("Enter");
    await page.waitForSelector(owner("rest"));
    expect(await activeId(page)).toBe(homeConversationId);

    await openDeckByKeyboard(page);
    await page.keyboard.press("End");
    await expect.poll(() => slotName(page)).toBe("New conversation, 3 of 3");
    expect(await page.getAttribute("[data-deck-slot]", "data-deck-slot")).toBe("create");
    await page.keyboard.press("Enter");
    await expect.poll(() => activeId(page)).toMatch(/^chat-/);
    const created = await activeId(page);
    await page.waitForSelector(owner("rest"));
    expect(await listNames(page)).toEqual(["Incognito", "Conversation 2", "New conversation"]);

    await openDeckByKeyboard(page);
    await page.keyboard.press("Alt+ArrowDown");
    await expect.poll(() => listNames(page)).toEqual(["Incognito", "New conversation", "Conversation 2"]);
    await expect.poll(() => slotName(page)).toBe("Conversation 2, 3 of 4");
    await page.keyboard.press("Escape");
    await page.waitForSelector(owner("rest"));
    expect(await activeId(page)).toBe(created);
    expect(faults.errors).toEqual([]);
  });

  it.each(["light", "dark"] as const)("makes a split view of a card dragged sideways over the second pane; Escape closes the deck, then the split (%s theme)", async (scheme) => {
    const { page, faults } = await open(scheme);
    await deckToggle(page).click();
    const current = `#conversation-panel-${homeConversationId}`;
    await steady(page, current);
    expect(await seriousViolations(page)).toEqual([]);
    if (shots) await page.screenshot({ path: `${shots}/deck-open-${scheme}.png` });

    // The incognito card stands one slot above the current one.
    const home = (await page.locator(`${current} [data-lane-card]`).boundingBox())!;
    const incognito = (await page.locator(`#conversation-panel-${incognitoWorkspaceId} [data-lane-card]`).boundingBox())!;
    expect(incognito.y).toBeLessThan(home.y);
    const from = { x: incognito.x + incognito.width / 2, y: Math.max(10, incognito.y + incognito.height - 40) };
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x + 40, from.y, { steps: 4 });
    await page.waitForSelector("[data-split-drop-panes]");
    const panes = await page.$$eval("[data-split-drop-pane]", (all) => all.map((pane) => pane.getBoundingClientRect().toJSON() as DOMRect));
    expect(panes).toHaveLength(2);
    await page.mouse.move(panes[1].x + panes[1].width / 2, panes[1].y + panes[1].height / 2, { steps: 8 });
    await page.waitForSelector("[data-split-drop-pane='over']");
    if (shots) await page.screenshot({ path: `${shots}/deck-split-drag-${scheme}.png` });
    await page.mouse.up();
    await expect.poll(() => activeId(page)).toBe(incognitoWorkspaceId);

    await page.keyboard.press("Escape");
    await page.waitForSelector("[data-split-view]");
    await steady(page, `#conversation-panel-${incognitoWorkspaceId}`);
    await steady(page, `#conversation-panel-${homeConversationId}`);
    const names = await page.$$eval("[data-split-pane]", (buttons) => buttons.map((button) => button.getAttribute("aria-label")));
    expect(names).toEqual(["Focus New conversation", "Incognito (focused)"]);
    expect(await seriousViolations(page)).toEqual([]);
    if (shots) await page.screenshot({ path: `${shots}/split-${scheme}.png` });

    await page.getByRole("button", { name: "Focus New conversation" }).click();
    await expect.poll(() => activeId(page)).toBe(homeConversationId);
    await page.keyboard.press("Escape");
    await page.waitForSelector("[data-split-view]", { state: "detached" });
    expect(await page.getByRole("button", { name: "Single view" }).count()).toBe(0);
    expect(faults.errors).toEqual([]);
  });

  it("closes the deck with the list scrolled to the card it stood on, and creates at the list's top", async () => {
    // A low window: four conversations overflow the list.
    const { page, faults } = await open("light", 560);
    const listTop = () => page.$eval("aside[aria-label='Conversations']", (list) => Math.round(list.scrollTop));
    const listEnd = () => page.$eval("aside[aria-label='Conversations']", (list) => list.scrollHeight - list.clientHeight);
    for (let made = 0; made < 2; made += 1) {
      await openDeckByKeyboard(page);
      await page.keyboard.press("End");
      await expect.poll(() => page.getAttribute("[data-deck-slot]", "data-deck-slot")).toBe("create");
      await page.keyboard.press("Enter");
      await expect.poll(async () => (await listNames(page)).length).toBe(3 + made);
      await page.waitForSelector(owner("rest"));
      // The deck went to its first slot as the conversation was made, so the list closes at its top.
      expect(await listTop()).toBe(0);
    }
    expect(await listEnd()).toBeGreaterThan(40);

    await openDeckByKeyboard(page);
    await page.keyboard.press("End");
    await expect.poll(() => page.getAttribute("[data-deck-slot]", "data-deck-slot")).toBe("create");
    await page.keyboard.press("Escape");
    await page.waitForSelector(owner("rest"));
    await expect.poll(async () => (await listTop()) >= (await listEnd()) - 12).toBe(true);
    const last = await page.locator("aside[aria-label='Conversations'] button", { hasText: "New conversation" }).last().boundingBox();
    expect(last!.y + last!.height).toBeLessThanOrEqual(560);

    await openDeckByKeyboard(page);
    await page.keyboard.press("Home");
    await expect.poll(() => slotName(page)).toBe("Incognito, 1 of 5");
    await page.keyboard.press("Escape");
    await page.waitForSelector(owner("rest"));
    await expect.poll(listTop).toBe(0);
    expect(faults.errors).toEqual([]);
  });
});
