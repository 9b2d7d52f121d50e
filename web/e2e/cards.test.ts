import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import type { PageFaults } from "./support/browser";
import { bothThemesAndMotions, seriousViolations, settleAnimations } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession({
  page: { script: "e2e/fixtures/cards/cardsFixture.tsx", title: "Item card fixture", bothSchemes: true },
  setupTimeoutMs: 120_000,
});

async function openFixture(
  scheme: "light" | "dark" = "light",
  reducedMotion: "reduce" | "no-preference" = "no-preference",
): Promise<{ page: Page; faults: PageFaults; requests: string[] }> {
  const requests: string[] = [];
  const opened = await session.open("html[data-fixture-ready] #didodaded-item-note-1", async (page) => {
    page.on("request", (request) => requests.push(request.url()));
    await page.emulateMedia({ colorScheme: scheme, reducedMotion });
  });
  return { ...opened, requests };
}

const cardEvents = (page: Page) => page.evaluate(() => (window as unknown as { __cardEvents?: Array<{ name: string; detail: unknown }> }).__cardEvents ?? []);

describe("item cards in chromium", () => {
  it("never requests a remote cover or icon, and shows a local one", async () => {
    const { page, faults, requests } = await openFixture();
    await page.waitForSelector("#didodaded-item-link-local img[data-link-cover]");
    expect(await page.locator("#didodaded-item-link-remote img").count()).toBe(0);
    expect(requests.filter((url) => url.includes("cdn.example.org"))).toEqual([]);
    expect(await faults.violations()).toEqual([]);
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  it("opens only web pages from a link's open button", async () => {
    const { page } = await openFixture();
    const hrefs = await page.$$eval("[aria-label='Open link']", (links) => links.map((link) => link.getAttribute("href")));
    expect(hrefs).toEqual(["https://www.example.org/article", "#"]);
    await page.close();
  });

  it("deletes a note only on a second press within 1,600 ms", async () => {
    const { page } = await openFixture();
    const button = page.locator("#didodaded-item-note-1 button[title='delete']");
    await button.click();
    await page.waitForSelector("#didodaded-item-note-1 button[data-armed]");
    await page.waitForSelector("#didodaded-item-note-1 button[title='delete']:not([data-armed])", { timeout: 5_000 });
    expect((await cardEvents(page)).filter((event) => event.name === "delete")).toEqual([]);
    await button.click();
    await page.locator("#didodaded-item-note-1 button[title='tap again to confirm']").click();
    expect((await cardEvents(page)).filter((event) => event.name === "delete")).toEqual([{ name: "delete", detail: "note-1" }]);
    await page.close();
  });

  it("sends a note's title and description each to its own field", async () => {
    const { page } = await openFixture();
    await page.click("[data-focus-note]");
    await page.click("#didodaded-item-note-1 >> text=Sleep");
    await page.fill("[aria-label='Note title']", "Sleep log");
    await page.keyboard.press("Enter");
    await page.click("#didodaded-item-note-1 >> text=Woke twice before dawn");
    await page.fill("[aria-label='Note description']", "Woke three times");
    await page.click("h1", { force: true });
    const updates = (await cardEvents(page)).filter((event) => event.name === "widget-update");
    expect(updates.map((event) => event.detail)).toContainEqual({ id: "note-1", patch: { title: "Sleep log" } });
    expect(updates.map((event) => event.detail)).toContainEqual({ id: "note-1", patch: { description: "Woke three times" } });
    expect(updates.some((event) => JSON.stringify(event.detail).includes("content"))).toBe(false);
    await page.close();
  });

  it("closes a widget overlay on Escape and on a click beside its content", async () => {
    const { page } = await openFixture();
    await page.click("text=Open sheet");
    await page.waitForSelector("[data-sheet-content]");
    await page.keyboard.press("Escape");
    await page.waitForSelector("[data-widget-overlay]", { state: "detached" });
    await page.click("text=Open tray");
    const tray = page.locator("[data-widget-overlay='center']");
    await tray.waitFor();
    await tray.click({ position: { x: 8, y: 8 } });
    await page.waitForSelector("[data-widget-overlay]", { state: "detached" });
    await page.close();
  });

  it("moves a slider without moving its card", async () => {
    const { page } = await openFixture();
    const card = page.locator("[data-slider-card]");
    const before = await card.boundingBox();
    const slider = await page.locator("[data-slider]").boundingBox();
    if (!before || !slider) throw new Error("The slider is not drawn.");
    await page.mouse.move(slider.x + 4, slider.y + slider.height / 2);
    await page.mouse.down();
    await page.mouse.move(slider.x + slider.width - 4, slider.y + slider.height / 2 + 40, { steps: 8 });
    await page.mouse.up();
    expect(Number(await page.locator("[data-slider-value]").textContent())).toBeGreaterThan(90);
    expect(await card.boundingBox()).toEqual(before);
    await page.close();
  });

  it("reports a picture whose decode fails as ready and failed", async () => {
    const { page } = await openFixture();
    await page.waitForSelector("[data-decode-probe][data-ready='true'][data-failed='true']");
    await page.close();
  });

  it("parks a widget on a second press and flips a mood widget for the clinician", async () => {
    const { page } = await openFixture();
    await page.click("[aria-label='park widget']", { force: true });
    await page.click("[aria-label='confirm park widget']");
    expect((await cardEvents(page)).filter((event) => event.name === "park")).toEqual([{ name: "park", detail: "widget-mood" }]);
    await page.click("[data-viewer-toggle]");
    await page.waitForSelector("#didodaded-item-widget-mood [data-widget-face='back'][aria-hidden='false']");
    await page.close();
  });
});

describe("the media tile in chromium", () => {
  const tileStyle = (page: Page) =>
    page.$eval("[data-veyra-conversation-media='scan-local']", (figure) => {
      const style = (figure as HTMLElement).style;
      return ["--media-lift", "--media-press", "--media-tilt-x", "--media-tilt-y"].map((name) => style.getPropertyValue(name));
    });

  it("shows a local picture once decoded and never requests a remote preview", async () => {
    const { page, requests, faults } = await openFixture();
    await page.waitForFunction(() => getComputedStyle(document.querySelector("[data-veyra-conversation-media='scan-local'] img")!).opacity === "1");
    expect(await page.locator("[data-veyra-conversation-media='scan-remote'] img").count()).toBe(0);
    expect(await page.locator("[data-veyra-conversation-media='scan-remote']").textContent()).toContain("In draft");
    expect(requests.filter((url) => url.includes("cdn.example.org"))).toEqual([]);
    expect(await faults.violations()).toEqual([]);
    await page.close();
  });

  it("lifts and tilts under the mouse, lets go of the press on release and of everything on leave", async () => {
    const { page } = await openFixture();
    const box = await page.locator("[data-veyra-conversation-media='scan-local']").boundingBox();
    if (!box) throw new Error("The tile is not drawn.");
    await page.mouse.move(box.x + box.width - 1, box.y + 1);
    await page.mouse.down();
    expect(await tileStyle(page)).toEqual(["-3px", "0.994", expect.stringMatching(/deg$/), expect.stringMatching(/deg$/)]);
    const [, , tiltX, tiltY] = await tileStyle(page);
    expect(Number.parseFloat(tiltX)).toBeGreaterThan(0.6);
    expect(Number.parseFloat(tiltY)).toBeGreaterThan(0.6);
    await page.mouse.up();
    expect((await tileStyle(page)).slice(0, 2)).toEqual(["-3px", "1"]);
    await page.mouse.move(box.x + box.width + 200, box.y + box.height + 200);
    await page.waitForFunction(() => (document.querySelector("[data-veyra-conversation-media='scan-local']") as HTMLElement).style.getPropertyValue("--media-lift") === "0px");
    expect(await tileStyle(page)).toEqual(["0px", "1", "0deg", "0deg"]);
    await page.close();
  });
});

describe("the video player bridge in chromium", () => {
  async function startPlaying(page: Page): Promise<void> {
    // The page keeps the times, so a slow test machine does not stretch what is measured.
    await page.evaluate(() => {
      const times: Record<string, number> = {};
      (window as unknown as { __loadingTimes: Record<string, number> }).__loadingTimes = times;
      new MutationObserver(() => {
        const loading = document.querySelector("#didodaded-item-video-1 [data-video-loading]") !== null;
        if (loading) times.began ??= performance.now();
        else if (times.began !== undefined) times.ended ??= performance.now();
      }).observe(document.body, { subtree: true, attributes: true, childList: true });
    });
    await page.click("#didodaded-item-video-1 [aria-label='Play video']", { force: true });
    await page.waitForSelector("#didodaded-item-video-1 iframe");
    await page.waitForSelector("#didodaded-item-video-1 [data-video-loading]");
  }

  function sendFromPlayer(page: Page, origin: string, fromFrame: boolean): Promise<void> {
    return page.evaluate(
      ([messageOrigin, frameSource]) => {
        const frame = document.querySelector<HTMLIFrameElement>("#didodaded-item-video-1 iframe");
        const source = frameSource ? frame?.contentWindow : window;
        window.dispatchEvent(new MessageEvent("message", { origin: messageOrigin, source: source ?? null, data: JSON.stringify({ event: "infoDelivery", info: { playerState: 1 } }) }));
      },
      [origin, fromFrame] as const,
    );
  }

  const loading = (page: Page) => page.locator("#didodaded-item-video-1 [data-video-loading]").count();

  it("ignores another origin and another frame, and ends loading when its player plays", async () => {
    const { page } = await openFixture();
    await startPlaying(page);
    await sendFromPlayer(page, "https://evil.example", true);
    await sendFromPlayer(page, "https://www.youtube.com", false);
    expect(await loading(page)).toBe(1);
    await sendFromPlayer(page, "https://www.youtube.com", true);
    await page.waitForSelector("#didodaded-item-video-1 [data-video-loading]", { state: "detached" });
    await page.close();
  });

  it("ends loading 4,000 ms after playing began when the player stays silent", async () => {
    const { page, faults } = await openFixture();
    await startPlaying(page);
    await page.waitForSelector("#didodaded-item-video-1 [data-video-loading]", { state: "detached", timeout: 10_000 });
    const times = await page.evaluate(() => (window as unknown as { __loadingTimes: { began: number; ended: number } }).__loadingTimes);
    expect(times.ended - times.began).toBeGreaterThanOrEqual(3_950);
    // The page policy refuses the remote player; that refusal is the only one.
    expect((await faults.violations()).every((line) => line.startsWith("frame-src"))).toBe(true);
    await page.close();
  });
});

describe("cards for every reader", () => {
  it.each(bothThemesAndMotions)("has no serious accessibility violation in the %s theme with %s motion, and can be shot for a look", async (scheme, motion) => {
    // Contrast is judged on settled cards: a badge caught mid fade-in reads as too faint.
    const { page } = await openFixture(scheme, motion);
    await settleAnimations(page);
    const violations = await seriousViolations(page);
    if (process.env.VEYRA_CARD_SHOTS) await page.screenshot({ path: `${process.env.VEYRA_CARD_SHOTS}/cards-${scheme}-${motion}.png`, fullPage: true });
    expect(violations).toEqual([]);
    await page.close();
  });

  it("reaches the note's controls and the widget's park button by keyboard", async () => {
    const { page } = await openFixture();
    const reached = new Set<string>();
    for (let i = 0; i < 30; i += 1) {
      await page.keyboard.press("Tab");
      const label = await page.evaluate(() => document.activeElement?.getAttribute("aria-label") ?? document.activeElement?.querySelector(".sr-only")?.textContent ?? "");
      reached.add(label.trim());
    }
    for (const label of ["Edit tags", "Edit priority", "delete", "park widget", "Open link", "Play video"]) expect(reached).toContain(label);
    await page.close();
  });

  it("opens a card in spatial focus with Enter or Space on the card itself, not from its own controls", async () => {
    const { page } = await openFixture();
    const card = page.locator("#didodaded-item-link-local");
    expect(await card.getAttribute("aria-label")).toBe("Open link in spatial focus");
    for (const key of ["Enter", " "]) {
      await card.focus();
      await page.keyboard.press(key);
    }
    await page.locator("#didodaded-item-link-local [aria-label='Open link']").focus();
    await page.keyboard.press(" ");
    expect((await cardEvents(page)).filter((event) => event.name === "spatial")).toEqual([
      { name: "spatial", detail: "link-local" },
      { name: "spatial", detail: "link-local" },
    ]);
    await page.close();
  });
});

describe("the check-in and list widgets in chromium", () => {
  type Update = { id: string; patch: Record<string, unknown> };
  const updatesOf = async (page: Page, id: string) =>
    (await cardEvents(page)).filter((event) => event.name === "widget-update").map((event) => event.detail as Update).filter((detail) => detail.id === id).map((detail) => detail.patch);
  const openWidgets = async (scheme: "light" | "dark" = "light", motion: "reduce" | "no-preference" = "no-preference") => {
    const opened = await openFixture(scheme, motion);
    // Tall enough to draw every widget at once, so each is scanned and can be looked at.
    await opened.page.setViewportSize({ width: 1000, height: 2200 });
    await opened.page.click("[data-widgets-toggle]");
    await opened.page.waitForSelector("[data-live-widgets]");
    return opened;
  };
  const boxOf = async (page: Page, selector: string) => {
    const box = await page.locator(selector).boundingBox();
    if (!box) throw new Error(`${selector} is not drawn.`);
    return box;
  };

  it("commits the pointed mood on a drag and on a quick tap", async () => {
    const { page } = await openWidgets();
    const slider = await boxOf(page, "#didodaded-item-live-mood [data-mood-slider]");
    const y = slider.y + slider.height / 2;
    await page.mouse.move(slider.x + slider.width * 0.1, y);
    await page.mouse.down();
    await page.mouse.move(slider.x + slider.width * 0.8, y, { steps: 6 });
    await page.mouse.up();
    await page.mouse.click(slider.x + slider.width * 0.25, y);
    const values = (await updatesOf(page, "live-mood")).map((patch) => patch.moodValue as number);
    expect(values).toHaveLength(2);
    expect(Math.abs(values[0] - 80)).toBeLessThanOrEqual(1);
    expect(Math.abs(values[1] - 25)).toBeLessThanOrEqual(1);
    await page.waitForSelector("#didodaded-item-live-mood [data-mood-slider][aria-valuenow='25'], #didodaded-item-live-mood [data-mood-slider][aria-valuenow='24'], #didodaded-item-live-mood [data-mood-slider][aria-valuenow='26']");
    await page.close();
  });

  it("writes the sensory level on every move, logs once, and collapses on Escape", async () => {
    const { page } = await openWidgets();
    const gauge = await boxOf(page, "#didodaded-item-live-sensory [data-sensory-gauge]");
    await page.mouse.move(gauge.x + gauge.width / 2, gauge.y + gauge.height - 2);
    await page.mouse.down();
    await page.mouse.move(gauge.x + gauge.width / 2, gauge.y + 2, { steps: 5 });
    await page.mouse.up();
    const patches = await updatesOf(page, "live-sensory");
    expect(patches.length).toBeGreaterThanOrEqual(6);
    const logged = patches.filter((patch) => patch.sensoryLog);
    expect(logged).toHaveLength(1);
    expect(logged[0].sensoryLevel).toBeGreaterThanOrEqual(97);
    await page.waitForSelector("#didodaded-item-live-sensory [data-sensory-cover]");
    await page.keyboard.press("Escape");
    await page.waitForSelector("#didodaded-item-live-sensory [data-sensory-cover]", { state: "detached" });
    await page.close();
  });

  it("scrubs a since row further back and forward again", async () => {
    const { page } = await openWidgets();
    const selector = "#didodaded-item-live-since [data-since-row='went outside']";
    const scrub = async (from: number, to: number) => {
      const row = await boxOf(page, selector);
      const y = row.y + row.height / 2;
      await page.mouse.move(row.x + row.width * from, y);
      await page.mouse.down();
      await page.mouse.move(row.x + row.width * to, y, { steps: 6 });
      await page.mouse.up();
    };
    await scrub(0.18, 0.6);
    await page.waitForFunction((s) => document.querySelector(s)?.textContent?.includes("10d"), selector);
    await scrub(0.6, 0);
    await page.waitForFunction((s) => document.querySelector(s)?.textContent?.includes("today"), selector);
    expect(await updatesOf(page, "live-since")).toHaveLength(2);
    // The 100-day row was never touched and keeps its days.
    expect(await page.locator("#didodaded-item-live-since [data-since-row='called family']").textContent()).toContain("100d");
    await page.close();
  });

  it("sets and logs mood and sensory by keyboard alone", async () => {
    const { page } = await openWidgets();
    await page.locator("#didodaded-item-live-mood [data-mood-slider]").focus();
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("End");
    await page.locator("#didodaded-item-live-sensory [data-sensory-gauge]").focus();
    await page.keyboard.press("Home");
    const mood = await updatesOf(page, "live-mood");
    expect(mood.map((patch) => patch.moodValue)).toEqual([37, 100]);
    expect((mood[1].moodLog as Array<{ value: number }>).at(-1)?.value).toBe(100);
    const sensory = await updatesOf(page, "live-sensory");
    expect(sensory.map((patch) => [patch.sensoryLevel, (patch.sensoryLog as unknown[]).length])).toEqual([[0, 1]]);
    await page.waitForSelector("#didodaded-item-live-mood [data-mood-slider][aria-valuenow='100']");
    await page.close();
  });

  it("draws a notepad stroke from the pointer and stores it once", async () => {
    const { page } = await openWidgets();
    await page.locator("#didodaded-item-live-notepad").scrollIntoViewIfNeeded();
    const canvas = await boxOf(page, "#didodaded-item-live-notepad [data-notepad-canvas]");
    await page.mouse.move(canvas.x + canvas.width * 0.2, canvas.y + canvas.height * 0.5);
    await page.mouse.down();
    await page.mouse.move(canvas.x + canvas.width * 0.8, canvas.y + canvas.height * 0.6, { steps: 8 });
    await page.mouse.up();
    const patches = await updatesOf(page, "live-notepad");
    expect(patches).toHaveLength(1);
    const [stroke] = patches[0].notepadStrokes as Array<{ d: string; width: number }>;
    expect(stroke.width).toBe(2);
    expect(stroke.d).toMatch(/^M \d+\.\d \d+\.\d( L \d+\.\d \d+\.\d)+$/);
    await page.waitForFunction(() => document.querySelector("#didodaded-item-live-notepad")?.textContent?.includes("1 · 0"));
    await page.close();
  });

  it("draws pixel text in whole blocks of its cell", async () => {
    const { page } = await openWidgets();
    await page.waitForSelector("#didodaded-item-live-heart canvas[data-pixel-text='72']");
    const blocks = await page.$eval("#didodaded-item-live-heart canvas[data-pixel-text='72']", (element) => {
      const canvas = element as HTMLCanvasElement;
      const { data, width, height } = canvas.getContext("2d")!.getImageData(0, 0, canvas.width, canvas.height);
      const cell = Math.round(4 * window.devicePixelRatio);
      let painted = 0;
      let unlike = 0;
      for (let y = 0; y < height; y += 1)
        for (let x = 0; x < width; x += 1) {
          const at = (y * width + x) * 4 + 3;
          const origin = ((y - (y % cell)) * width + (x - (x % cell))) * 4 + 3;
          if (data[at] > 0) painted += 1;
          if (data[at] !== data[origin]) unlike += 1;
        }
      return { painted, unlike };
    });
    expect(blocks.painted).toBeGreaterThan(0);
    expect(blocks.unlike).toBe(0);
    await page.close();
  });

  it("logs one lateness entry per press on the session day", async () => {
    const { page } = await openWidgets();
    await page.click("#didodaded-item-live-appointment button:has-text('next appointment')");
    await page.locator("#didodaded-item-live-appointment").scrollIntoViewIfNeeded();
    const slider = await boxOf(page, "#didodaded-item-live-appointment [data-lateness-slider]");
    await page.mouse.click(slider.x + slider.width / 3, slider.y + slider.height / 2);
    await page.mouse.move(slider.x + 4, slider.y + slider.height / 2);
    await page.mouse.down();
    await page.mouse.move(slider.x + slider.width - 2, slider.y + slider.height / 2, { steps: 5 });
    await page.mouse.up();
    const logs = (await updatesOf(page, "live-appointment")).map((patch) => (patch.appointmentLatenessLog as Array<{ mins: number }>).map((entry) => entry.mins));
    expect(logs).toHaveLength(2);
    expect(logs[0].slice(0, 1)).toEqual([25]);
    expect(Math.abs(logs[0][1] - 30)).toBeLessThanOrEqual(1);
    expect(logs[1].at(-1)).toBeGreaterThanOrEqual(88);
    await page.keyboard.press("Escape");
    await page.waitForSelector("#didodaded-item-live-appointment [data-lateness-slider]", { state: "detached" });
    await page.close();
  });

  it("spends spoons by keyboard on the bar, and gives the focus back when the sheet closes", async () => {
    const { page } = await openWidgets();
    const face = page.locator("#didodaded-item-live-spoons button:has-text('tap to update')");
    await face.focus();
    await page.keyboard.press("Enter");
    await page.locator("#didodaded-item-live-spoons [data-spoons-bar]").focus();
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("End");
    expect(await updatesOf(page, "live-spoons")).toEqual([{ spoonsUsed: 4 }, { spoonsUsed: 0 }]);
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => document.activeElement?.textContent?.includes("tap to update"));
    await page.close();
  });

  it("turns the seven kinds to their back faces for the clinician, and leaves the rest on their fronts", async () => {
    const { page } = await openWidgets();
    await page.click("[data-viewer-toggle]");
    await page.waitForSelector("[data-live-widgets][data-viewer='dr']");
    const shown = await page.$$eval("[data-widget-face='back'][aria-hidden='false']", (faces) => faces.length);
    expect(shown).toBe(7);
    expect(await page.locator("#didodaded-item-live-spoons [data-days-logged], #didodaded-item-live-spoons [data-spoons-day]").count()).toBe(3);
    expect(await page.locator("#didodaded-item-live-calendar [data-widget-face]").count()).toBe(0);
    await page.close();
  });

  it.each(bothThemesAndMotions)("has no serious accessibility violation in the %s theme with %s motion on either face, and can be shot for a look", async (scheme, motion) => {
    const { page, faults } = await openWidgets(scheme, motion);
    await settleAnimations(page);
    const violations = await seriousViolations(page);
    if (process.env.VEYRA_CARD_SHOTS) await page.screenshot({ path: `${process.env.VEYRA_CARD_SHOTS}/widgets-${scheme}-${motion}.png`, fullPage: true });
    await page.click("[data-viewer-toggle]");
    await page.waitForSelector("[data-live-widgets][data-viewer='dr']");
    await page.waitForFunction(() => document.getAnimations().every((animation) => animation.playState !== "running" || !Number.isFinite(animation.effect?.getComputedTiming().endTime ?? Infinity)));
    await settleAnimations(page);
    const backViolations = await seriousViolations(page);
    if (process.env.VEYRA_CARD_SHOTS) await page.screenshot({ path: `${process.env.VEYRA_CARD_SHOTS}/widget-backs-${scheme}-${motion}.png`, fullPage: true });
    expect(violations).toEqual([]);
    expect(backViolations).toEqual([]);
    expect(faults.errors).toEqual([]);
    await page.close();
  });
});
