// The composed workspace in chromium: a long conversation laid out in two lanes at the end of
// the lane, a message sent while following, the composer's hop, the keyboard and the scan.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import type { PageFaults } from "./support/browser";
import { seriousViolations, settleAnimations } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession({
  page: { script: "e2e/fixtures/workspace/workspaceFixture.tsx", title: "Workspace fixture", bothSchemes: true },
  setupTimeoutMs: 120_000,
});

const composerField = "[data-conversation-composer-input]";
const atRest = '[data-conversation-scene-owner="rest"]';

async function openWorkspace(scheme: "light" | "dark" = "light"): Promise<{ page: Page; faults: PageFaults }> {
  return session.open(`${atRest} [data-item-id="turn-49"]`, async (page) => {
    await page.setViewportSize({ width: 1400, height: 900 });
    await page.emulateMedia({ colorScheme: scheme });
  });
}

type Box = { id: string; left: number; right: number; top: number; bottom: number };

const cardBoxes = (page: Page) =>
  page.$$eval("[data-conversation-items] [data-item-id]", (cards) =>
    cards.map((card) => {
      const box = card.getBoundingClientRect();
      return { id: card.getAttribute("data-item-id") ?? "", left: box.left, right: box.right, top: box.top, bottom: box.bottom };
    }),
  );

const scrollerEnd = (page: Page) =>
  page.$eval("[data-didodaded-root]", (scroller) => ({ top: scroller.scrollTop, end: scroller.scrollHeight - scroller.clientHeight }));

const composerTop = (page: Page) => page.$eval(composerField, (field) => field.closest("[data-card-surface]")?.getBoundingClientRect().top ?? 0);

// Cards still gliding to their place are measured once the springs have come to rest.
async function restingBoxes(page: Page): Promise<Box[]> {
  let previous = "";
  await expect
    .poll(async () => {
      const now = JSON.stringify(await cardBoxes(page));
      const still = now === previous;
      previous = now;
      return still;
    }, { timeout: 10_000, interval: 200 })
    .toBe(true);
  return JSON.parse(previous) as Box[];
}

