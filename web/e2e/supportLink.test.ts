// The support-link page on the built page: greeting and writing direction, the form's keys, a
// ticket reaching the list and an open workspace, its requests, previews and accessibility.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { watchPageFaults, type PageFaults } from "./support/browser";
import { bothThemesAndMotions, focusFaultsOfTabOrder, seriousViolations, setTheme, settleAnimations, tabTo } from "./support/pageChecks";
import { readStoredRecord, storedBoard, type StoredBoard } from "./support/storedBoard";
import { useTestSession } from "./support/testSession";

const session = useTestSession();
const catalogueProbe = `${process.env.VEYRA_SERVICE_ORIGIN ?? "https://127.0.0.1:8443"}/api/chat?probe=1`;

type SupportTab = { page: Page; faults: PageFaults; requests: string[]; objectUrls(): Promise<{ created: string[]; revoked: string[] }> };

async function openSupport(path = "/support/orrin"): Promise<SupportTab> {
  const page = await session.browser.newPage();
  const faults = await watchPageFaults(page);
  const requests: string[] = [];
  page.on("request", (request) => requests.push(request.url()));
  await page.setViewportSize({ width: 1200, height: 900 });
  await page.emulateMedia({ reducedMotion: "reduce" });
  // Counts the page's object URLs as it makes and lets go of them.
  await page.addInitScript(() => {
    const seen = { created: [] as string[], revoked: [] as string[] };
    Object.defineProperty(window, "__objectUrls", { value: seen });
    const create = URL.createObjectURL.bind(URL);
    const revoke = URL.revokeObjectURL.bind(URL);
    URL.createObjectURL = (object) => {
      const url = create(object);
      seen.created.push(url);
      return url;
    };
    URL.revokeObjectURL = (url) => {
      seen.revoked.push(url);
      revoke(url);
    };
  });
  await page.goto(session.origin + path);
  await page.waitForSelector("main h1");
  return {
    page,
    faults,
    requests,
    objectUrls: () => page.evaluate(() => (window as unknown as { __objectUrls: { created: string[]; revoked: string[] } }).__objectUrls),
  };
}

const heading = (page: Page) => page.locator("main h1").innerText();
const direction = (page: Page) => page.locator("main").getAttribute("dir");
const box = async (page: Page, selector: string) => {
  const found = await page.locator(selector).boundingBox();
  if (!found) throw new Error(`${selector} is not shown`);
  return found;
};

// An animation cancelled while awaited (a hover colour giving way to the next) rejects with an
// abort; the ones still running are awaited again.
async function settle(page: Page): Promise<void> {
  for (let tries = 1; ; tries += 1) {
    try {
      await settleAnimations(page);
      return;
    } catch (failure) {
      if (tries >= 5 || !String(failure).includes("AbortError")) throw failure;
    }
  }
}

async function expectNoFaults({ faults }: SupportTab): Promise<void> {
  expect(faults.errors).toEqual([]);
  expect(await faults.violations()).toEqual([]);
}

