// The spatial focus, the media strip and the evidence comparison in chromium: a double-click
// zooms onto a message and a second one closes it; a picture opens the strip, stepped by Home and
// End and closed by Escape; two selected evidence cards are compared side by side.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { seriousViolations, settleAnimations } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession({
  page: { script: "e2e/fixtures/workspace/workspaceFixture.tsx", title: "Workspace fixture", bothSchemes: true },
  setupTimeoutMs: 120_000,
});

const scene = (owner: string, phase?: string) => `[data-conversation-scene-owner="${owner}"]${phase ? `[data-conversation-scene-phase="${phase}"]` : ""}`;
const card = (id: string) => `[data-item-id="${id}"]`;
const shots = process.env.VEYRA_WORKSPACE_SHOTS;

async function openFixture(variant: string, ready: string, scheme: "light" | "dark"): Promise<Page> {
  const { page } = await session.open(scene("rest"), async (opening) => {
    await opening.setViewportSize({ width: 1400, height: 900 });
    await opening.emulateMedia({ colorScheme: scheme });
  });
  await page.goto(`${session.origin}/?${variant}`);
  await page.waitForSelector(`${scene("rest")} ${ready}`);
  return page;
}

const counter = (page: Page) => page.locator('nav[aria-label="Media focus navigation"] span[aria-live]').textContent();

describe("spatial focus and the media strip in chromium", () => {
  it.each(["light", "dark"] as const)("zooms onto a double-clicked message and back, and walks a picture's strip by keyboard (%s theme)", async (scheme) => {
    const page = await openFixture("pictures", card("turn-50::media::rash-2"), scheme);

    await page.dblclick(`${card("turn-49")} p`);
    await page.waitForSelector(scene("spatial-focus", "engaged"));
    await page.waitForFunction(() => document.activeElement?.id === "didodaded-item-turn-49");
    expect(await page.getByRole("button", { name: "Close spatial focus" }).isVisible()).toBe(true);
    await settleAnimations(page);
    expect(await seriousViolations(page)).toEqual([]);
    if (shots) await page.screenshot({ path: `${shots}/focus-${scheme}.png` });
    await page.dblclick(`${card("turn-49")} p`);
    await page.waitForSelector(scene("rest"));
    expect(await page.getByRole("button", { name: "Close spatial focus" }).count()).toBe(0);

    await page.dblclick(card("turn-50::media::rash-2"));
    await page.waitForSelector(scene("media-reel", "engaged"));
    await expect.poll(() => counter(page)).toBe("2 / 3");
    await page.keyboard.press("End");
    await expect.poll(() => counter(page)).toBe("3 / 3");
    expect(await page.getByRole("button", { name: "Next media" }).isDisabled()).toBe(true);
    await page.keyboard.press("Home");
    await expect.poll(() => counter(page)).toBe("1 / 3");
    expect(await page.getByRole("button", { name: "Previous media" }).isDisabled()).toBe(true);
    await settleAnimations(page);
    expect(await seriousViolations(page)).toEqual([]);
    if (shots) await page.screenshot({ path: `${shots}/strip-${scheme}.png` });

    await page.keyboard.press("Escape");
    await page.waitForSelector(scene("media-reel", "recovering"));
    await page.waitForSelector(scene("rest"));
    expect(await page.locator('nav[aria-label="Media focus navigation"]').count()).toBe(0);
    await page.close();
  });

  it.each(["light", "dark"] as const)("compares two selected evidence cards side by side and returns to the thread (%s theme)", async (scheme) => {
    const page = await openFixture("evidence", card("turn-53"), scheme);
    await page.click(`${card("turn-50")} p`);
    await page.click(`${card("turn-52")} p`, { modifiers: ["Control"] });
    await page.click(`${card("turn-53")} p`, { modifiers: ["Control"] });
    await page.getByRole("button", { name: "Compare 3 sources" }).click();
    const bar = page.getByRole("region", { name: "Evidence comparison" });
    await bar.waitFor();
    expect(await bar.textContent()).toContain("Comparing 3 immutable sources");
    expect(await bar.textContent()).toContain("Agreement: all extractions ready · Differences: 2 media type(s) · Missing: 1 without locators");
    await settleAnimations(page);
    expect(await seriousViolations(page)).toEqual([]);
    if (shots) await page.screenshot({ path: `${shots}/comparison-${scheme}.png` });
    await page.getByRole("button", { name: "Return to thread" }).click();
    await bar.waitFor({ state: "detached" });
    await page.close();
  });
});
