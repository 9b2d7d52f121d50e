import { mkdir } from "node:fs/promises";
import path from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import type { PageFaults } from "./support/browser";
import { useTestSession } from "./support/testSession";

const session = useTestSession({
  page: { script: "e2e/fixtures/markdown/markdownFixture.tsx", title: "Markdown message fixture", bothSchemes: true },
  setupTimeoutMs: 120_000,
});

async function openFixture(options: { scheme?: "light" | "dark"; reducedMotion?: "reduce" | "no-preference" } = {}): Promise<{ page: Page; faults: PageFaults }> {
  return session.open("html[data-fixture-ready] .pw-md", (page) =>
    page.emulateMedia({ colorScheme: options.scheme ?? "light", reducedMotion: options.reducedMotion ?? "no-preference" }),
  );
}

function show(page: Page, source: string, streaming = false): Promise<void> {
  return page.evaluate(
    ([text, isStreaming]) =>
      (window as unknown as { markdownFixture: { render(source: string, streaming: boolean): void } }).markdownFixture.render(
        text,
        isStreaming,
      ),
    [source, streaming] as const,
  );
}

// Every element of the message that draws an ::after with content, as "tag.class".
function caretHosts(page: Page): Promise<Array<{ element: string; width: string; animation: string }>> {
  return page.evaluate(() =>
    [...document.querySelectorAll(".pw-md *")]
      .map((element) => ({ element, after: getComputedStyle(element, "::after") }))
      .filter(({ after }) => after.content !== "none" && after.content !== "normal")
      .map(({ element, after }) => ({
        element: element.tagName.toLowerCase() + (element.textContent ? `:${element.textContent.trim().slice(-30)}` : ""),
        width: after.width,
        animation: after.animationName,
      })),
  );
}

