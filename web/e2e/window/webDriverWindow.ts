// The workspace window in the desktop shell, through WebKitWebDriver and the W3C WebDriver protocol.
import { existsSync, readdirSync, statSync } from "node:fs";
import path from "node:path";
import { By, error, Key, until, type WebDriver, type WebElement } from "selenium-webdriver";
import { readEverythingStored, readStoredRecord } from "../support/storedBoard";
import { dropPicture } from "./dropPicture";
import { workspaceView, type ShownMessage, type WorkspaceWindow } from "./workspaceView";

const waitLimitMs = 20_000;

// The driver runs the reader in the page from its source text.
const storedRecord = `const done = arguments[arguments.length - 1];
  (${readStoredRecord.toString()})(arguments[0]).then(done);`;

const everythingStored = `const done = arguments[arguments.length - 1];
  (${readEverythingStored.toString()})().then(done);`;

// WebKitWebDriver offers no console log; the page's console methods are wrapped to keep each line.
const watchConsoleScript = `window.consoleLinesSeen = [];
  for (const level of ["log", "info", "warn", "error", "debug"]) {
    const write = console[level].bind(console);
    console[level] = (...parts) => {
      window.consoleLinesSeen.push(parts.map(String).join(" "));
      write(...parts);
    };
  }`;

const keyNamed: Record<string, string> = {
  Enter: Key.ENTER,
  Tab: Key.TAB,
  Escape: Key.ESCAPE,
  Backspace: Key.BACK_SPACE,
  ArrowLeft: Key.ARROW_LEFT,
  ArrowRight: Key.ARROW_RIGHT,
  ArrowUp: Key.ARROW_UP,
  ArrowDown: Key.ARROW_DOWN,
};

// WebKitWebDriver cannot drag a file in from outside the window; the page gets the drop's events.
const dropScript = `return (${dropPicture.toString()})(arguments[0]);`;

// The accessible name of a button the workspace draws is its label, else its text.
const namedButton = (name: string) => {
  const quoted = JSON.stringify(name);
  return `(@aria-label=${quoted} or (not(@aria-label) and normalize-space(.)=${quoted}))`;
};
const buttonNamed = (name: string) => By.xpath(`.//button[${namedButton(name)}]`);
// A press waits, as the chromium window's does, for a button that can take it: enabled and outside
// an inert part (the composer's buttons can be unfocusable for a moment, as after a tools action).
const pressableButtonNamed = (name: string) =>
  By.xpath(`.//button[${namedButton(name)} and not(@disabled) and not(ancestor-or-self::*[@inert])]`);

const partialSuffix = ".wkdownload";

// The page hands the keyboard on a frame after some changes (a closing overlay gives it back, a
// picked conversation gives it to the composer): a button focused just before would lose it, and
// the key would go elsewhere. So a button is pressed only once it has kept the keyboard over two frames.
const keepsFocus = `const element = arguments[0];
  const done = arguments[arguments.length - 1];
  element.focus({ preventScroll: true });
  requestAnimationFrame(() => requestAnimationFrame(() => done(document.activeElement === element)));`;

async function pressEnter(driver: WebDriver, element: WebElement): Promise<void> {
  await driver.wait(() => driver.executeAsyncScript<boolean>(keepsFocus, element), waitLimitMs, "the control to keep the keyboard");
  await element.sendKeys(Key.ENTER);
}

