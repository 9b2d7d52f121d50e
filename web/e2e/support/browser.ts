// Debian's chromium driven by playwright-core, each launch on a fresh profile.
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { chromium, type BrowserContext, type Page } from "playwright-core";

export const chromiumPath = "/usr/bin/chromium";
export const chromiumFlags = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking"];

export type LaunchedBrowser = {
  readonly context: BrowserContext;
  newPage(): Promise<Page>;
  close(): Promise<void>;
};

export async function launchChromium(extraFlags: readonly string[] = []): Promise<LaunchedBrowser> {
  const userDataDir = await mkdtemp(path.join(tmpdir(), "veyra-e2e-"));
  // Playwright takes the profile folder itself and passes it as --user-data-dir.
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath,
    headless: true,
    args: [...chromiumFlags, ...extraFlags],
  });
  return {
    context,
    newPage: () => context.newPage(),
    close: async () => {
      await context.close();
      await rm(userDataDir, { recursive: true, force: true });
    },
  };
}

// Collects what the page reports as going wrong: uncaught errors and refused content.
export type PageFaults = { readonly errors: string[]; violations(): Promise<string[]> };

export async function watchPageFaults(page: Page): Promise<PageFaults> {
  const errors: string[] = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.addInitScript(() => {
    const seen: string[] = [];
    Object.defineProperty(window, "__policyViolations", { value: seen });
    document.addEventListener("securitypolicyviolation", (event) => {
      seen.push(`${event.effectiveDirective} ${event.blockedURI}`);
    });
  });
  return {
    errors,
    violations: () => page.evaluate(() => [...((window as unknown as { __policyViolations?: string[] }).__policyViolations ?? [])]),
  };
}
