// The details sheet in chromium over the whole workspace and the real connection service: after a
// reply is stored, Ctrl+I shows what it used; the media tile opens into the grid and back; "Done"
// gives the keyboard back; and axe finds nothing serious on the sheet or the open grid.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { detailsServiceQuery } from "./fixtures/details/detailsFixtureApi";
import { watchPageFaults } from "./support/browser";
import { connectionServiceBuilt, startConnectionService, type RunningService } from "./support/connectionService";
import { seriousViolations, setTheme, settleAnimations } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const built = connectionServiceBuilt();
if (!built) console.warn("[prattlewick] The connection service is not built (make service); the details test is skipped.");

const composer = '[data-conversation-scene-owner="rest"] [data-conversation-composer-input]';
const morphState = (page: Page) => page.evaluate(() => document.querySelector("[data-detail-media-morph]")?.getAttribute("data-detail-media-morph") ?? "resting");

describe.skipIf(!built)("the details sheet", () => {
  const session = useTestSession({
    page: { script: "e2e/fixtures/details/detailsFixture.tsx", title: "Details fixture" },
    chromiumFlags: ["--ignore-certificate-errors"],
    // Each run starts on an empty device, so it sees its own reply alone.
    browserPerTest: true,
    setupTimeoutMs: 120_000,
  });
  let service: RunningService;

  beforeAll(async () => {
    service = await startConnectionService({ allowOrigins: [session.origin], extraArgs: ["--credential-source", "caller-supplied"] });
  }, 60_000);
  afterAll(async () => {
    await service?.stop();
  });

  it.each(["no-preference", "reduce"] as const)("shows a stored reply's usage, opens the media grid and gives the focus back (motion %s)", async (motion) => {
    const page = await session.browser.newPage();
    const faults = await watchPageFaults(page);
    await page.setViewportSize({ width: 1400, height: 900 });
    await page.emulateMedia({ reducedMotion: motion });
    await page.goto(`${session.origin}/?${new URLSearchParams({ [detailsServiceQuery]: service.origin })}`);
    const field = page.locator(composer);
    await field.waitFor();
    await field.fill("Is it spreading?");
    await field.press("Enter");
    await page.locator('[data-conversation-role="assistant"]').getByText("Hello there").waitFor();

    await field.focus();
    await page.keyboard.press("Control+i");
    const sheet = page.getByRole("dialog", { name: /Conversation details/ });
    await sheet.waitFor();
    // The fake upstream reports 12 tokens in, 3 out and its cost for every reply.
    const usage = sheet.getByRole("group", { name: "Token usage" });
    await usage.waitFor();
    expect(await usage.innerText()).toMatch(/12 in\s*·\s*3 out/);
    expect(await sheet.getByRole("group", { name: "What has been sent, and to whom" }).innerText()).toMatch(/1 call[\s\S]*on a key you supplied/);
    expect(await sheet.getByRole("group", { name: "Activity" }).innerText()).toMatch(/2 patient · 1 AI assistant/);

    for (const theme of ["light", "dark"] as const) {
      await setTheme(page, theme);
      // Tiles still fading in would be scanned at part of their contrast.
      await settleAnimations(page);
      expect(await seriousViolations(page)).toEqual([]);
    }

    const media = sheet.getByRole("button", { name: "Media" });
    await expect.poll(async () => {
      await media.click();
      return morphState(page);
    }).not.toBe("resting");
    await expect.poll(() => morphState(page)).toBe("expanded");
    await sheet.getByRole("list", { name: "All media" }).getByRole("listitem").first().waitFor();
    for (const theme of ["light", "dark"] as const) {
      await setTheme(page, theme);
      // Tiles still fading in would be scanned at part of their contrast.
      await settleAnimations(page);
      expect(await seriousViolations(page)).toEqual([]);
    }
    await sheet.getByRole("button", { name: "Back" }).click();
    await expect.poll(() => morphState(page)).toBe("resting");
    expect(await page.evaluate(() => document.activeElement?.getAttribute("aria-label"))).toBe("Media");
    // The tile the frame stood in for shows again.
    await expect.poll(() => page.evaluate(() => getComputedStyle(document.activeElement!.parentElement!).opacity)).toBe("1");

    await sheet.getByRole("button", { name: "Done" }).click();
    await sheet.waitFor({ state: "detached" });
    expect(await page.evaluate(() => document.activeElement?.hasAttribute("data-conversation-composer-input"))).toBe(true);
    expect(faults.errors).toEqual([]);
    await page.close();
  });
});
