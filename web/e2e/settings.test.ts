// The Settings dialog in chromium over the whole workspace, as the shipped page mounts it: opened
// by Ctrl+",", worked by keyboard and by a mouse swipe, followed by a second page's persona edit,
// and scanned on every tab in both themes.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { focusFaultsOfTabOrder, seriousViolations, setTheme, settleAnimations, tabTo, waitForOpaque } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession();
const workspace = '[data-workspace-controller][data-active-workspace="ws-prattlewick"]';
const dialog = '[role="dialog"][aria-label="Settings"]';
const composer = "[data-conversation-composer-input]";

async function openWorkspace(): Promise<Page> {
  const { page } = await session.open(workspace, (opening) => opening.setViewportSize({ width: 1400, height: 900 }));
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  return page;
}

async function openSettings(page: Page): Promise<void> {
  await page.keyboard.press("Control+,");
  await page.waitForSelector(dialog);
  await settleAnimations(page);
}

const selectedTab = (page: Page) => page.locator(`${dialog} [role=tab][aria-selected=true]`).textContent();
const focusedId = (page: Page) => page.evaluate(() => document.activeElement?.id ?? "");

async function showTab(page: Page, title: string): Promise<void> {
  await page.getByRole("tab", { name: title }).click();
  await page.waitForSelector(`${dialog} [role=tabpanel][aria-labelledby="${await page.getByRole("tab", { name: title }).getAttribute("id")}"]`);
  await settleAnimations(page);
}

