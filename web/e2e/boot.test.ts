import { readFile, readdir } from "node:fs/promises";
import path from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { watchPageFaults } from "./support/browser";
import { distRoot } from "./support/server";
import { useTestSession } from "./support/testSession";

const session = useTestSession();

const placeholderSelector = "#root > div.min-h-screen.bg-surface-canvas:empty";

async function freshPage(): Promise<Page> {
  return session.browser.newPage();
}

describe("built document shell", () => {
  it("names the entry module, its library chunks and style sheet, and carries one classic inline script", async () => {
    const html = await readFile(path.join(distRoot, "index.html"), "utf8");
    const assets = await readdir(path.join(distRoot, "assets"));

    const scripts = [...html.matchAll(/<script([^>]*)>([\s\S]*?)<\/script>/g)];
    const inline = scripts.filter((match) => !/\bsrc=/.test(match[1]));
    expect(inline).toHaveLength(1);
    expect(inline[0][1]).toBe("");
    expect(inline[0][2]).toContain('localStorage.getItem("prattlewick:theme")');
    expect(scripts.indexOf(inline[0])).toBe(0);

    const main = html.match(/<script type="module" crossorigin src="\/assets\/(edition-doctor-[\w-]+\.js)"><\/script>/);
    expect(main?.[1] && assets.includes(main[1])).toBe(true);
    expect(html).toMatch(/<link rel="stylesheet" crossorigin href="\/assets\/edition-doctor-[\w-]+\.css">/);

    const libraries = assets.filter((name) => /^(react|motion|icons)-[\w-]+\.js$/.test(name));
    expect(libraries.some((name) => name.startsWith("react-"))).toBe(true);
    for (const library of libraries) {
      expect(html).toContain(`<link rel="modulepreload" crossorigin href="/assets/${library}">`);
    }
    expect(html).toMatch(/<body>\s*<!--[^>]*-->\s*<div id="root"><\/div>\s*<\/body>/);
  });
});

describe("boot in chromium", () => {
  it("mounts the doctor workspace on / under the page policy, loading no route module early", async () => {
    const page = await freshPage();
    const faults = await watchPageFaults(page);
    const requested: string[] = [];
    page.on("request", (request) => requested.push(new URL(request.url()).pathname));

    const response = await page.goto(session.origin + "/");
    expect(response?.headers()["content-security-policy"]).toMatch(/script-src 'self' 'sha256-[A-Za-z0-9+/]{43}='/);
    await page.waitForSelector('#root > [data-experience="doctor"]');

    expect(faults.errors).toEqual([]);
    expect(await faults.violations()).toEqual([]);
    expect(requested.filter((name) => /\/(ModeSurface|SupportLink|AtmosphereLab)-/.test(name))).toEqual([]);
    await page.close();
  });

  // Every module of the build records the attribute as it first evaluates,
  // so the value seen is the one in place before any module statement ran.
  it.each([
    { stored: "dark", expected: "dark" },
    { stored: "light", expected: "light" },
    { stored: "sepia", expected: null },
    { stored: null, expected: null },
    { stored: "blocked", expected: null },
  ])("stored theme $stored gives data-theme $expected before the first module statement", async ({ stored, expected }) => {
    const page = await freshPage();
    const faults = await watchPageFaults(page);
    await page.addInitScript((value) => {
      if (value === "blocked") {
        Object.defineProperty(window, "localStorage", {
          get() {
            throw new DOMException("Storage is blocked.", "SecurityError");
          },
        });
      } else if (value === null) localStorage.removeItem("prattlewick:theme");
      else localStorage.setItem("prattlewick:theme", value);
    }, stored);
    await page.route(/\/assets\/[^/]+\.js$/, async (route) => {
      const original = await route.fetch();
      const probe =
        'globalThis.__themeAtFirstModule ??= { value: document.documentElement.getAttribute("data-theme") };\n';
      await route.fulfill({ response: original, body: probe + (await original.text()) });
    });

    await page.goto(session.origin + "/");
    await page.waitForSelector('[data-experience="doctor"]');
    const seen = await page.evaluate(
      () => (globalThis as unknown as { __themeAtFirstModule?: { value: string | null } }).__themeAtFirstModule,
    );
    expect(seen).toEqual({ value: expected });
    expect(faults.errors).toEqual([]);
    expect(await faults.violations()).toEqual([]);
    await page.close();
  });

  it("renders nothing below the providers on a path no route matches", async () => {
    const page = await freshPage();
    const faults = await watchPageFaults(page);
    const response = await page.goto(session.origin + "/no/such/page");
    expect(response?.status()).toBe(200);
    // The browser router stamps its index into the history entry when it mounts.
    await page.waitForFunction(() => typeof (history.state as { idx?: unknown } | null)?.idx === "number");
    expect(await page.evaluate(() => document.getElementById("root")?.childElementCount)).toBe(0);
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  it.each([
    { route: "/mode", module: "ModeSurface" },
    { route: "/support/link-7", module: "SupportLink" },
    { route: "/ui-lab", module: "AtmosphereLab" },
  ])("$route shows the canvas placeholder until $module has loaded", async ({ route, module }) => {
    const page = await freshPage();
    const faults = await watchPageFaults(page);
    let release = () => {};
    const released = new Promise<void>((resolve) => {
      release = resolve;
    });
    const chunk = new RegExp(`/assets/${module}-[^/]+\\.js$`);
    await page.route(chunk, async (held) => {
      await released;
      await held.continue();
    });

    await page.goto(session.origin + route);
    await page.waitForSelector(placeholderSelector);
    const loaded = page.waitForResponse((response) => chunk.test(new URL(response.url()).pathname));
    release();
    await loaded;
    await page.waitForFunction(
      (selector) => !document.querySelector(selector) && (document.getElementById("root")?.childElementCount ?? 0) > 0,
      placeholderSelector,
    );
    if (module === "ModeSurface") {
      await page.getByRole("heading", { name: "Make Veyra yours" }).waitFor();
    }
    expect(faults.errors).toEqual([]);
    expect(await faults.violations()).toEqual([]);
    await page.close();
  });
});