describe("the support-link page", () => {
  it("greets Orrin and turns right to left in the dialect, with the round buttons swapped", async () => {
    const tab = await openSupport();
    const { page } = tab;
    expect(await heading(page)).toBe("Hello Orrin!");
    expect(await direction(page)).toBe("ltr");
    await page.click("button[aria-label='Next']");
    const back = await box(page, "[data-support-button='back']");
    const next = await box(page, "[data-support-button='next']");
    expect(back.x).toBeLessThan(next.x);

    await page.click("button:has-text('حلبي')");
    expect(await direction(page)).toBe("rtl");
    expect(await page.locator("main").getAttribute("lang")).toMatch(/^ar/);
    await page.click("[data-support-button='back']");
    // The attach step may still be sliding out.
    await expect.poll(() => heading(page)).toBe("هلا والله يا Orrin!");
    await page.click("[data-support-button='next']");
    const backRtl = await box(page, "[data-support-button='back']");
    const nextRtl = await box(page, "[data-support-button='next']");
    expect(backRtl.x).toBeGreaterThan(nextRtl.x);
    expect(await page.locator("textarea").count()).toBe(0);
    await expectNoFaults(tab);
    await page.close();
  });

  it.each(["constructor", "general"])("shows 404 for the link %s", async (linkId) => {
    const tab = await openSupport(`/support/${linkId}`);
    expect(await heading(tab.page)).toBe("404");
    expect(await tab.page.locator("text=This support link doesn't exist.").count()).toBe(1);
    await expectNoFaults(tab);
    await tab.page.close();
  });

  it("moves on with Enter and writes a new line with Shift+Enter", async () => {
    const tab = await openSupport();
    const { page } = tab;
    // The description takes the focus by itself.
    await page.waitForFunction(() => document.activeElement?.tagName === "TEXTAREA");
    await page.keyboard.type("first");
    await page.keyboard.press("Shift+Enter");
    await page.keyboard.type("second");
    expect(await page.locator("textarea").inputValue()).toBe("first\nsecond");
    await page.keyboard.press("Enter");
    await page.waitForSelector("main h1:has-text('add visuals')");
    await page.click("button[aria-label='Back']");
    expect(await page.locator("textarea").inputValue()).toBe("first\nsecond");
    await page.close();
  });

  it("is operated by keyboard alone, files the ticket into the list and an open workspace, and revokes every preview", async () => {
    const workspace = await session.open('[data-workspace-controller][data-active-workspace="ws-prattlewick"]', async (tab) => {
      await tab.setViewportSize({ width: 1400, height: 900 });
      await tab.emulateMedia({ reducedMotion: "reduce" });
    });
    // The workspace saves its first board once; filing before that would be undone by it.
    await expect
      .poll(async () => ((await workspace.page.evaluate(readStoredRecord, storedBoard)) as StoredBoard | null)?.version ?? 0, { timeout: 10_000 })
      .toBeGreaterThan(0);
    await workspace.page.click("button[aria-label='Library']");
    await workspace.page.click('[role="option"][aria-label="Open the full library"]');
    await workspace.page.waitForSelector("[data-library-plane]");

    const tab = await openSupport();
    const { page } = tab;
    await page.waitForFunction(() => document.activeElement?.tagName === "TEXTAREA");
    await page.keyboard.type("The printer jammed");
    await page.keyboard.press("Enter");
    await page.waitForSelector("main h1:has-text('add visuals')");
    await page.locator("input[type=file]").setInputFiles([
      { name: "a.png", mimeType: "image/png", buffer: Buffer.from([137, 80, 78, 71]) },
      { name: "b.png", mimeType: "image/png", buffer: Buffer.from([137, 80, 78, 71]) },
      { name: "c.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4") },
    ]);
    await tabTo(page, "Remove a.png");
    await page.keyboard.press("Enter");
    expect((await tab.objectUrls()).revoked).toHaveLength(1);
    await tabTo(page, "tap to upload");
    await tabTo(page, "Next");
    await page.keyboard.press("Enter");
    await page.waitForSelector("main h1:has-text('one last thing')");
    await tabTo(page, "Question");
    await page.keyboard.press("Enter");
    await tabTo(page, "4 of 5");
    await page.keyboard.press("Enter");
    await tabTo(page, "Back");
    await tabTo(page, "Submit");
    await page.keyboard.press("Enter");

    await page.waitForSelector("text=Submitted!");
    const card = page.locator("li[data-ticket-id]");
    expect(await card.innerText()).toContain("The printer jammed");
    const ticketId = await card.getAttribute("data-ticket-id");
    expect(ticketId).toMatch(/^ticket-\d+$/);
    await workspace.page.waitForSelector(`[data-library-plane] [data-item-id="${ticketId}"]`);
    const stored = (await page.evaluate(readStoredRecord, storedBoard)) as { items: { id: string; workspaceId: string; priority: string; tags: string[] }[] };
    expect(stored.items.find((item) => item.id === ticketId)).toMatchObject({ workspaceId: "ws-support", priority: "pressing", tags: ["question"] });
    const list = JSON.parse((await page.evaluate(() => localStorage.getItem("prattlewick-support-orrin"))) ?? "[]");
    expect(list[0]).toMatchObject({ id: ticketId, attachmentCount: 2, category: "question", priority: 4 });

    // The form resets after its success view and lets go of the previews it still held.
    await page.waitForSelector("main h1:has-text('Hello Orrin!')");
    const urls = await tab.objectUrls();
    expect(urls.created).toHaveLength(2);
    expect([...urls.revoked].sort()).toEqual([...urls.created].sort());
    // The card's buttons show once the focus is inside it.
    await tabTo(page, "Copy link");
    await expect.poll(() => page.locator("button[aria-label='Copy link']").evaluate((button) => getComputedStyle(button).opacity)).toBe("1");

    // The page itself sends nothing; the one request elsewhere is the boot's catalogue probe,
    // which every route of the page makes.
    const foreign = tab.requests.filter((url) => !url.startsWith(session.origin + "/") && !url.startsWith("blob:") && !url.startsWith("data:"));
    expect(foreign.filter((url) => url !== catalogueProbe)).toEqual([]);
    await expectNoFaults(tab);
    await page.close();
    await workspace.page.close();
  });

  it.each((["en", "ar"] as const).flatMap((locale) => bothThemesAndMotions.map(([theme, motion]) => [locale, theme, motion] as const)))(
    "finds no serious accessibility fault and shows every focus in %s, %s, motion %s",
    async (locale, theme, motion) => {
      const tab = await openSupport("/support/dr-vasko");
      const { page } = tab;
      await page.emulateMedia({ reducedMotion: motion });
      await setTheme(page, theme);
      if (locale === "ar") await page.click("button:has-text('عربي')");
      for (const step of [0, 1, 2]) {
        if (step > 0) await page.click("[data-support-button='next']");
        await settle(page);
        expect(await seriousViolations(page)).toEqual([]);
      }
      expect(await focusFaultsOfTabOrder(page)).toEqual([]);
      await expectNoFaults(tab);
      await page.close();
    },
  );
});