describe("the Settings dialog in the workspace", () => {
  it("opens on connections with the focus on personas; Escape in the key field cancels only there, the next closes and the focus goes back", async () => {
    const page = await openWorkspace();
    await page.focus(composer);
    await openSettings(page);
    expect(await selectedTab(page)).toBe("connections");
    expect(await focusedId(page)).toBe("settings-tab-personas");

    await tabTo(page, "Add key");
    await page.keyboard.press("Enter");
    await page.waitForSelector(`${dialog} input[type=password]:focus`);
    await page.keyboard.type("sk-half-typed");
    await page.keyboard.press("Escape");
    await page.waitForSelector(`${dialog} input[type=password]`, { state: "detached" });
    expect(await page.locator(dialog).count()).toBe(1);
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe("Add key");

    await page.keyboard.press("Escape");
    await page.waitForSelector(dialog, { state: "detached" });
    expect(await page.evaluate(() => document.activeElement?.hasAttribute("data-conversation-composer-input"))).toBe(true);
    await page.close();
  });

  it("changes tab by keys and by a swipe of the panel with the mouse", async () => {
    const page = await openWorkspace();
    await openSettings(page);
    await page.keyboard.press("ArrowLeft");
    expect([await selectedTab(page), await focusedId(page)]).toEqual(["data", "settings-tab-data"]);
    await page.keyboard.press("ArrowRight");
    expect(await selectedTab(page)).toBe("personas");
    await showTab(page, "connections");

    // Drawn from a spot of the panel that no control owns: its counter line.
    const start = await page.getByText(/CONNECTED · \d+ AVAILABLE/).boundingBox();
    const frame = await page.locator(dialog).boundingBox();
    if (!start || !frame) throw new Error("The panel is not laid out.");
    const y = start.y + start.height / 2;
    await page.mouse.move(start.x + 4, y);
    await page.mouse.down();
    await page.mouse.move(start.x + 4 - frame.width * 0.45, y, { steps: 12 });
    await page.mouse.up();
    await page.waitForFunction((selector) => document.querySelector(`${selector} [role=tab][aria-selected=true]`)?.textContent === "appearance", dialog);
    await page.close();
  });

  it("keeps the keyboard in the dialog while a tab's panel slides out: Tab passes over what is leaving", async () => {
    const page = await openWorkspace();
    await openSettings(page);
    // Slowed down, the leaving panel stays for several presses, as on a slow machine's painting.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Animation.enable");
    await cdp.send("Animation.setPlaybackRate", { playbackRate: 0.05 });
    await page.keyboard.press("ArrowLeft");
    const leaving = page.locator(`${dialog} #settings-panel-models`);
    await expect.poll(() => leaving.getAttribute("inert")).not.toBeNull();
    const insideLeaving = () => page.evaluate((selector) => document.querySelector(selector)?.contains(document.activeElement) ?? false, `${dialog} #settings-panel-models`);
    for (let press = 0; press < 4; press += 1) {
      await page.keyboard.press("Tab");
      expect(await insideLeaving()).toBe(false);
    }
    await cdp.send("Animation.setPlaybackRate", { playbackRate: 1 });
    await page.waitForSelector(`${dialog} #settings-panel-data`);
    await settleAnimations(page);
    expect(await page.evaluate((selector) => document.querySelector(selector)?.contains(document.activeElement), dialog)).toBe(true);
    await page.close();
  });

  it("drops the studio's unsaved copy when a second page edits the same persona", async () => {
    const first = await openWorkspace();
    await openSettings(first);
    await showTab(first, "personas");
    await first.getByRole("button", { name: /MAKE YOURS/ }).click();
    const name = first.getByRole("textbox", { name: "Persona name" });
    await name.fill("Night shift draft");
    await first.getByText("You have unsaved changes.").waitFor();

    const second = await openWorkspace();
    await openSettings(second);
    await showTab(second, "personas");
    await second.getByRole("button", { name: /^New persona\s*YOURS$/ }).click();
    await second.getByRole("textbox", { name: "Persona name" }).fill("Night shift");
    await second.getByRole("button", { name: "Save changes" }).click();
    await second.getByRole("button", { name: "Saved" }).waitFor();

    await first.getByText("All changes saved.").waitFor();
    expect(await name.inputValue()).toBe("Night shift");
    await second.close();
    await first.close();
  });

  it("clears the private conversation from the data tab in two presses", async () => {
    const page = await openWorkspace();
    await page.getByRole("complementary", { name: "Conversations" }).getByRole("button", { name: "Incognito" }).click();
    await page.waitForSelector('[data-workspace-controller][data-active-workspace="chat-incognito"]');
    await page.focus(composer);
    await page.keyboard.type("Only for now");
    await page.keyboard.press("Enter");
    await page.waitForSelector("[data-item-id][data-lifecycle]");
    await openSettings(page);
    await showTab(page, "data");
    const privacy = page.locator("article", { hasText: "Private means temporary" });
    await privacy.getByText("IN USE").waitFor();
    await privacy.getByRole("button", { name: "Clear private conversation" }).click();
    await privacy.getByRole("button", { name: "Clear it now?" }).click();
    await privacy.getByText("READY").waitFor();
    expect(await privacy.getByRole("button").count()).toBe(0);
    await page.keyboard.press("Escape");
    await page.waitForSelector(dialog, { state: "detached" });
    // The cleared cards may still be fading out.
    await expect.poll(() => page.locator("[data-item-id][data-lifecycle]").count()).toBe(0);
    await page.close();
  });

  it.each(["light", "dark"] as const)("has no serious accessibility violation on any tab, and shows the focus at every stop (%s)", async (theme) => {
    const page = await openWorkspace();
    await setTheme(page, theme);
    await openSettings(page);
    const found: string[] = [];
    for (const title of ["personas", "connections", "appearance", "data"]) {
      await showTab(page, title);
      if (title === "personas") await page.getByRole("button", { name: /^Change .* appearance$/ }).click();
      await settleAnimations(page);
      await waitForOpaque(page, `${dialog} [role=tabpanel][aria-labelledby="${await page.getByRole("tab", { name: title }).getAttribute("id")}"]`);
      found.push(...(await seriousViolations(page)).map((violation) => `${title}: ${violation}`));
      found.push(...(await focusFaultsOfTabOrder(page, 120)).map((fault) => `${title}: ${fault}`));
      if (process.env.VEYRA_SETTINGS_SHOTS) await page.screenshot({ path: `${process.env.VEYRA_SETTINGS_SHOTS}/settings-${title}-${theme}.png` });
    }
    expect(found).toEqual([]);
    await page.close();
  });
});
