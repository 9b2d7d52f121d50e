// The UI laboratory at "/ui-lab" on the built page: still under reduced motion, the dark theme's
// token values without any change to the components, scanned in both themes.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bothThemesAndMotions, seriousViolations, setTheme } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession();

async function openLab(reducedMotion: "reduce" | "no-preference" = "no-preference"): Promise<Page> {
  const page = await session.browser.newPage();
  await page.emulateMedia({ reducedMotion });
  await page.goto(session.origin + "/ui-lab");
  await page.getByRole("progressbar", { name: "Saving conversation" }).waitFor();
  return page;
}

const moving = [
  ".atmosphere-ripple__ring",
  ".atmosphere-particles > span",
  ".atmosphere-loading__bar",
  ".atmosphere-orbit__ring",
  ".atmosphere-surface__bloom",
  ".atmosphere-surface__orb",
];

function animationNames(page: Page): Promise<Record<string, string[]>> {
  return page.evaluate(
    (selectors) =>
      Object.fromEntries(selectors.map((selector) => [selector, [...new Set([...document.querySelectorAll(selector)].map((element) => getComputedStyle(element).animationName))]])),
    moving,
  );
}

describe("the UI laboratory in chromium", () => {
  it("shows its three sections, the progress as 62 % and the way back to the board", async () => {
    const page = await openLab();
    for (const name of ["Light, not another card", "Events with a place", "Words first, texture second"]) {
      await page.getByRole("heading", { level: 2, name }).waitFor();
    }
    const progress = page.getByRole("progressbar", { name: "Saving conversation" });
    expect(await progress.getAttribute("aria-valuenow")).toBe("62");
    expect(await progress.textContent()).toContain("62%");
    await page.getByRole("status").filter({ hasText: "Loading conversation summary" }).waitFor();
    await page.getByRole("link", { name: "Back to board" }).click();
    await page.waitForURL(session.origin + "/");
    await page.close();
  });

  it("moves nothing under reduced motion", async () => {
    const page = await openLab("no-preference");
    const animated = await animationNames(page);
    for (const selector of moving) expect(animated[selector], selector).not.toContain("none");
    await page.emulateMedia({ reducedMotion: "reduce" });
    expect(await animationNames(page)).toEqual(Object.fromEntries(moving.map((selector) => [selector, ["none"]])));
    await page.close();
  });

  it("takes the dark theme's token values", async () => {
    const page = await openLab();
    // Each component value with the token it must resolve to.
    const read = () =>
      page.evaluate(() => {
        const root = getComputedStyle(document.documentElement);
        const probe = document.createElement("div");
        document.body.appendChild(probe);
        const colourOf = (token: string) => {
          probe.style.color = `var(${token})`;
          return getComputedStyle(probe).color;
        };
        const pairs = [
          [getComputedStyle(document.querySelector(".atmosphere-surface--inquiry")!).getPropertyValue("--atmosphere-core"), root.getPropertyValue("--color-aura-inquiry-core")],
          [getComputedStyle(document.querySelector(".atmosphere-surface--attention")!).getPropertyValue("--atmosphere-mid"), root.getPropertyValue("--color-aura-danger-mid")],
          [getComputedStyle(document.querySelector(".atmosphere-surface--quiet")!).getPropertyValue("--atmosphere-core"), root.getPropertyValue("--color-surface-paper-soft")],
          [getComputedStyle(document.querySelector(".atmosphere-orb--quiet")!).getPropertyValue("--atmosphere-core"), root.getPropertyValue("--color-surface-paper")],
          [getComputedStyle(document.querySelector(".atmosphere-progress__fill")!).backgroundColor, colourOf("--color-brand-accent")],
          [getComputedStyle(document.querySelector(".atmosphere-progress__value")!).color, colourOf("--color-ink-primary")],
        ];
        probe.remove();
        return pairs;
      });
    await setTheme(page, "light");
    const light = await read();
    await setTheme(page, "dark");
    const dark = await read();
    for (const [shown, token] of [...light, ...dark]) expect(shown.trim()).toBe(token.trim());
    // Every one of them changed with the theme.
    light.forEach(([shown], index) => expect(dark[index][0]).not.toBe(shown));
    await page.close();
  });

  it.each(bothThemesAndMotions)("has no serious accessibility findings in the %s theme (motion %s)", async (theme, motion) => {
    const page = await openLab(motion);
    await setTheme(page, theme);
    expect(await seriousViolations(page)).toEqual([]);
    await page.close();
  });
});
