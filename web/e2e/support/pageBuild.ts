// Builds a test-only page with the same plugins and asset rules as the shipped
// build, into a temporary folder that serveBuild can serve. The page's code
// never reaches dist-veyra-desktop.
import { mkdtemp, rename, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { build, type AliasOptions, type Plugin } from "vite";

export const webRoot = fileURLToPath(new URL("../../", import.meta.url));

export type BuiltPage = { readonly root: string; remove(): Promise<void> };

/** A test page: its module, relative to web/, and its title. */
export type FixturePage = {
  readonly script: string;
  readonly title: string;
  /** Lets the browser draw its own parts of the page in the dark scheme too. */
  readonly bothSchemes?: boolean;
};

// Every test page is this document around its own module, mounted on #root where it draws.
export function fixturePageHtml(page: FixturePage): string {
  const scheme = page.bothSchemes ? '\n    <meta name="color-scheme" content="light dark" />' : "";
  return `<!DOCTYPE html>
<html lang="en">
  <head>
    <meta charset="UTF-8" />
    <meta name="viewport" content="width=device-width, initial-scale=1.0" />${scheme}
    <title>${page.title}</title>
    <script type="module" src="./${path.basename(page.script)}"></script>
  </head>
  <body>
    <div id="root"></div>
  </body>
</html>
`;
}

// The document is handed to the build as index.html beside the module, where no file is needed.
function fixtureDocument(id: string, html: string): Plugin {
  return {
    name: "veyra-fixture-page",
    enforce: "pre",
    resolveId: (source) => (source === id ? id : null),
    load: (loaded) => (loaded === id ? html : null),
  };
}

export async function buildPage(page: FixturePage, options: { alias?: AliasOptions } = {}): Promise<BuiltPage> {
  const entryHtml = path.join(path.dirname(page.script), "index.html");
  const entry = path.join(webRoot, entryHtml);
  const outDir = await mkdtemp(path.join(tmpdir(), "veyra-page-"));
  await build({
    configFile: false,
    root: webRoot,
    logLevel: "warn",
    plugins: [fixtureDocument(entry, fixturePageHtml(page)), react(), tailwindcss()],
    resolve: options.alias ? { alias: options.alias } : undefined,
    define: { __VEYRA_SERVICE_ORIGIN__: JSON.stringify("https://127.0.0.1:8443") },
    build: {
      outDir,
      emptyOutDir: true,
      modulePreload: { polyfill: false },
      assetsInlineLimit: 0,
      rollupOptions: { input: entry },
    },
  });
  // The server answers "/" with index.html at the top of its folder.
  await rename(path.join(outDir, entryHtml), path.join(outDir, "index.html"));
  return { root: outDir, remove: () => rm(outDir, { recursive: true, force: true }) };
}