/** `downloadFolder` is where the window's engine saves what the page downloads. */
export function webDriverWindow(driver: WebDriver, downloadFolder: string): WorkspaceWindow {
  return {
    waitFor: async (selector) => {
      await driver.wait(until.elementLocated(By.css(selector)), waitLimitMs, `no element matches ${selector}`);
    },
    // Counted in the page: a handle per match would go stale when one leaves while it is counted.
    count: (selector) => driver.executeScript<number>("return document.querySelectorAll(arguments[0]).length;", selector),
    text: async (selector) => (await driver.findElement(By.css(selector)).getAttribute("textContent")) ?? "",
    // A card that leaves while it is read (a reply giving way to a fault) is read again with the rest.
    messages: () =>
      driver.wait(
        async () => {
          const shown: ShownMessage[] = [];
          try {
            for (const element of await driver.findElements(By.css(workspaceView.messages))) {
              shown.push({
                id: (await element.getAttribute("data-item-id")) ?? "",
                lifecycle: (await element.getAttribute("data-lifecycle")) ?? "",
                text: await element.getText(),
              });
            }
          } catch (failure) {
            if (failure instanceof error.StaleElementReferenceError) return null;
            throw failure;
          }
          return shown;
        },
        waitLimitMs,
        "the messages to hold still while read",
      ) as Promise<ShownMessage[]>,
    stored: (record) => driver.executeAsyncScript<unknown>(storedRecord, record),
    storedTexts: () => driver.executeAsyncScript<string>(everythingStored),
    press: async (key, withControl) => {
      const pressed = keyNamed[key] ?? key;
      const actions = driver.actions();
      await (withControl ? actions.keyDown(Key.CONTROL).sendKeys(pressed).keyUp(Key.CONTROL) : actions.sendKeys(pressed)).perform();
    },
    hasFocus: (selector) => driver.executeScript<boolean>("return document.activeElement?.matches(arguments[0]) ?? false;", selector),
    scrollTop: (selector) => driver.executeScript<number>("return document.querySelector(arguments[0])?.scrollTop ?? 0;", selector),
    fieldValue: async (selector) => (await driver.findElement(By.css(selector)).getAttribute("value")) ?? "",
    tabTo: async (name) => {
      for (let presses = 0; presses < 80; presses += 1) {
        const focused = await driver.executeScript<string>(
          "const element = document.activeElement; return (element?.getAttribute('aria-label') ?? element?.textContent ?? '').trim();",
        );
        if (focused === name) return;
        await driver.actions().sendKeys(Key.TAB).perform();
      }
      throw new Error(`The focus never reached ${name}.`);
    },
    texts: async (selector) => {
      const texts: string[] = [];
      for (const element of await driver.findElements(By.css(selector))) texts.push((await element.getAttribute("textContent")) ?? "");
      return texts;
    },
    watchConsole: async () => {
      await driver.executeScript(watchConsoleScript);
      return () => driver.executeScript<string[]>("return [...window.consoleLinesSeen];");
    },
    typeAndEnter: async (selector, text) => {
      await driver.findElement(By.css(selector)).sendKeys(text, Key.ENTER);
    },
    type: async (selector, text) => {
      await driver.findElement(By.css(selector)).sendKeys(text);
    },
    value: (selector) => driver.executeScript<string>("return document.querySelector(arguments[0])?.value ?? '';", selector),
    // Labels of a card that renders again while read (a stopped reply settling) are read again.
    labels: (selector) =>
      driver.wait(
        async () => {
          const labels: string[] = [];
          try {
            for (const element of await driver.findElements(By.css(selector))) labels.push((await element.getAttribute("aria-label")) ?? "");
          } catch (failure) {
            if (failure instanceof error.StaleElementReferenceError) return null;
            throw failure;
          }
          return labels;
        },
        waitLimitMs,
        `the labels in ${selector} to hold still while read`,
      ) as Promise<string[]>,
    hasButton: async (name) => (await driver.findElements(buttonNamed(name))).length > 0,
    // The driver moves from the element's centre, so the fractions become offsets from it.
    drag: async (selector, from, to) => {
      const target = await driver.findElement(By.css(selector));
      await driver.executeScript("arguments[0].scrollIntoView({ block: 'center' });", target);
      const { width } = await target.getRect();
      const offset = (fraction: number) => Math.round((fraction - 0.5) * width);
      await driver.actions().move({ origin: target, x: offset(from), y: 0 }).press().move({ origin: target, x: offset(to), y: 0, duration: 300 }).release().perform();
    },
    // An element still springing into place, or still under a leaving layer, cannot be clicked yet; the click is tried again.
    click: async (selector) => {
      await driver.wait(
        async () => {
          try {
            await driver.findElement(By.css(selector)).click();
            return true;
          } catch (failure) {
            if (failure instanceof error.ElementNotInteractableError || failure instanceof error.ElementClickInterceptedError || failure instanceof error.NoSuchElementError) return false;
            throw failure;
          }
        },
        waitLimitMs,
        `nothing to click at ${selector}`,
      );
    },
    // Pressed at once: focus itself does something on some controls (the header's trigger wakes the header).
    pressEnterOn: async (selector) => {
      await driver.findElement(By.css(selector)).sendKeys(Key.ENTER);
    },
    pressButton: async (name, within) => {
      const scope = within ? await driver.wait(until.elementLocated(By.css(within)), waitLimitMs, `nothing matches ${within}`) : driver;
      const button = await driver.wait(async () => (await scope.findElements(pressableButtonNamed(name)))[0], waitLimitMs, `no button named ${name} to press`);
      await pressEnter(driver, button);
    },
    dropPicture: async (selector, name, pngBase64) => {
      if (!(await driver.executeScript<boolean>(dropScript, { selector, name, pngBase64 }))) throw new Error(`nothing to drop on at ${selector}`);
    },
    attribute: (selector, name) =>
      driver.executeScript<string | null>("return document.querySelector(arguments[0])?.getAttribute(arguments[1]) ?? null;", selector, name),
    style: (selector, property) =>
      driver.executeScript<string>("const element = document.querySelector(arguments[0]); return element ? getComputedStyle(element).getPropertyValue(arguments[1]) : '';", selector, property),
    reload: async () => {
      await driver.navigate().refresh();
      await driver.wait(until.elementLocated(By.css(workspaceView.ready())), waitLimitMs, "the workspace after reloading");
    },
    // The engine reserves a download's name with an empty file, writes beside it under a temporary
    // name and moves that over the reserved one once it is whole: a name counts only then. No
    // export is empty, so an empty file is still a reservation, even before the temporary one appears.
    downloads: async () => {
      const names = existsSync(downloadFolder) ? readdirSync(downloadFolder) : [];
      const writing = new Set(names.filter((name) => name.endsWith(partialSuffix)).map((name) => name.slice(0, -partialSuffix.length)));
      return names
        .filter((name) => !name.endsWith(partialSuffix) && !writing.has(name) && statSync(path.join(downloadFolder, name)).size > 0)
        .sort();
    },
  };
}
