// Builds a test-only page with the same plugins and asset rules as the shipped
// build, into a temporary folder that serveBuild can serve. The page's code
// never reaches dist-veyra-desktop.
import { mkdtemp, rename, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { build, type AliasOptions } from "vite";

export const webRoot = fileURLToPath(new URL("../../", import.meta.url));

export type BuiltPage = { readonly root: string; remove(): Promise<void> };

/** `entryHtml` is relative to web/, such as "e2e/fixtures/markdown/index.html". */
export async function buildPage(entryHtml: string, options: { alias?: AliasOptions } = {}): Promise<BuiltPage> {
  const outDir = await mkdtemp(path.join(tmpdir(), "veyra-page-"));
  await build({
    configFile: false,
    root: webRoot,
    logLevel: "warn",
    plugins: [react(), tailwindcss()],
    resolve: options.alias ? { alias: options.alias } : undefined,
    define: { __VEYRA_SERVICE_ORIGIN__: JSON.stringify("https://127.0.0.1:8443") },
    build: {
      outDir,
      emptyOutDir: true,
      modulePreload: { polyfill: false },
      assetsInlineLimit: 0,
      rollupOptions: { input: path.join(webRoot, entryHtml) },
    },
  });
  // The server answers "/" with index.html at the top of its folder.
  await rename(path.join(outDir, entryHtml), path.join(outDir, "index.html"));
  return { root: outDir, remove: () => rm(outDir, { recursive: true, force: true }) };
}
