// The support-link page in the desktop shell's own window, at its own address, driven by
// WebKitWebDriver: greeting and direction, the form's keys, a ticket filed into the list and the
// stored board, and the not-found view.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, Capabilities, Key, until, WebDriver } from "selenium-webdriver";
import { Executor, HttpClient } from "selenium-webdriver/http";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { pageOrigin } from "../support/chatService";
import { readStoredRecord, storedBoard } from "../support/storedBoard";
import { waitForFirstBoard } from "./firstBoard";
import { shellTests } from "./mainRoad";
import { startWebKitDriver, type RunningDriver } from "./webKitDriver";
import { waitUntil } from "./workspaceView";

const home = mkdtempSync(path.join(tmpdir(), "veyra-support-window-"));
let driver: RunningDriver | undefined;
let window: WebDriver | undefined;
const waitLimitMs = 20_000;
const onePixelPng = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";

beforeAll(async () => {
  driver = await startWebKitDriver(home);
  const capabilities = new Capabilities({
    "webkitgtk:browserOptions": { binary: path.join(shellTests, "veyra-one-for-tests"), args: ["--automation"] },
  });
  window = WebDriver.createSession(new Executor(new HttpClient(driver.url)), capabilities);
  await waitForFirstBoard(window);
});

afterAll(async () => {
  await window?.quit().catch(() => undefined);
  await driver?.stop();
  // The engine's web processes may still be writing their caches there for a moment.
  await waitUntil(async () => removed(home), Boolean, "the window's programs to let go of its folder");
});

function removed(folder: string): boolean {
  try {
    rmSync(folder, { recursive: true, force: true });
    return true;
  } catch {
    return false;
  }
}

function shell(): WebDriver {
  if (!window) throw new Error("The window is not open.");
  return window;
}

async function openSupport(linkId: string): Promise<void> {
  await shell().get(`${pageOrigin}/support/${linkId}`);
  await shell().wait(until.elementLocated(By.css("main h1")), waitLimitMs, "the support page to show");
}

const heading = () => shell().executeScript<string>("return document.querySelector('main h1')?.textContent ?? '';");
const waitForHeading = (text: string) => waitUntil(heading, (shown) => shown === text, `the heading ${text}`);
// "Submitted!" shows only until the form resets, and a slow window can show it between two reads:
// from the press on, the page keeps each heading it draws.
const watchHeadings = () =>
  shell().executeScript(`window.headingsSeen = [];
    new MutationObserver(() => {
      const shown = document.querySelector('main h1')?.textContent ?? '';
      if (window.headingsSeen.at(-1) !== shown) window.headingsSeen.push(shown);
    }).observe(document.body, { subtree: true, childList: true, characterData: true });`);
const waitForHeadingDrawn = (text: string) =>
  waitUntil(() => shell().executeScript<string[]>("return window.headingsSeen;"), (seen) => seen.includes(text), `the heading ${text}`);
const left = (selector: string) => shell().executeScript<number>("return document.querySelector(arguments[0])?.getBoundingClientRect().left ?? NaN;", selector);
// A step's body comes in once the one before it has left: wait for what is looked for.
const located = (selector: string) => shell().wait(until.elementLocated(By.css(selector)), waitLimitMs, `no element matches ${selector}`);
const click = async (selector: string) => (await located(selector)).click();

describe("the support-link page in the desktop window", () => {
  it("greets Orrin and turns right to left in the dialect, with the round buttons swapped", async () => {
    await openSupport("orrin");
    await waitForHeading("Hello Orrin!");
    expect(await shell().executeScript("return location.href;")).toBe(`${pageOrigin}/support/orrin`);
    await click("[data-support-button='next']");
    expect(await left("[data-support-button='back']")).toBeLessThan(await left("[data-support-button='next']"));
    await (await shell().findElement(By.xpath("//button[normalize-space(.)='حلبي']"))).click();
    expect(await shell().findElement(By.css("main")).getAttribute("dir")).toBe("rtl");
    expect(await left("[data-support-button='back']")).toBeGreaterThan(await left("[data-support-button='next']"));
    await click("[data-support-button='back']");
    await waitForHeading("هلا والله يا Orrin!");
  });

  it("moves on with Enter, keeps Shift+Enter for a new line and files the ticket", async () => {
    await openSupport("dr-vasko");
    const field = await located("textarea");
    await waitUntil(() => shell().executeScript<boolean>("return document.activeElement?.tagName === 'TEXTAREA';"), Boolean, "the description to take the focus");
    await field.sendKeys("Window ticket");
    await shell().actions().keyDown(Key.SHIFT).sendKeys(Key.ENTER).keyUp(Key.SHIFT).perform();
    await field.sendKeys("second line");
    expect(await shell().executeScript("return document.querySelector('textarea').value;")).toBe("Window ticket\nsecond line");
    await field.sendKeys(Key.ENTER);
    await waitForHeading("add visuals");
    // The heading changes at once, the step's body once the last one has slid out: a press on Next
    // before that can leave the next step without its body in this window.
    await located("main input[type='file']");
    await click("[data-support-button='next']");
    await waitForHeading("one last thing");
    await watchHeadings();
    await (await located("textarea[aria-label='extra notes, steps to reproduce...']")).sendKeys(Key.ENTER);
    await waitForHeadingDrawn("Submitted!");
    const card = await shell().wait(until.elementLocated(By.css("li[data-ticket-id]")), waitLimitMs, "the ticket in the list");
    expect(await card.getAttribute("textContent")).toContain("Window ticket");
    const ticketId = await card.getAttribute("data-ticket-id");
    const stored = await shell().executeAsyncScript<{ items: { id: string; workspaceId: string; reportedBy: string }[] }>(
      `const done = arguments[arguments.length - 1]; (${readStoredRecord.toString()})(arguments[0]).then(done);`,
      storedBoard,
    );
    expect(stored.items.find((item) => item.id === ticketId)).toMatchObject({ workspaceId: "ws-support", reportedBy: "Dr Vasko" });
  });

  it("revokes the preview of a removed chip and of the reset form", async () => {
    await openSupport("public");
    // Counted from here on: the page has loaded and made none yet.
    await shell().executeScript(`
      const seen = { created: [], revoked: [] };
      window.objectUrlsSeen = seen;
      const create = URL.createObjectURL.bind(URL);
      const revoke = URL.revokeObjectURL.bind(URL);
      URL.createObjectURL = (object) => { const url = create(object); seen.created.push(url); return url; };
      URL.revokeObjectURL = (url) => { seen.revoked.push(url); revoke(url); };`);
    await click("[data-support-button='next']");
    await waitForHeading("add visuals");
    const files = ["first.png", "second.png"].map((name) => {
      const file = path.join(home, name);
      writeFileSync(file, Buffer.from(onePixelPng, "base64"));
      return file;
    });
    await (await located("input[type=file]")).sendKeys(files.join("\n"));
    await click("button[aria-label='Remove first.png']");
    await click("[data-support-button='next']");
    await watchHeadings();
    await click("[data-support-button='next']");
    await waitForHeadingDrawn("Submitted!");
    await waitForHeading("Hello Guest!");
    const seen = await shell().executeScript<{ created: string[]; revoked: string[] }>("return window.objectUrlsSeen;");
    expect(seen.created).toHaveLength(2);
    expect([...seen.revoked].sort()).toEqual([...seen.created].sort());
  });

  it("shows 404 for a link the table does not own", async () => {
    await openSupport("constructor");
    await waitForHeading("404");
  });
});
