// The chooser, the laboratory and the rail probe at their own addresses in the desktop shell's
// window, driven by WebKitWebDriver: the files the shell embeds, served under its page policy.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, Capabilities, Key, WebDriver } from "selenium-webdriver";
import { Executor, HttpClient } from "selenium-webdriver/http";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { pageOrigin } from "../support/chatService";
import { waitForFirstBoard } from "./firstBoard";
import { shellTests } from "./mainRoad";
import { childrenOf, programsUsing } from "./shellDevice";
import { startWebKitDriver, type RunningDriver } from "./webKitDriver";
import { waitUntil, workspaceView } from "./workspaceView";

const home = mkdtempSync(path.join(tmpdir(), "veyra-pages-window-"));
let driver: RunningDriver | undefined;
let session: WebDriver | undefined;

function window(): WebDriver {
  if (!session) throw new Error("The window is not open.");
  return session;
}

beforeAll(async () => {
  driver = await startWebKitDriver(home);
  const capabilities = new Capabilities({
    "webkitgtk:browserOptions": { binary: path.join(shellTests, "veyra-one-for-tests"), args: ["--automation"] },
  });
  session = WebDriver.createSession(new Executor(new HttpClient(driver.url)), capabilities);
  await waitForFirstBoard(session);
});

afterAll(async () => {
  // Closed as the close box closes it, so the shell ends on its own before the driver does.
  if (session) {
    await session.close();
    await waitUntil(async () => childrenOf(driver?.process.pid ?? 0), (running) => running.length === 0, "the shell to end");
    await session.quit().catch(() => undefined);
  }
  await driver?.stop();
  await waitUntil(async () => programsUsing(home), (running) => running.length === 0, "the window's programs to end");
  rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
});

const inPage = <T>(script: string, ...args: unknown[]) => window().executeScript<T>(script, ...args);

async function open(address: string, selector: string): Promise<void> {
  await window().get(pageOrigin + address);
  await window().wait(async () => (await window().findElements(By.css(selector))).length > 0, 20_000, `${address} to show ${selector}`);
}

const focusedLabel = () => inPage<string>("return document.activeElement?.getAttribute('aria-label') ?? '';");

describe("the shell's own pages in the desktop window", () => {
  it("turns the chooser by keyboard, its figures embedded in the shell", async () => {
    await open("/mode", '[role="radiogroup"][aria-label="Veyra experience"]');
    const figures = await waitUntil(
      () => inPage<Array<{ src: string; width: number }>>("return [...document.querySelectorAll('[role=radio] img')].map((image) => ({ src: image.currentSrc, width: image.complete ? image.naturalWidth : 0 }));"),
      (shown) => shown.length === 5 && shown.every((figure) => figure.width > 0),
      "the five figures to load",
    );
    for (const figure of figures) expect(figure.src).toMatch(new RegExp(`^${pageOrigin}/assets/(starter|developer|doctor)-cutout-[\\w-]+\\.png$`));
    const served = await window().executeAsyncScript<string | null>(
      "const done = arguments[arguments.length - 1]; fetch(arguments[0]).then((answer) => done(answer.headers.get('content-type')), () => done(null));",
      "/assets/doctor-cutout-CuzCw5s9.png",
    );
    expect(served).toBe("image/png");

    for (let presses = 0; presses < 10 && !(await focusedLabel()).startsWith("Doctor:"); presses += 1) {
      await window().actions().sendKeys(Key.TAB).perform();
    }
    expect(await focusedLabel()).toBe("Doctor: Clinical work, deliberately protected.");
    await window().actions().sendKeys(Key.ARROW_RIGHT).perform();
    await waitUntil(focusedLabel, (label) => label.startsWith("Starter:"), "the keyboard to follow the starter figure");
    await waitUntil(() => inPage<string>("return document.querySelector('[aria-live=polite]')?.textContent ?? '';"), (text) => text === "Starter, 1 of 3.", "the turn to be announced");
    await waitUntil(() => inPage<string>("return document.querySelector('h2')?.textContent ?? '';"), (title) => title === "Starter", "the starter panel");
    expect(await inPage<string | null>("return localStorage.getItem('prattlewick:experience');")).toBeNull();
  });

  it("draws the laboratory with its own style sheet", async () => {
    await open("/ui-lab", '[role="progressbar"]');
    expect(await inPage<string | null>("return document.querySelector('[role=progressbar]').getAttribute('aria-valuenow');")).toBe("62");
    const looks = await waitUntil(
      () =>
        inPage<{ ring: string; orbit: string }>(
          "const style = (selector) => getComputedStyle(document.querySelector(selector)); return { ring: style('.atmosphere-ripple__ring').position, orbit: style('.atmosphere-orbit__ring').animationName };",
        ),
      (seen) => seen.ring === "absolute",
      "the laboratory's style sheet",
    );
    expect(looks.orbit).toBe("atmosphere-orbit");
  });

  it("shows the rail probe only when the address asks for it", async () => {
    const overlay = "return [...document.body.children].some((element) => element.textContent === 'rail probe: watching');";
    await open("/?probe=rail", workspaceView.ready());
    await waitUntil(() => inPage<boolean>(overlay), Boolean, "the rail probe's overlay");
    await open("/", workspaceView.ready());
    await inPage("return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));");
    expect(await inPage<boolean>(overlay)).toBe(false);
  });
});
