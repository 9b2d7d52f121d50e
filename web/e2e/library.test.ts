import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { seriousViolations, setTheme } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession();

type OpenOptions = { column?: boolean; reducedMotion?: "reduce" | "no-preference" };

async function openWorkspace(options: OpenOptions): Promise<Page> {
  const { page } = await session.open('[data-workspace-controller][data-active-workspace="ws-prattlewick"]', async (tab) => {
    await tab.setViewportSize({ width: 1400, height: 900 });
    await tab.emulateMedia({ reducedMotion: options.reducedMotion ?? "reduce" });
    // The browser keeps its storage from test to test.
    await tab.addInitScript((mode) => {
      localStorage.setItem("prattlewick:railMode", mode);
      localStorage.setItem("prattlewick:activeBoardId", "ws-default");
    }, options.column ? "column" : "dock");
  });
  return page;
}

async function openLibrary(options: OpenOptions = {}): Promise<Page> {
  const page = await openWorkspace(options);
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

  it("opens a board from the boards deck by keyboard in the column layout, closes it with Escape, and the next Escape leaves", async () => {
    const page = await openLibrary({ column: true, reducedMotion: "no-preference" });
    const deck = page.getByRole("region", { name: "Library boards deck" });
    await deck.waitFor();
    const board = page.locator("[data-library-plane] [data-board-canvas='ws-default']");
    // On the rail the board is a card that takes no input.
    expect(await board.evaluate((element) => getComputedStyle(element).pointerEvents)).toBe("none");
    for (const theme of ["light", "dark"] as const) {
      await setTheme(page, theme);
      await page.screenshot({ path: `/tmp/boards-shots/app-column-rail-${theme}.png` });
      expect(await seriousViolations(page)).toEqual([]);
    }
    await page.keyboard.press("Enter");
    await expect.poll(() => board.evaluate((element) => getComputedStyle(element).pointerEvents)).not.toBe("none");
    await page.screenshot({ path: "/tmp/boards-shots/app-column-open.png" });
    await page.keyboard.press("Escape");
    // Back on the rail once the deck takes the keyboard again.
    await expect.poll(() => deck.getAttribute("tabindex")).toBe("0");
    expect(await board.evaluate((element) => getComputedStyle(element).pointerEvents)).toBe("none");
    await page.keyboard.press("Escape");
    await page.waitForSelector("[data-library-plane]", { state: "detached" });
    await page.close();
  });

  it("parks a widget from the manage panel, and the toast's Undo brings it back", async () => {
    const page = await openLibrary();
    await page.waitForSelector("[data-library-plane] [data-item-id='widget-mood']");
    const shownBefore = await page.locator("[data-library-plane] [data-item-id]").count();
    await page.getByRole("button", { name: "Manage this board" }).click();
    const row = page.locator('section[aria-label="widgets"] li').first();
    await row.getByRole("button", { name: "Delete" }).click();
    const toast = page.getByRole("status").filter({ hasText: "Widget parked" });
    await toast.waitFor();
    await page.keyboard.press("Escape");
    await expect.poll(() => page.locator("[data-library-plane] [data-item-id]").count()).toBe(shownBefore - 1);
    expect(await seriousViolations(page)).toEqual([]);
    await toast.getByRole("button", { name: "Undo" }).focus();
    await page.keyboard.press("Enter");
    await toast.waitFor({ state: "detached" });
    await expect.poll(() => page.locator("[data-library-plane] [data-item-id]").count()).toBe(shownBefore);
    await page.close();
  });

  it("goes from a board into the boards deck by its tile in the dock layout, and back by Enter or Escape", async () => {
    const page = await openLibrary();
    const deck = page.getByRole("region", { name: "Library boards deck" });
    await deck.waitFor();
    expect(await deck.getAttribute("tabindex")).toBe("-1");
    await page.getByRole("button", { name: "Browse all boards full screen" }).click();
    await expect.poll(() => deck.getAttribute("tabindex")).toBe("0");
    await page.getByRole("button", { name: "Back to the board" }).waitFor();
    for (const theme of ["light", "dark"] as const) {
      await setTheme(page, theme);
      await page.screenshot({ path: `/tmp/boards-shots/app-dock-deck-${theme}.png` });
      expect(await seriousViolations(page)).toEqual([]);
    }
    await page.keyboard.press("Enter");
    await expect.poll(() => deck.getAttribute("tabindex")).toBe("-1");
    await page.getByRole("button", { name: "Browse all boards full screen" }).click();
    await expect.poll(() => deck.getAttribute("tabindex")).toBe("0");
    await page.keyboard.press("Escape");
    await expect.poll(() => deck.getAttribute("tabindex")).toBe("-1");
    expect(await page.locator("[data-library-plane]").count()).toBe(1);
    await page.close();
  });

  it("swipes between the chat and the library by a sideways wheel in the column layout; a short swipe returns", async () => {
    const page = await openWorkspace({ column: true, reducedMotion: "no-preference" });
    const plane = page.locator("[data-library-plane]");
    const planeLeft = () => plane.evaluate((element) => Math.round(element.getBoundingClientRect().left));
    await page.mouse.move(700, 300);
    await page.mouse.wheel(300, 0);
    await plane.waitFor();
    expect(await planeLeft()).toBeGreaterThan(0);
    await plane.waitFor({ state: "detached" });
    await page.mouse.wheel(800, 0);
    await plane.waitFor();
    await expect.poll(planeLeft).toBe(0);
    await page.waitForSelector("[data-library-plane] [data-board-canvas]");
    await page.mouse.wheel(-800, 0);
    await plane.waitFor({ state: "detached" });
    await page.close();
  });

  it("renames the conversation from its details, trimmed", async () => {
    const page = await openWorkspace({});
    await page.keyboard.press("Control+i");
    await page.getByRole("button", { name: "RENAME" }).click();
    await page.getByRole("textbox", { name: "Name" }).fill("  Second visit ");
    await page.keyboard.press("Enter");
    await page.getByRole("heading", { name: "Second visit" }).first().waitFor();
    // The field closes and the keyboard is back on RENAME.
    await page.getByRole("button", { name: "RENAME" }).waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.textContent?.trim())).toBe("RENAME");
    expect(await page.getByRole("textbox", { name: "Name" }).count()).toBe(0);
    await page.close();
  });
});
