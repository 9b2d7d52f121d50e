// The shipped workspace under full motion in both themes: every Tab stop shows the focus ring,
// and the workspace, Settings and the composer's search mode pass the accessibility scan.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { focusFaultsOfTabOrder, seriousViolations, settleAnimations } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession();

async function openWorkspace(scheme: "light" | "dark"): Promise<Page> {
  const { page } = await session.open('[data-workspace-controller][data-active-workspace="ws-prattlewick"]', async (opening) => {
    await opening.setViewportSize({ width: 1400, height: 900 });
    await opening.emulateMedia({ colorScheme: scheme, reducedMotion: "no-preference" });
  });
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  await settleAnimations(page);
  return page;
}

async function openSettings(page: Page): Promise<void> {
  await page.keyboard.press("Control+,");
  await page.waitForSelector('[role="dialog"][aria-label="Settings"]');
  await settleAnimations(page);
}

describe.each(["light", "dark"] as const)("the workspace for keyboard and assistive readers (%s)", (scheme) => {
  it("shows the focus ring at every Tab stop of the workspace and of Settings", async () => {
    const page = await openWorkspace(scheme);
    expect(await focusFaultsOfTabOrder(page)).toEqual([]);
    await openSettings(page);
    expect(await focusFaultsOfTabOrder(page)).toEqual([]);
    await page.close();
  });

  it("has no serious accessibility violation in the workspace, Settings or the search mode", async () => {
    const page = await openWorkspace(scheme);
    expect(await seriousViolations(page)).toEqual([]);
    await openSettings(page);
    expect(await seriousViolations(page)).toEqual([]);
    await page.keyboard.press("Escape");
    await page.waitForSelector('[role="dialog"][aria-label="Settings"]', { state: "detached" });
    await page.getByRole("button", { name: "Search this chat" }).click();
    await page.waitForSelector("[data-conversation-composer-input][role=searchbox], [role=searchbox]");
    await settleAnimations(page);
    expect(await seriousViolations(page)).toEqual([]);
    await page.close();
  });
});
