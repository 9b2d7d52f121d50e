// A page served the way the shell serves it, with a browser to open it in: the shipped build,
// or a test page built from its own entry. Used by the browser tests and the browser benches.
import type { AliasOptions } from "vite";
import { launchChromium, type LaunchedBrowser } from "./browser";
import { buildPage, type FixturePage } from "./pageBuild";
import { serveBuild } from "./server";

export type PageSource = {
  /** A test page to build; the shipped build without it. */
  readonly page?: FixturePage;
  readonly alias?: AliasOptions;
};

export type ServedPage = { readonly origin: string; close(): Promise<void> };

export type PageSession = {
  readonly origin: string;
  readonly browser: LaunchedBrowser;
  close(): Promise<void>;
};

// Runs every step even when one fails, and reports the first failure.
async function closeAll(steps: ReadonlyArray<() => Promise<void>>): Promise<void> {
  let failure: unknown;
  for (const step of steps) {
    try {
      await step();
    } catch (error) {
      failure ??= error;
    }
  }
  if (failure !== undefined) throw failure;
}

async function undoOnFailure<T>(step: () => Promise<T>, undo: () => Promise<void>): Promise<T> {
  try {
    return await step();
  } catch (error) {
    await undo();
    throw error;
  }
}

export async function servePage(source: PageSource = {}): Promise<ServedPage> {
  if (source.page === undefined) return serveBuild();
  const built = await buildPage(source.page, { alias: source.alias });
  const served = await undoOnFailure(() => serveBuild(built.root), built.remove);
  return { origin: served.origin, close: () => closeAll([served.close, built.remove]) };
}

export async function startPageSession(source: PageSource & { readonly chromiumFlags?: readonly string[] } = {}): Promise<PageSession> {
  const served = await servePage(source);
  const browser = await undoOnFailure(() => launchChromium(source.chromiumFlags), served.close);
  return { origin: served.origin, browser, close: () => closeAll([browser.close, served.close]) };
}
