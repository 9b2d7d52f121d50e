// The composer rail in chromium, operated by keyboard only, sending through the real turn
// operations to the real connection service and its fake upstream.
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import type { ComposerFixtureWindow } from "./fixtures/composer/composerFixtureApi";
import { useComposerSession } from "./fixtures/composer/composerSession";
import type { PageFaults } from "./support/browser";
import { connectionServiceBuilt } from "./support/connectionService";
import { seriousViolations, setTheme, tabTo, waitForOpaque } from "./support/pageChecks";

const built = connectionServiceBuilt();
if (!built) console.warn("[prattlewick] The connection service is not built (make service); the composer tests are skipped.");

const field = "[data-conversation-composer-input]";

const buttonNames = (page: Page) =>
  page.evaluate(() =>
    [...document.querySelectorAll("[data-composer-rail] button")].map((button) => ({
      name: button.getAttribute("aria-label"),
      reachable: !(button as HTMLButtonElement).disabled && button.getAttribute("aria-hidden") !== "true",
    })),
  );

const replies = (page: Page) =>
  page.locator('li[data-author="assistant"]').evaluateAll((items) => items.map((item) => ({ text: item.textContent, generation: item.getAttribute("data-generation") })));

describe.skipIf(!built)("the composer rail against the real connection service", () => {
  const composer = useComposerSession();
  let page: Page;
  let faults: PageFaults;
  beforeAll(() => {
    ({ page, faults } = composer);
  });

  it("sends by Enter and streams the reply, then stops a reply mid-stream from the rail with an empty draft", async () => {
    const send = page.getByRole("button", { name: "Send message" });
    expect(await send.isDisabled()).toBe(true);
    await tabTo(page, "Message");
    await page.keyboard.type("Hello");
    expect(await send.isEnabled()).toBe(true);
    await page.keyboard.press("Enter");
    await page.locator('li[data-author="assistant"][data-generation="complete"]').waitFor();
    expect(await replies(page)).toEqual([{ text: "Hello there", generation: "complete" }]);
    expect(await page.inputValue(field)).toBe("");

    await page.keyboard.type("scenario:hold");
    await page.keyboard.press("Enter");
    // The draft is gone and the reply runs: the button stops it.
    const stop = page.getByRole("button", { name: "Stop current send" });
    await stop.waitFor();
    await page.waitForFunction(() => document.querySelector('li[data-author="assistant"]:last-child')?.getAttribute("data-generation") === "streaming");
    expect(await page.inputValue(field)).toBe("");
    expect(await stop.getAttribute("title")).toBe("Stop");
    await tabTo(page, "Stop current send");
    await page.keyboard.press("Enter");
    await page.locator('li[data-author="assistant"][data-generation="stopped"]').waitFor();
    expect((await replies(page)).at(-1)).toEqual({ text: "Hel", generation: "stopped" });
    await send.waitFor();
    expect(await send.isDisabled()).toBe(true);
  });

  it.each([
    ["an input method composing", { isComposing: true, keyCode: 13 }],
    ["key code 229", { isComposing: false, keyCode: 229 }],
  ])("sends nothing on Enter during composition (%s)", async (_case, composition) => {
    const before = await page.locator("li").count();
    await page.focus(field);
    await page.keyboard.type("こんにちは");
    await page.evaluate(
      ([selector, { isComposing, keyCode }]) => {
        const event = new KeyboardEvent("keydown", { key: "Enter", isComposing, bubbles: true, cancelable: true });
        Object.defineProperty(event, "keyCode", { value: keyCode });
        document.querySelector(selector)?.dispatchEvent(event);
      },
      [field, composition] as const,
    );
    expect(await page.locator("li").count()).toBe(before);
    expect(await page.inputValue(field)).toBe("こんにちは");
    await page.fill(field, "");
  });

  it("turns into a search bar: labels, Enter and Shift+Enter step, Escape leaves", async () => {
    await tabTo(page, "Search this chat");
    await page.keyboard.press("Enter");
    await page.getByRole("searchbox", { name: "Search this chat" }).waitFor();
    expect(await buttonNames(page)).toEqual([
      { name: "Next search match", reachable: true },
      { name: "Close search", reachable: true },
      { name: expect.stringMatching(/^Persona: /), reachable: false },
      { name: "Library", reachable: false },
      { name: "Send message", reachable: false },
    ]);
    // The field took the focus.
    await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "searchbox");
    await page.keyboard.type("cough");
    await page.keyboard.press("Enter");
    await page.keyboard.press("Shift+Enter");
    await tabTo(page, "Next search match");
    await page.keyboard.press("Enter");
    const steps = () => page.evaluate(() => (window as unknown as ComposerFixtureWindow).composerFixture.searchSteps());
    expect(await steps()).toEqual([1, -1, 1]);
    // Shift+Enter added no line to the query.
    expect(await page.inputValue(field)).toBe("cough");

    await page.focus(field);
    await page.keyboard.press("Escape");
    await page.getByRole("textbox", { name: "Message" }).waitFor();
    expect((await buttonNames(page)).map((button) => button.name)).toEqual(["Search this chat", "Attach", expect.stringMatching(/^Persona: /), "Library", "Send message"]);
  });

  it("attach menu: the pickers as buttons, Escape gives the focus back, and files without a media plane fail by name", async () => {
    await tabTo(page, "Attach");
    await page.keyboard.press("Enter");
    const menu = page.getByRole("menu", { name: "Attachment sources" });
    await menu.waitFor();
    await page.waitForFunction(() => document.activeElement?.getAttribute("aria-label") === "Photo or scan");
    expect(await page.getByRole("menuitem").evaluateAll((tiles) => tiles.map((tile) => [tile.getAttribute("aria-label"), tile.getAttribute("tabindex")]))).toEqual([
      ["Photo or scan", "0"],
      ["Document", "-1"],
      ["From this chat", "-1"],
    ]);
    // The arrows and Home and End move the focus along the tiles without wrapping; the hint follows it.
    const focusedTile = () => page.evaluate(() => document.activeElement?.getAttribute("aria-label"));
    const hint = page.getByText("PDF · DOCX · TXT · CSV · MD");
    for (const [key, tile] of [
      ["ArrowRight", "Document"],
      ["End", "From this chat"],
      ["ArrowRight", "From this chat"],
      ["Home", "Photo or scan"],
      ["ArrowLeft", "Photo or scan"],
      ["ArrowRight", "Document"],
    ] as const) {
      await page.keyboard.press(key);
      expect(await focusedTile()).toBe(tile);
    }
    expect(await hint.isVisible()).toBe(true);
    expect(await page.getAttribute("body", "data-composer-surface")).toMatch(/^attachment-source\//);
    await page.keyboard.press("Escape");
    await menu.waitFor({ state: "detached" });
    await page.waitForFunction(() => document.activeElement?.getAttribute("aria-label") === "Attach");
    expect(await page.getAttribute("body", "data-composer-surface")).toBe("closed/rest");

    await page.keyboard.press("Enter");
    await menu.waitFor();
    const photo = page.locator('[data-composer-rail] input[type=file][accept="image/*"]');
    await photo.setInputFiles({ name: "scan.png", mimeType: "image/png", buffer: Buffer.from([137, 80, 78, 71]) });
    const alert = page.getByRole("alert");
    await alert.getByText("One or more objects remain at the import stage. Retry or remove them there.").waitFor();
    // The menu's content counts as ready a moment after it opens.
    await page.waitForFunction(() => document.body.getAttribute("data-composer-surface") === "attachment-source/failed");
    await tabTo(page, "Choose again");
    await page.keyboard.press("Escape");
    await menu.waitFor({ state: "detached" });
  });

  it("persona menu: steps by arrow keys and commits by Enter, moving the conversation to the persona's model", async () => {
    await tabTo(page, /^Persona: /);
    const before = await page.evaluate(() => document.activeElement?.getAttribute("aria-label"));
    await page.keyboard.press("Enter");
    const listbox = page.getByRole("listbox", { name: "Choose persona" });
    await listbox.waitFor();
    await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "listbox");
    await page.keyboard.press("Escape");
    await listbox.waitFor({ state: "detached" });
    await page.waitForFunction((label) => document.activeElement?.getAttribute("aria-label") === label, before);

    await page.keyboard.press("Enter");
    await listbox.waitFor();
    await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "listbox");
    const selected = () => page.getByRole("option", { selected: true }).textContent();
    const opening = await selected();
    await page.keyboard.press("ArrowRight");
    expect(await selected()).not.toBe(opening);
    await page.keyboard.press("ArrowLeft");
    expect(await selected()).toBe(opening);
    await page.keyboard.press("End");
    const chosen = await selected();
    await page.keyboard.press("Enter");
    await listbox.waitFor({ state: "detached" });
    const [name, , model] = /^(.+?): (.+), using (.+)$/.exec(chosen ?? "")?.slice(1) ?? [];
    await page.waitForFunction((label) => document.activeElement?.getAttribute("aria-label") === label, `Persona: ${name}, using ${model}`);
    expect(await page.getAttribute("main", "data-model")).toBe("claude_eu");
  });

  it.each(["light", "dark"] as const)("has no serious accessibility violation with each menu open (%s)", async (theme) => {
    await setTheme(page, theme);
    expect(await seriousViolations(page)).toEqual([]);
    // Each menu fades in by a script: its text is scanned once it draws at full opacity.
    for (const [button, opened, faded] of [
      ["Attach", page.getByRole("menu", { name: "Attachment sources" }), '[role="menu"][aria-label="Attachment sources"]'],
      [/^Persona: /, page.getByRole("listbox", { name: "Choose persona" }), "[data-model-selector-phase]"],
    ] as const) {
      await tabTo(page, button);
      await page.keyboard.press("Enter");
      await opened.waitFor();
      await waitForOpaque(page, faded);
      expect(await seriousViolations(page)).toEqual([]);
      await page.keyboard.press("Escape");
      await opened.waitFor({ state: "detached" });
    }
    expect(faults.errors).toEqual([]);
    expect(await faults.violations()).toEqual([]);
  });
});
