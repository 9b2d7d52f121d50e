// The workspace window in headless chromium, through playwright-core.
import type { Page } from "playwright-core";
import { readEverythingStored, readStoredRecord } from "../support/storedBoard";
import { dropPicture } from "./dropPicture";
import { workspaceView, type ShownMessage, type WorkspaceWindow } from "./workspaceView";

export function chromiumWindow(page: Page): WorkspaceWindow {
  const downloaded: string[] = [];
  page.on("download", (download) => downloaded.push(download.suggestedFilename()));
  return {
    waitFor: async (selector) => {
      await page.waitForSelector(selector);
    },
    count: (selector) => page.locator(selector).count(),
    text: async (selector) => (await page.locator(selector).first().textContent()) ?? "",
    messages: () =>
      page.$$eval(workspaceView.messages, (elements) =>
        elements.map(
          (element): ShownMessage => ({
            id: element.getAttribute("data-item-id") ?? "",
            lifecycle: element.getAttribute("data-lifecycle") ?? "",
            text: (element as HTMLElement).innerText,
          }),
        ),
      ),
    stored: (record) => page.evaluate(readStoredRecord, record),
    storedTexts: () => page.evaluate(readEverythingStored),
    press: (key, withControl) => page.keyboard.press(withControl ? `Control+${key}` : key),
    hasFocus: (selector) => page.evaluate((matching) => document.activeElement?.matches(matching) ?? false, selector),
    fieldValue: (selector) => page.locator(selector).first().inputValue(),
    scrollTop: (selector) => page.locator(selector).first().evaluate((element) => element.scrollTop),
    tabTo: async (name) => {
      for (let presses = 0; presses < 80; presses += 1) {
        const focused = await page.evaluate(() => {
          const element = document.activeElement;
          return (element?.getAttribute("aria-label") ?? element?.textContent ?? "").trim();
        });
        if (focused === name) return;
        await page.keyboard.press("Tab");
      }
      throw new Error(`The focus never reached ${name}.`);
    },
    texts: (selector) => page.$$eval(selector, (elements) => elements.map((element) => element.textContent ?? "")),
    watchConsole: async () => {
      const lines: string[] = [];
      page.on("console", (message) => lines.push(message.text()));
      return async () => [...lines];
    },
    typeAndEnter: async (selector, text) => {
      const field = page.locator(selector);
      await field.focus();
      await page.keyboard.type(text);
      await page.keyboard.press("Enter");
    },
    type: async (selector, text) => {
      await page.locator(selector).focus();
      await page.keyboard.type(text);
    },
    value: (selector) => page.locator(selector).first().inputValue(),
    labels: (selector) => page.$$eval(selector, (elements) => elements.map((element) => element.getAttribute("aria-label") ?? "")),
    hasButton: async (name) => (await page.getByRole("button", { name, exact: true }).count()) > 0,
    click: (selector) => page.locator(selector).first().click(),
    drag: async (selector, from, to) => {
      const target = page.locator(selector).first();
      await target.scrollIntoViewIfNeeded();
      const box = (await target.boundingBox())!;
      const y = box.y + box.height / 2;
      await page.mouse.move(box.x + box.width * from, y);
      await page.mouse.down();
      await page.mouse.move(box.x + box.width * to, y, { steps: 8 });
      await page.mouse.up();
    },
    pressEnterOn: (selector) => page.locator(selector).first().press("Enter"),
    pressButton: (name, within) =>
      (within ? page.locator(within) : page).getByRole("button", { name, exact: true }).first().press("Enter"),
    dropPicture: async (selector, name, pngBase64) => {
      if (!(await page.evaluate(dropPicture, { selector, name, pngBase64 }))) throw new Error(`nothing to drop on at ${selector}`);
    },
    attribute: (selector, name) => page.locator(selector).first().getAttribute(name),
    style: (selector, property) =>
      page.locator(selector).first().evaluate((element, name) => getComputedStyle(element).getPropertyValue(name), property),
    reload: async () => {
      await page.reload();
      await page.waitForSelector(workspaceView.ready());
    },
    downloads: async () => [...downloaded],
  };
}