describe("the workspace view in chromium", () => {
  it("lays 50 turns out in two lanes and bottom-aligns the conversation above the composer", async () => {
    const { page, faults } = await openWorkspace();
    const boxes = await restingBoxes(page);
    expect(boxes.map((box) => box.id).sort()).toEqual(Array.from({ length: 50 }, (_, i) => `turn-${String(i).padStart(2, "0")}`));
    const mine = boxes.filter((box) => Number(box.id.slice(5)) % 2 === 0);
    const replies = boxes.filter((box) => Number(box.id.slice(5)) % 2 === 1);
    const spread = (values: number[]) => Math.max(...values) - Math.min(...values);
    // The clinician's side keeps one right edge, the model's one left edge, and the sides differ.
    expect(spread(mine.map((box) => box.right))).toBeLessThan(2);
    expect(spread(replies.map((box) => box.left))).toBeLessThan(2);
    expect(Math.min(...mine.map((box) => box.right))).toBeGreaterThan(Math.max(...replies.map((box) => box.left)) + 100);

    const { top, end } = await scrollerEnd(page);
    expect(end).toBeGreaterThan(0);
    expect(Math.abs(top - end)).toBeLessThanOrEqual(1);
    const last = boxes.find((box) => box.id === "turn-49");
    const field = await composerTop(page);
    expect(last?.bottom).toBeLessThan(field);
    expect(field - (last?.bottom ?? 0)).toBeLessThan(320);
    expect(faults.errors).toEqual([]);
    expect(await faults.violations()).toEqual([]);
    await page.close();
  });

  it("slides the lane up while a message sent at the end flies in, and lands the scroll at the end", async () => {
    const { page, faults } = await openWorkspace();
    await restingBoxes(page);
    // Records the furthest the lane content travelled during the flight.
    await page.evaluate(() => {
      const layer = document.querySelector<HTMLElement>("[data-lane-slide]");
      const record = { furthest: 0 };
      Object.assign(window, { __laneSlide: record });
      const sample = () => {
        const y = layer ? new DOMMatrix(getComputedStyle(layer).transform).m42 : 0;
        record.furthest = Math.min(record.furthest, y);
        requestAnimationFrame(sample);
      };
      requestAnimationFrame(sample);
    });
    await page.fill(composerField, "Repeat the reading tonight?");
    // The typed line makes the composer taller, and the followed lane glides to its new end; the
    // reader scrolls once the glide has stopped, so it does not end the glide short of the end.
    let glided = Number.NaN;
    await expect
      .poll(async () => {
        const { top, end } = await scrollerEnd(page);
        const settled = end - top === glided;
        glided = end - top;
        return settled && glided <= 1;
      })
      .toBe(true);
    // A reader a little above the end still follows it; the lane travels the rest of the way.
    await page.$eval("[data-didodaded-root]", (scroller) => scroller.scrollBy(0, -60));
    // Within a pixel: the glide may rest a pixel short of the end, and the lane's end round either way.
    await expect.poll(() => scrollerEnd(page).then(({ top, end }) => Math.abs(end - top - (glided + 60)) <= 1)).toBe(true);
    await page.press(composerField, "Enter");
    await page.waitForSelector('[data-item-id^="turn-local-"]');
    await page.waitForSelector(`[data-didodaded-root]${atRest}`);
    const furthest = await page.evaluate(() => (window as unknown as { __laneSlide: { furthest: number } }).__laneSlide.furthest);
    expect(furthest).toBeLessThan(-20);

    await expect.poll(() => page.$eval("[data-lane-slide]", (layer) => new DOMMatrix(getComputedStyle(layer).transform).m42)).toBe(0);
    const { top, end } = await scrollerEnd(page);
    expect(Math.abs(top - end)).toBeLessThanOrEqual(1);
    const boxes = await restingBoxes(page);
    const sent = boxes.find((box) => box.id.startsWith("turn-local-"));
    expect(sent?.bottom).toBeLessThanOrEqual(900);
    expect(Math.max(...boxes.map((box) => box.bottom))).toBeLessThan(await composerTop(page));
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  // Drops a drawn picture on the conversation the way a file manager does: enter, then drop.
  const dropPicture = (page: Page, name: string) =>
    page.evaluate(async (fileName) => {
      const canvas = new OffscreenCanvas(60, 40);
      const context = canvas.getContext("2d");
      if (!context) throw new Error("The page has no 2D canvas.");
      context.fillStyle = "#c0392b";
      context.fillRect(0, 0, 60, 40);
      const transfer = new DataTransfer();
      transfer.items.add(new File([await canvas.convertToBlob({ type: "image/png" })], fileName, { type: "image/png" }));
      const scroller = document.querySelector("[data-didodaded-root]");
      for (const type of ["dragenter", "dragover", "drop"]) {
        scroller?.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
      }
    }, name);

  it.each([
    ["at rest", false],
    ["while the search is open, which closes for it", true],
  ])("takes a picture dropped on the conversation into the draft %s", async (_name, searching) => {
    const { page, faults } = await openWorkspace();
    if (searching) {
      await page.getByRole("button", { name: "Search this chat", exact: true }).click();
      await page.waitForSelector('[data-didodaded-root][data-conversation-scene-owner="search"]');
    }
    await dropPicture(page, "wound.png");
    await page.waitForSelector("[data-draft-attachment-id]");
    // The search hands the composer back over its short recovery, then owns nothing.
    await expect.poll(() => page.$eval("[data-didodaded-root]", (scroller) => scroller.getAttribute("data-conversation-scene-owner"))).not.toBe("search");
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  it("keeps the composer's focus and selection when a split moves it into the lane and back", async () => {
    const { page } = await session.open("html[data-fixture-ready]");
    await page.goto(`${session.origin}/?hop`);
    await page.waitForSelector('[data-hosted="root"] [data-root-slot] textarea');
    await page.focus("textarea");
    await page.$eval("textarea", (field: HTMLTextAreaElement) => field.setSelectionRange(6, 14));
    const split = (on: boolean) => page.evaluate((detail) => window.dispatchEvent(new CustomEvent("fixture:split", { detail })), on);
    const state = () =>
      page.evaluate(() => {
        const field = document.querySelector("textarea");
        return {
          host: field?.closest("[data-lane-host]") ? "lane" : field?.closest("[data-root-slot]") ? "root" : "none",
          focused: document.activeElement === field,
          selection: [field?.selectionStart, field?.selectionEnd],
        };
      });

    await split(true);
    await page.waitForSelector('[data-hosted="lane"]');
    expect(await state()).toEqual({ host: "lane", focused: true, selection: [6, 14] });
    await page.keyboard.type("X");
    expect(await page.$eval("textarea", (field: HTMLTextAreaElement) => field.value)).toBe("Blood X 140/90 this morning");

    await split(false);
    await page.waitForSelector('[data-hosted="root"]');
    expect(await state()).toEqual({ host: "root", focused: true, selection: [7, 7] });
    await page.close();
  });

  it("keeps every character of a long message typed fast", async () => {
    const { page, faults } = await openWorkspace();
    const typed = Array.from({ length: 4 }, (_, i) => `Line ${i}: pressure 140/90 this morning, pulse 88, no chest pain.`).join(" ");
    await page.focus(composerField);
    await page.keyboard.type(typed);
    expect(await page.$eval(composerField, (field: HTMLTextAreaElement) => field.value)).toBe(typed);
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  it("is worked by keyboard: tab to the header and back to the composer, Settings and details open and close, Cmd/Ctrl+F does nothing", async () => {
    const { page } = await openWorkspace();
    await restingBoxes(page);
    const focusedName = () =>
      page.evaluate(() => {
        const active = document.activeElement as HTMLElement | null;
        if (active?.hasAttribute("data-conversation-composer-input")) return "composer";
        return active?.getAttribute("aria-label") ?? active?.textContent?.trim().slice(0, 24) ?? "";
      });
    const walk = async (key: string, until: string, steps: number) => {
      const reached: string[] = [];
      for (let i = 0; i < steps && !reached.includes(until); i += 1) {
        await page.keyboard.press(key);
        reached.push(await focusedName());
      }
      return reached;
    };
    // Forward from the top: the list's tiles and rows, the header, then the messages.
    const forward = await walk("Tab", "Conversation details (Ctrl+I)", 16);
    expect(forward.slice(0, 7)).toEqual([
      "CHAT",
      "New conversation",
      "Browse all conversations full screen",
      "Settings",
      expect.stringContaining("Theme"),
      "Incognito",
      "New conversation",
    ]);
    expect(forward).toContain("Conversation details (Ctrl+I)");
    // Backward from the top: the composer's rail and then its field come first.
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    const backward = await walk("Shift+Tab", "composer", 16);
    expect(backward, backward.join(" | ")).toContain("composer");

    await page.keyboard.press("Control+,");
    await page.waitForSelector('[role="dialog"][aria-label="Settings"]');
    expect(await page.evaluate(() => document.activeElement?.id)).toBe("settings-tab-personas");
    await page.keyboard.press("Escape");
    await page.waitForSelector('[role="dialog"][aria-label="Settings"]', { state: "detached" });
    expect(await page.evaluate(() => document.activeElement?.hasAttribute("data-conversation-composer-input"))).toBe(true);

    await page.keyboard.press("Control+i");
    await page.waitForSelector('[role="dialog"][data-details-surface="conversation"]');
    await page.keyboard.press("Control+i");
    await page.waitForSelector('[role="dialog"]', { state: "detached" });

    await page.keyboard.press("Control+f");
    expect(await page.locator('[role="dialog"], [role="searchbox"]').count()).toBe(0);
    expect(await page.$eval(atRest, () => true)).toBe(true);
    await page.close();
  });

  it.each(["light", "dark"] as const)("has no serious accessibility violation in the %s theme", async (scheme) => {
    const { page } = await openWorkspace(scheme);
    await restingBoxes(page);
    await settleAnimations(page);
    const violations = await seriousViolations(page);
    if (process.env.VEYRA_WORKSPACE_SHOTS) await page.screenshot({ path: `${process.env.VEYRA_WORKSPACE_SHOTS}/workspace-${scheme}.png` });
    expect(violations).toEqual([]);
    await page.close();
  });
});
