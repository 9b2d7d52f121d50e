// Checks the browser tests make on any page: reaching a control by Tab alone with its focus
// shown, waiting for the page to settle, the accessibility scan, and the forced theme.
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";
import type { Page } from "playwright-core";
import { expect } from "vitest";

const axeSource = readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

/** Presses Tab until the focused element is named `name`; fails when the focus never gets there. */
export async function tabTo(page: Page, name: string | RegExp): Promise<void> {
  for (let presses = 0; presses < 60; presses += 1) {
    const focused = await page.evaluate(() => {
      const element = document.activeElement as HTMLElement | null;
      return element ? (element.getAttribute("aria-label") ?? element.textContent ?? "").trim() : "";
    });
    if (typeof name === "string" ? focused === name : name.test(focused)) {
      // Keyboard focus must show.
      expect(await page.evaluate(() => getComputedStyle(document.activeElement as Element).boxShadow)).not.toBe("none");
      return;
    }
    await page.keyboard.press("Tab");
  }
  throw new Error(`The focus never reached ${String(name)}.`);
}

/** Resolves when every finite animation of the page has finished. */
export async function settleAnimations(page: Page): Promise<void> {
  await page.evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter((animation) => Number.isFinite(animation.effect?.getComputedTiming().endTime ?? Infinity))
        // A cancelled animation rejects its promise; it is settled all the same.
        .map((animation) => animation.finished.catch(() => undefined)),
    ),
  );
}

/**
 * Resolves once the element of `selector` and every element around it draw at full opacity: a
 * panel that a script fades in, which `settleAnimations` cannot see, has arrived. A scan made
 * while it still fades in reads its text as too faint.
 */
export async function waitForOpaque(page: Page, selector: string): Promise<void> {
  await page.waitForFunction(
    (shown) => {
      const element = document.querySelector(shown);
      if (!element) return false;
      for (let node: Element | null = element; node; node = node.parentElement) if (getComputedStyle(node).opacity !== "1") return false;
      return true;
    },
    selector,
    { polling: "raf" },
  );
}

/** The serious and critical findings of an axe-core scan of the page body, one line each. */
export async function seriousViolations(page: Page): Promise<string[]> {
  // Evaluated through the debugging protocol: the page policy refuses inline scripts.
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(await axeSource);
  return page.evaluate(async () => {
    const axe = (window as unknown as { axe: { run(context: Element): Promise<{ violations: Array<{ id: string; impact: string | null; nodes: Array<{ target: string[] }> }> }> } }).axe;
    const result = await axe.run(document.body);
    return result.violations.filter((v) => v.impact === "serious" || v.impact === "critical").map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
}

/** Every pairing of theme and motion preference a scan is made under. */
export const bothThemesAndMotions = (["light", "dark"] as const).flatMap((theme) => (["reduce", "no-preference"] as const).map((motion) => [theme, motion] as const));

export async function setTheme(page: Page, theme: "light" | "dark"): Promise<void> {
  await page.evaluate((value) => document.documentElement.setAttribute("data-theme", value), theme);
}

/** Why the focused element does not show keyboard focus, or null when it does. */
export function focusFault(page: Page): Promise<string | null> {
  return page.evaluate(() => {
    const element = document.activeElement as HTMLElement | null;
    if (!element || element === document.body) return null;
    const name = `${element.tagName.toLowerCase()} "${(element.getAttribute("aria-label") ?? element.textContent ?? "").trim().slice(0, 60)}"`;
    const box = element.getBoundingClientRect();
    if (box.width < 1 || box.height < 1) return `${name} has no size`;
    if (box.bottom <= 0 || box.right <= 0 || box.top >= innerHeight || box.left >= innerWidth) return `${name} lies off screen`;
    for (let node: Element | null = element; node; node = node.parentElement) {
      if (Number(getComputedStyle(node).opacity) < 0.05) return `${name} is transparent`;
    }
    // A ring: an outline, or a shadow of no offset and no blur with a spread, in a colour that
    // shows; its reach outside the box, 0 when there is none.
    const ringReach = (node: Element) => {
      const style = getComputedStyle(node);
      const outline = style.outlineStyle !== "none" ? parseFloat(style.outlineWidth) + parseFloat(style.outlineOffset) : 0;
      const shadows = [...style.boxShadow.matchAll(/rgba?\(([^)]*)\)\s+(-?[\d.]+)px\s+(-?[\d.]+)px\s+([\d.]+)px\s+([\d.]+)px(\s+inset)?/g)]
        .filter(([, colour, x, y]) => {
          const alpha = colour.split(",")[3];
          return (alpha === undefined || Number(alpha) > 0.1) && Number(x) === 0 && Number(y) === 0;
        })
        .map(([, , , , , spread, inset]) => (inset ? 0.001 : Number(spread)));
      return Math.max(outline, ...shadows, 0);
    };
    // An ancestor that clips its content must leave room for the ring on every side.
    const clipper = (node: Element, reach: number) => {
      const ring = node.getBoundingClientRect();
      for (let clip = node.parentElement; clip; clip = clip.parentElement) {
        if (getComputedStyle(clip).overflow === "visible") continue;
        const room = clip.getBoundingClientRect();
        const margin = Math.min(ring.left - room.left, ring.top - room.top, room.right - ring.right, room.bottom - ring.bottom);
        if (margin < Math.min(reach, 2) - 0.5) return clip;
      }
      return null;
    };
    let cut: Element | null = null;
    // A text field shows its focus by its caret.
    if (element.matches("textarea, input:is(:not([type]), [type=text], [type=search], [type=password], [type=email], [type=url])")) return null;
    // The ring may be drawn by a frame of the same size around the control (a tile that clips it).
    for (let node: Element | null = element; node; node = node.parentElement) {
      const frame = node.getBoundingClientRect();
      if (Math.abs(frame.width - box.width) > 4 || Math.abs(frame.height - box.height) > 4) break;
      const reach = ringReach(node);
      if (reach === 0) continue;
      cut = clipper(node, reach);
      if (!cut) return null;
    }
    return cut ? `${name} has its focus ring cut by ${cut.tagName.toLowerCase()}.${cut.className}` : `${name} shows no focus ring`;
  });
}

/** Walks the whole Tab order once round from the top; returns each stop that hides its focus. */
export async function focusFaultsOfTabOrder(page: Page, limit = 80): Promise<string[]> {
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
  const faults: string[] = [];
  const seen = new Set<unknown>();
  for (let presses = 0; presses < limit; presses += 1) {
    await page.keyboard.press("Tab");
    // A stop is judged once its entry motion has come to rest.
    await settleAnimations(page);
    const stop = await page.evaluate(() => {
      const element = document.activeElement as (HTMLElement & { __tabStop?: number }) | null;
      if (!element || element === document.body) return "end";
      element.__tabStop ??= Math.random();
      return element.__tabStop;
    });
    if (stop === "end" || seen.has(stop)) return faults;
    seen.add(stop);
    const fault = await focusFault(page);
    if (fault) faults.push(fault);
  }
  return faults;
}
