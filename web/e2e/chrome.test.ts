import { mkdir } from "node:fs/promises";
import path from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import type { PageFaults } from "./support/browser";
import { bothThemesAndMotions, seriousViolations, settleAnimations } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession({
  page: { script: "e2e/fixtures/chrome/chromeFixture.tsx", title: "Conversation chrome fixture", bothSchemes: true },
  setupTimeoutMs: 120_000,
});

async function openFixture(scheme: "light" | "dark" = "light", reducedMotion: "reduce" | "no-preference" = "reduce"): Promise<{ page: Page; faults: PageFaults }> {
  const opened = await session.open("html[data-fixture-ready] [data-conversation-title]", async (page) => {
    await page.setViewportSize({ width: 1280, height: 720 });
    await page.emulateMedia({ colorScheme: scheme, reducedMotion });
  });
  return opened;
}

const events = (page: Page) => page.evaluate(() => (window as unknown as { __chromeEvents?: Array<{ name: string; detail?: unknown }> }).__chromeEvents ?? []);
const setStorage = (page: Page, state: string) => page.evaluate((next) => (window as unknown as { chromeFixture: { setStorage(state: string): void } }).chromeFixture.setStorage(next), state);
const focused = (page: Page) =>
  page.evaluate(() => {
    const element = document.activeElement;
    return element?.getAttribute("data-toolbox-action") ?? element?.getAttribute("data-tab-menu-row") ?? element?.getAttribute("aria-label") ?? element?.getAttribute("title") ?? "";
  });


