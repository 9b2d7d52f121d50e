// A test file's served page and browser, set up once by its hooks and closed after its last test.
import type { Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, beforeEach } from "vitest";
import { launchChromium, watchPageFaults, type LaunchedBrowser, type PageFaults } from "./browser";
import { servePage, type PageSource, type ServedPage } from "./pageSession";

export type TestSession = {
  readonly origin: string;
  readonly browser: LaunchedBrowser;
  /** A new tab watched for faults on the page's "/", once `readySelector` is there. */
  open(readySelector: string, beforeLoad?: (page: Page) => Promise<void>): Promise<{ page: Page; faults: PageFaults }>;
};

export type TestSessionOptions = PageSource & {
  readonly chromiumFlags?: readonly string[];
  /** A browser on a fresh profile for every test instead of one for the file. */
  readonly browserPerTest?: boolean;
  readonly setupTimeoutMs?: number;
};

/** Call at the top of a test file (or a describe block); the handle is usable inside its tests. */
export function useTestSession(options: TestSessionOptions = {}): TestSession {
  let served: ServedPage | undefined;
  let browser: LaunchedBrowser | undefined;
  const launch = async () => {
    browser = await launchChromium(options.chromiumFlags);
  };
  const closeBrowser = async () => {
    await browser?.close();
    browser = undefined;
  };

  beforeAll(async () => {
    served = await servePage(options);
    if (!options.browserPerTest) await launch();
  }, options.setupTimeoutMs);
  afterAll(async () => {
    try {
      await closeBrowser();
    } finally {
      await served?.close();
    }
  });
  if (options.browserPerTest) {
    beforeEach(launch);
    afterEach(closeBrowser);
  }

  const session: TestSession = {
    get origin() {
      if (!served) throw new Error("The page is not served yet.");
      return served.origin;
    },
    get browser() {
      if (!browser) throw new Error("The browser is not running.");
      return browser;
    },
    async open(readySelector, beforeLoad) {
      const page = await session.browser.newPage();
      const faults = await watchPageFaults(page);
      await beforeLoad?.(page);
      await page.goto(session.origin + "/");
      await page.waitForSelector(readySelector);
      return { page, faults };
    },
  };
  return session;
}
