// The experience chooser at "/mode" on the built page: turned by keyboard alone, its pictures
// from the page's own origin, instant under reduced motion, scanned in both themes.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bothThemesAndMotions, seriousViolations, setTheme, tabTo } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession();

async function openChooser(reducedMotion: "reduce" | "no-preference" = "no-preference") {
  const page = await session.browser.newPage();
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.emulateMedia({ reducedMotion });
  await page.goto(session.origin + "/mode");
  await page.getByRole("heading", { name: "Make Veyra yours" }).waitFor();
  return page;
}

const focusedName = (page: Page) => page.evaluate(() => document.activeElement?.getAttribute("aria-label") ?? "");
const detailTitle = (page: Page) => page.getByRole("heading", { level: 2 }).textContent();

describe("the experience chooser in chromium", () => {
  it("turns by keyboard alone, never storing a choice", async () => {
    const page = await openChooser();
    await tabTo(page, "Doctor: Clinical work, deliberately protected.");
    await page.keyboard.press("ArrowRight");
    await page.waitForFunction(() => document.activeElement?.getAttribute("aria-label")?.startsWith("Starter:"));
    await page.getByText("Starter, 1 of 3.").waitFor({ state: "attached" });
    await page.getByRole("heading", { level: 2, name: "Starter" }).waitFor();
    await page.locator("p", { hasText: "Starter is installed as the separate general app." }).waitFor();
    expect(await page.getByText("SEPARATE APP").count()).toBe(1);

    await page.keyboard.press("End");
    await page.waitForFunction(() => document.activeElement?.getAttribute("aria-label")?.startsWith("Doctor:"));
    await page.keyboard.press("ArrowLeft");
    expect(await focusedName(page)).toBe("Developer: The whole machine, within reach.");

    // The edge buttons turn the carousel the same way round, three steps back to the same figure.
    await tabTo(page, "Next experience");
    for (let step = 0; step < 3; step += 1) await page.keyboard.press("Enter");
    await page.getByText("Developer, 2 of 3.").waitFor({ state: "attached" });
    await page.getByRole("heading", { level: 2, name: "Developer" }).waitFor();
    expect(await page.evaluate(() => Object.keys(localStorage).filter((key) => /experience|appMode/.test(key)))).toEqual([]);
    await page.close();
  });

  it("shows its drawn figures from the page's own origin", async () => {
    const page = await session.browser.newPage();
    const pictures: Array<{ url: string; type: string; status: number }> = [];
    page.on("response", (response) => {
      if (response.request().resourceType() === "image") pictures.push({ url: response.url(), type: response.headers()["content-type"] ?? "", status: response.status() });
    });
    await page.goto(session.origin + "/mode");
    await page.waitForFunction(() => {
      const images = [...document.querySelectorAll<HTMLImageElement>('[role="radio"] img')];
      return images.length === 5 && images.every((image) => image.complete && image.naturalWidth > 0);
    });
    const names = [...new Set(pictures.map((picture) => new URL(picture.url).pathname))].sort();
    expect(names).toEqual(["/assets/developer-cutout-0BKkVTrH.png", "/assets/doctor-cutout-CuzCw5s9.png", "/assets/starter-cutout-x3o9Wv6n.png"]);
    for (const picture of pictures) expect(picture).toMatchObject({ url: expect.stringMatching(new RegExp(`^${session.origin}/`)), type: "image/png", status: 200 });
    // The slot carries the name; the picture says nothing more.
    expect(await page.locator('[role="radio"] img:not([alt=""])').count()).toBe(0);
    await page.close();
  });

  it("turns instantly under reduced motion", async () => {
    const page = await openChooser("reduce");
    // Whatever the press starts takes no time, and only the new panel shows.
    const started = await page.evaluate(async () => {
      document.querySelector<HTMLButtonElement>('button[aria-label="Next experience"]')?.click();
      await new Promise((resolve) => requestAnimationFrame(resolve));
      return {
        durations: document.getAnimations().map((animation) => Number(animation.effect?.getTiming().duration ?? 0)),
        panels: [...document.querySelectorAll("h2")].map((heading) => heading.textContent),
      };
    });
    // The motion library hands the browser a hundredth of a millisecond for an instant change.
    expect(started.durations.filter((duration) => duration > 1)).toEqual([]);
    expect(started.panels).toEqual(["Starter"]);
    await page.waitForFunction(() => document.getAnimations().length === 0);
    const poses = await page.evaluate(() =>
      [...document.querySelectorAll<HTMLElement>('[role="radio"]')].map((slot) => [
        Math.round((new DOMMatrix(getComputedStyle(slot).transform).m41 / slot.offsetWidth) * 100),
        Number(getComputedStyle(slot).opacity),
      ]),
    );
    expect(poses).toEqual([[-274, 0], [-162, 0.58], [-50, 1], [62, 0.58], [174, 0]]);
    expect(await detailTitle(page)).toBe("Starter");
    await page.close();
  });

  it.each(bothThemesAndMotions)("has no serious accessibility findings in the %s theme (motion %s)", async (theme, motion) => {
    const page = await openChooser(motion);
    await setTheme(page, theme);
    expect(await seriousViolations(page)).toEqual([]);
    await page.close();
  });
});