describe("the conversation chrome in chromium", () => {
  it("shows the storage banner for each status, collapses it and reopens it for a new status", async () => {
    const { page, faults } = await openFixture();
    for (const state of ["initializing", "development"]) {
      await setStorage(page, state);
      await page.waitForSelector("[data-storage-health]", { state: "detached" });
    }
    await setStorage(page, "memory");
    const banner = page.locator("[data-storage-health='memory']");
    await banner.getByText("TEMPORARY SESSION").waitFor();
    expect(await banner.innerText()).toContain("Veyra could not open its on-device library. Export your conversations before closing the app.");
    await banner.getByRole("button", { name: "Export backup now" }).click();
    expect(await events(page)).toContainEqual({ name: "backup" });

    await banner.getByRole("button", { name: "Collapse" }).focus();
    await page.keyboard.press("Enter");
    const reopen = banner.getByRole("button", { name: "TEMPORARY SESSION" });
    await reopen.waitFor();
    expect(await reopen.getAttribute("title")).toBe("On-device saving needs attention — press to reopen");
    expect(await banner.innerText()).not.toContain("Export your conversations");
    expect(await focused(page)).toBe("On-device saving needs attention — press to reopen");
    await page.keyboard.press("Enter");
    await banner.getByRole("button", { name: "Collapse" }).waitFor();

    await banner.getByRole("button", { name: "Collapse" }).click();
    await setStorage(page, "error");
    const error = page.locator("[data-storage-health='error']");
    await error.getByRole("button", { name: "Collapse" }).waitFor();
    expect(await error.innerText()).toContain("CHANGES NOT SAVED");
    expect(await error.innerText()).toContain("Veyra could not save the latest changes on this device. Export your conversations before closing the app.");
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  it("walks the header and the tools orbit by keyboard", async () => {
    const { page, faults } = await openFixture();
    await page.focus("[data-conversation-title] button");
    await page.keyboard.press("Tab");
    expect(await focused(page)).toBe("Conversation details (Ctrl+I)");
    await page.keyboard.press("Enter");
    expect(await page.getAttribute("[data-header-module='details']", "aria-pressed")).toBe("true");
    await page.keyboard.press("Tab");
    expect(await focused(page)).toBe("Tools");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.activeElement?.getAttribute("data-toolbox-action") === "find-in-chat");
    expect(await page.getAttribute("[data-conversation-toolbox-trigger]", "aria-expanded")).toBe("true");
    expect(await page.getAttribute("[data-toolbox-action='find-in-chat']", "aria-label")).toBe("Find in chat (Ctrl+F)");
    // The focused action's label shows in the Tools pill.
    await page.waitForSelector("[data-conversation-toolbox-trigger][aria-label='Tools: Find in chat']");
    // The label, longer than the pill's text slot, is drawn whole inside it.
    const overhang = await page.$eval("[data-conversation-toolbox-trigger] > span[aria-hidden]", (slot) => {
      const room = slot.getBoundingClientRect();
      const walker = document.createTreeWalker(slot, NodeFilter.SHOW_TEXT);
      const spans: number[] = [];
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const range = document.createRange();
        range.selectNodeContents(node);
        const drawn = range.getBoundingClientRect();
        spans.push(Math.max(room.left - drawn.left, drawn.right - room.right));
      }
      return Math.max(...spans);
    });
    expect(overhang).toBeLessThanOrEqual(0.5);

    const before = await page.locator("[data-toolbox-action='find-in-chat']").boundingBox();
    await page.keyboard.press("ArrowRight");
    await page.waitForFunction(
      (x) => Math.abs((document.querySelector("[data-toolbox-action='find-in-chat']")?.getBoundingClientRect().x ?? x) - x) > 1,
      before?.x ?? 0,
    );

    await page.keyboard.press("Tab");
    expect(await focused(page)).toBe("export");
    await page.keyboard.press("Enter");
    await page.waitForSelector("[data-toolbox-orbit]", { state: "detached" });
    expect(await events(page)).toContainEqual({ name: "tool", detail: "Export" });
    await page.waitForFunction(() => document.activeElement?.hasAttribute("data-conversation-toolbox-trigger"));

    await page.keyboard.press("Enter");
    await page.waitForSelector("[data-toolbox-action]");
    await page.keyboard.press("Escape");
    await page.waitForSelector("[data-toolbox-orbit]", { state: "detached" });
    await page.waitForFunction(() => document.activeElement?.hasAttribute("data-conversation-toolbox-trigger"));
    await page.waitForSelector("[data-conversation-toolbox-trigger][aria-label='Tools']");
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  it("walks the view-switcher menu by keyboard and gives the focus back", async () => {
    const { page, faults } = await openFixture();
    const trigger = "[aria-haspopup='menu'][title='Switch view']";
    await page.focus(trigger);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.activeElement?.getAttribute("data-tab-menu-row") === "chat");
    const walk: string[] = [];
    for (const key of ["ArrowDown", "ArrowDown", "ArrowDown", "ArrowUp"]) {
      await page.keyboard.press(key);
      walk.push(await focused(page));
    }
    expect(walk).toEqual(["library", "agents", "chat", "agents"]);
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("Enter");
    await page.waitForSelector("[role='menu'][aria-label='Switch view']", { state: "detached" });
    expect(await events(page)).toContainEqual({ name: "tab", detail: "library" });
    await page.waitForFunction((selector) => document.activeElement === document.querySelector(selector), trigger);
    expect(await page.innerText(trigger)).toContain("LIBRARY");

    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.activeElement?.getAttribute("data-tab-menu-row") === "library");
    await page.keyboard.press("Escape");
    await page.waitForSelector("[role='menu'][aria-label='Switch view']", { state: "detached" });
    await page.waitForFunction((selector) => document.activeElement === document.querySelector(selector), trigger);

    // Pressing the tile again closes the menu; a press elsewhere closes it too.
    await page.click(trigger);
    await page.waitForSelector("[data-tab-menu-row]");
    await page.click(trigger);
    await page.waitForSelector("[role='menu'][aria-label='Switch view']", { state: "detached" });
    expect(await page.getAttribute(trigger, "aria-expanded")).toBe("false");
    await page.click(trigger);
    await page.waitForSelector("[data-tab-menu-row]");
    await page.mouse.click(700, 400);
    await page.waitForSelector("[role='menu'][aria-label='Switch view']", { state: "detached" });
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  it("selects a conversation and tucks the list away by keyboard", async () => {
    const { page, faults } = await openFixture();
    await page.focus("[data-conversation-row='chat-b']");
    await page.keyboard.press("Enter");
    await page.waitForSelector("[data-conversation-row='chat-b'][aria-current='true']");
    expect(await page.innerText("[data-conversation-title]")).toBe("Discharge letter");
    await page.focus("[data-sidebar-tuck]");
    await page.keyboard.press("Enter");
    await page.waitForSelector("[data-sidebar-tuck][aria-label='Show the conversation list'][aria-expanded='false']");
    // The tucked list's rows leave the tab order.
    expect(await page.evaluate(() => (document.querySelector("[data-conversation-row]") as HTMLElement).closest("[inert]") !== null)).toBe(true);
    await page.keyboard.press("Enter");
    await page.waitForSelector("[data-sidebar-tuck][aria-expanded='true']");
    expect(await page.evaluate(() => (document.querySelector("[data-conversation-row]") as HTMLElement).closest("[inert]"))).toBeNull();
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  it("cycles the theme from the toolbar by keyboard", async () => {
    const { page } = await openFixture("dark");
    await page.focus("[data-theme-control]");
    const seen: Array<{ theme: string | null; label: string | null }> = [];
    for (let i = 0; i < 3; i += 1) {
      await page.keyboard.press("Enter");
      seen.push(await page.evaluate(() => ({ theme: document.documentElement.getAttribute("data-theme"), label: document.querySelector("[data-theme-control]")?.getAttribute("aria-label") ?? null })));
    }
    expect(seen).toEqual([
      { theme: "light", label: "Theme: light. Switch to the dark palette." },
      { theme: "dark", label: "Theme: dark. Switch to follow the system." },
      { theme: null, label: "Theme: system (dark). Switch to the light palette." },
    ]);
    await page.close();
  });

  it.each(bothThemesAndMotions)("has no serious accessibility violation in the %s theme with %s motion, with the orbit and the menu open", async (scheme, motion) => {
    const { page, faults } = await openFixture(scheme, motion);
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    expect(await seriousViolations(page)).toEqual([]);
    const folder = process.env.VEYRA_SCREENSHOT_DIR;
    const shoot = async (name: string) => {
      if (!folder) return;
      await mkdir(folder, { recursive: true });
      await page.screenshot({ path: path.join(folder, `chrome-${name}-${scheme}.png`) });
    };
    await shoot("rest");
    await page.evaluate(() => {
      (window as unknown as { chromeFixture: { setConversationScroll(offset: number): void } }).chromeFixture.setConversationScroll(240);
      document.querySelector("aside[aria-label='Conversations']")?.scrollTo({ top: 160 });
    });
    await page.waitForFunction(() => getComputedStyle(document.querySelector("[data-conversation-title]") as Element).opacity === "0.45");
    await shoot("scrolled");
    await page.evaluate(() => {
      (window as unknown as { chromeFixture: { setConversationScroll(offset: number): void } }).chromeFixture.setConversationScroll(0);
      document.querySelector("aside[aria-label='Conversations']")?.scrollTo({ top: 0 });
    });
    await page.click("[data-conversation-toolbox-trigger]");
    await page.waitForFunction(() => document.activeElement?.hasAttribute("data-toolbox-action"));
    // Judged once the orbit has faded in and the pill's text has crossed to the focused action:
    // midway the pill shows both texts, which no name matches.
    await settleAnimations(page);
    await page.waitForFunction(() => document.querySelectorAll("[data-conversation-toolbox-trigger] span.absolute").length === 1);
    expect(await seriousViolations(page)).toEqual([]);
    await shoot("orbit");
    await page.keyboard.press("Escape");
    await page.waitForSelector("[data-toolbox-orbit]", { state: "detached" });
    await page.click("[aria-haspopup='menu'][title='Switch view']");
    await page.waitForFunction(() => document.activeElement?.hasAttribute("data-tab-menu-row"));
    // Judged once the menu has faded in.
    await settleAnimations(page);
    expect(await seriousViolations(page)).toEqual([]);
    await shoot("menu");
    expect(faults.errors).toEqual([]);
    expect(await faults.violations()).toEqual([]);
    await page.close();
  });
});