describe("Markdown message in chromium", () => {
  it.each([
    ["a paragraph", "First paragraph.\n\nStill arriving", ["p:Still arriving"]],
    ["a heading", "Intro\n\n## Plan ahead", ["h2:Plan ahead"]],
    ["a list item", "- one\n- two", ["li:two"]],
    ["a loose list item", "- one\n\n- two", ["p:two"]],
    ["a quote", "> quoted line", ["p:quoted line"]],
    ["a code block", "```js\nconst a = 1;", ["code:const a = 1;"]],
    ["a table", "Intro\n\n| a | b |\n|---|---|\n| 1 | 2", []],
    ["a half-written table row", "| a | b", []],
  ])("puts the streaming caret after %s only where text can still arrive", async (_name, source, expected) => {
    const { page, faults } = await openFixture();
    await show(page, source, true);
    const hosts = await caretHosts(page);
    expect(hosts.map((host) => host.element)).toEqual(expected);
    for (const host of hosts) {
      expect(host.width).toBe("2px");
      expect(host.animation).toBe("streamCaretPulse");
    }
    await show(page, source, false);
    expect(await caretHosts(page)).toEqual([]);
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  it("lays a long streaming paragraph out line for line as the finished one, at any width", async () => {
    const { page, faults } = await openFixture();
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    const words = Array.from({ length: 1_600 }, (_, index) => String(1_000_000_000 + index * 7_919));
    // Each line of the paragraph as its top, left and right, read from its text nodes' boxes.
    const lines = (count: number, streaming: boolean) =>
      show(page, words.slice(0, count).join(" "), streaming).then(() =>
        page.evaluate(async () => {
          // Two frames: the browser lays the text out and reports the paragraph's size, then draws.
          await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
          const paragraph = document.querySelector(".pw-md p") as Element;
          const walker = document.createTreeWalker(paragraph, NodeFilter.SHOW_TEXT);
          const boxes: string[] = [];
          const range = document.createRange();
          for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            range.selectNodeContents(node);
            for (const box of range.getClientRects()) boxes.push(`${box.top.toFixed(1)} ${box.left.toFixed(1)} ${box.right.toFixed(1)}`);
          }
          return { boxes, blocks: paragraph.querySelectorAll("span").length };
        }),
      );
    const widths = (width: string) => page.evaluate((value) => ((document.querySelector("[data-fixture-message]") as HTMLElement).style.width = value), width);
    const steps = Array.from({ length: 32 }, (_, index) => 50 * (index + 1));
    const streamed: Array<{ boxes: string[]; blocks: number }> = [];
    for (const [index, count] of steps.entries()) {
      if (index === 20) await widths("420px");
      streamed.push(await lines(count, true));
    }
    await widths("");
    for (const [index, count] of steps.entries()) {
      if (index === 20) await widths("420px");
      expect(streamed[index].boxes).toEqual((await lines(count, false)).boxes);
    }
    expect(streamed.at(-1)?.blocks).toBeGreaterThan(0);
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  it("stops the caret's pulse under reduced motion", async () => {
    const { page } = await openFixture({ reducedMotion: "reduce" });
    await show(page, "Still arriving", true);
    expect((await caretHosts(page)).map((host) => host.animation)).toEqual(["none"]);
    await page.close();
  });

  it("shows raw HTML as text and gives a javascript: link no working address", async () => {
    const { page, faults } = await openFixture();
    await show(page, '<b>x</b> <img src=x onerror="window.__ran=1">\n\n[open](javascript:window.__ran=2)');
    const seen = await page.evaluate(() => ({
      bold: document.querySelectorAll(".pw-md b").length,
      images: document.querySelectorAll(".pw-md img").length,
      text: document.querySelector(".pw-md p")?.textContent ?? "",
      href: document.querySelector(".pw-md a")?.getAttribute("href") ?? null,
    }));
    expect(seen).toEqual({ bold: 0, images: 0, text: '<b>x</b> <img src=x onerror="window.__ran=1">', href: null });
    const pagesBefore = session.browser.context.pages().length;
    await page.click(".pw-md a");
    expect(await page.evaluate(() => (window as unknown as { __ran?: number }).__ran ?? null)).toBeNull();
    expect(session.browser.context.pages()).toHaveLength(pagesBefore);
    expect(faults.errors).toEqual([]);
    expect(await faults.violations()).toEqual([]);
    await page.close();
  });

  it("copies a code block through the copy button", async () => {
    const { page } = await openFixture();
    await session.browser.context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: session.origin });
    await show(page, "```\nfirst\nsecond\n```");
    await page.hover(".pw-md-code");
    await page.click("button[aria-label='Copy code to clipboard']");
    await page.waitForSelector("button[title='Copied']");
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe("first\nsecond");
    await page.close();
  });

  it.each(["light", "dark"] as const)("draws the sample message in the %s theme", async (scheme) => {
    const { page, faults } = await openFixture({ scheme });
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    const colours = await page.evaluate(() => {
      const message = document.querySelector("[data-fixture-message]");
      return {
        paper: message ? getComputedStyle(message).backgroundColor : "",
        code: getComputedStyle(document.querySelector(".pw-md-code") as Element).backgroundColor,
        font: getComputedStyle(document.querySelector(".pw-md p") as Element).fontFamily,
      };
    });
    expect(colours.paper).toBe(scheme === "dark" ? "rgb(33, 33, 33)" : "rgb(255, 255, 255)");
    expect(colours.code).toBe(scheme === "dark" ? "rgb(42, 42, 42)" : "rgb(247, 247, 247)");
    expect(colours.font.startsWith("Inter")).toBe(true);
    const folder = process.env.VEYRA_SCREENSHOT_DIR;
    if (folder) {
      await mkdir(folder, { recursive: true });
      await page.screenshot({ path: path.join(folder, `markdown-${scheme}.png`), fullPage: true });
    }
    expect(faults.errors).toEqual([]);
    expect(await faults.violations()).toEqual([]);
    await page.close();
  });
});
