import { readFile, readdir } from "node:fs/promises";
import path from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { composedTokenNames } from "../src/ui/designTokens";
import { themedTokens } from "./fixtures/themedTokens";
import { watchPageFaults } from "./support/browser";
import { distRoot } from "./support/server";
import { useTestSession } from "./support/testSession";

const session = useTestSession();

type Scheme = "light" | "dark";

// The minifier may write #rrggbbaa as #rgba; compare full forms.
function normalise(value: string): string {
  return value
    .trim()
    .toLowerCase()
    .replace(/\s+/g, " ")
    .replace(/#([0-9a-f]{3,4})\b/g, (_, short: string) => "#" + [...short].map((c) => c + c).join(""))
    .replace(/#([0-9a-f]{6})ff\b/g, "#$1");
}

async function openWith(system: Scheme, attribute: string | null): Promise<Page> {
  const page = await session.browser.newPage();
  await page.emulateMedia({ colorScheme: system });
  await page.goto(session.origin + "/");
  await page.waitForFunction(() => document.styleSheets.length > 0);
  await page.evaluate((value) => {
    if (value === null) document.documentElement.removeAttribute("data-theme");
    else document.documentElement.setAttribute("data-theme", value);
  }, attribute);
  return page;
}

async function readTokens(page: Page): Promise<{ scheme: string; values: Record<string, string> }> {
  return page.evaluate((names) => {
    const style = getComputedStyle(document.documentElement);
    const values: Record<string, string> = {};
    for (const name of names) values[name] = style.getPropertyValue(name);
    return { scheme: style.colorScheme, values };
  }, themedTokens.map(([name]) => name));
}

describe("themes in chromium", () => {
  it.each([
    // Following a light system sets no colour scheme of its own.
    { system: "light", attribute: null, theme: "light", colorScheme: "normal" },
    { system: "dark", attribute: null, theme: "dark", colorScheme: "dark" },
    { system: "dark", attribute: "light", theme: "light", colorScheme: "light" },
    { system: "light", attribute: "dark", theme: "dark", colorScheme: "dark" },
    { system: "light", attribute: "light", theme: "light", colorScheme: "light" },
    { system: "dark", attribute: "dark", theme: "dark", colorScheme: "dark" },
    { system: "dark", attribute: "sepia", theme: "dark", colorScheme: "dark" },
    { system: "light", attribute: "sepia", theme: "light", colorScheme: "normal" },
  ] as const)("system $system with data-theme $attribute shows the $theme tokens", async ({ system, attribute, theme, colorScheme }) => {
    const page = await openWith(system, attribute);
    const { scheme, values } = await readTokens(page);
    expect(scheme).toBe(colorScheme);
    const expected = Object.fromEntries(themedTokens.map(([name, light, dark]) => [name, normalise(theme === "dark" ? dark : light)]));
    const actual = Object.fromEntries(Object.entries(values).map(([name, value]) => [name, normalise(value)]));
    expect(actual).toEqual(expected);
    await page.close();
  });

  it("carries every token name that script composes", async () => {
    const page = await openWith("light", null);
    const missing = await page.evaluate((names) => {
      const style = getComputedStyle(document.documentElement);
      return names.filter((name) => style.getPropertyValue(name).trim() === "");
    }, composedTokenNames());
    expect(missing).toEqual([]);
    await page.close();
  });

  it("follows a change of the system scheme at once", async () => {
    const page = await openWith("light", null);
    const accent = () => page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue("--color-brand-accent").trim());
    expect(await accent()).toBe("#7f3843");
    await page.emulateMedia({ colorScheme: "dark" });
    expect(await accent()).toBe("#d98e99");
    await page.close();
  });

  it("keeps type, spacing and radii the same in both themes", async () => {
    const page = await openWith("light", "dark");
    const values = await page.evaluate(() => {
      const style = getComputedStyle(document.documentElement);
      return ["--text-body", "--radius-card", "--spacing-3", "--duration-base", "--font-display", "--color-tag-mood"].map((name) =>
        style.getPropertyValue(name).trim(),
      );
    });
    expect(values.map(normalise)).toEqual(["14px", "24px", "12px", ".26s", '"fraunces variable", "fraunces", georgia, serif', "#fda4af"].map(normalise));
    await page.close();
  });

  it("lets colour utilities and the composer elevation follow the theme while shadow utilities keep the light value", async () => {
    const page = await openWith("light", "dark");
    const seen = await page.evaluate(() => {
      const make = (className: string) => {
        const element = document.createElement("div");
        element.className = className;
        document.body.append(element);
        return getComputedStyle(element);
      };
      return {
        paper: make("bg-surface-paper").backgroundColor,
        resting: make("shadow-resting").boxShadow,
        composer: make("composer-elevation-rest").boxShadow,
        body: getComputedStyle(document.body).backgroundColor,
      };
    });
    expect(seen.paper).toBe("rgb(33, 33, 33)");
    expect(seen.body).toBe("rgb(19, 19, 19)");
    expect(seen.resting).toContain("0px 1px 3px 0px");
    expect(seen.composer).toContain("0px 2px 8px 0px");
    await page.close();
  });
});

describe("fonts", () => {
  it("ships every face from the page's own folder as woff2 with a woff fallback", async () => {
    const assets = await readdir(path.join(distRoot, "assets"));
    const css = (await Promise.all(assets.filter((name) => name.endsWith(".css")).map((name) => readFile(path.join(distRoot, "assets", name), "utf8")))).join("\n");
    const faces = [...css.matchAll(/@font-face\{([^}]*)\}/g)].map((match) => match[1]);
    const family = (face: string) => /font-family:\s*"?([^;"]+)"?/.exec(face)?.[1] ?? "";
    const weight = (face: string) => /font-weight:\s*([^;]+)/.exec(face)?.[1].trim() ?? "";
    const weights = (name: string) => [...new Set(faces.filter((face) => family(face) === name).map(weight))].sort();

    expect(weights("Inter")).toEqual(["400", "500", "600", "700"]);
    expect(weights("JetBrains Mono")).toEqual(["400", "500"]);
    expect(weights("Fraunces Variable")).toEqual(["100 900"]);
    for (const face of faces) {
      const urls = [...face.matchAll(/url\(([^)]+)\)/g)].map((match) => match[1].replace(/["']/g, ""));
      expect(face).toContain("unicode-range");
      for (const url of urls) {
        expect(url).toMatch(/^\/assets\/[\w.-]+\.woff2?$/);
        expect(assets).toContain(url.slice("/assets/".length));
      }
      if (family(face) !== "Fraunces Variable") expect(urls.map((url) => path.extname(url))).toEqual([".woff2", ".woff"]);
    }
  });

  it("loads the faces in chromium from the page's origin without a policy complaint", async () => {
    const page = await session.browser.newPage();
    const faults = await watchPageFaults(page);
    // The page also probes the connection service; only fonts and style sheets matter here.
    const origins = new Set<string>();
    page.on("request", (request) => {
      if (["font", "stylesheet"].includes(request.resourceType())) origins.add(new URL(request.url()).origin);
    });
    await page.goto(session.origin + "/");
    const loaded = await page.evaluate(async () => {
      const wanted = ['400 16px "Inter"', '700 16px "Inter"', '500 16px "JetBrains Mono"', '300 16px "Fraunces Variable"'];
      const faces = await Promise.all(wanted.map((font) => document.fonts.load(font, "Ab")));
      return faces.map((list) => list.length);
    });
    expect(loaded.every((count) => count > 0)).toBe(true);
    expect([...origins]).toEqual([session.origin]);
    expect(await faults.violations()).toEqual([]);
    await page.close();
  });
});
