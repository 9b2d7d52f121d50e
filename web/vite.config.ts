import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { fileURLToPath } from "node:url";

const serviceOrigin = (process.env.VEYRA_SERVICE_ORIGIN ?? "https://127.0.0.1:8443").replace(/\/+$/, "");

function chunkFor(id: string): string | undefined {
  if (!id.includes("node_modules")) return undefined;
  if (/node_modules\/(react|react-dom|scheduler|react-router)\//.test(id)) return "react";
  if (/node_modules\/(motion|framer-motion|motion-dom|motion-utils)\//.test(id)) return "motion";
  if (/node_modules\/lucide-react\//.test(id)) return "icons";
  return undefined;
}

export default defineConfig({
  plugins: [react(), tailwindcss()],
  define: {
    __VEYRA_SERVICE_ORIGIN__: JSON.stringify(serviceOrigin),
  },
  build: {
    // The tests build their own copy elsewhere (VEYRA_DIST_DIR), calling their own service.
    outDir: process.env.VEYRA_DIST_DIR ?? fileURLToPath(new URL("../dist-veyra-desktop", import.meta.url)),
    emptyOutDir: true,
    // The page policy forbids inline modules and data: scripts.
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    rollupOptions: {
      // The entry chunk and its style sheet take the edition's name.
      input: { "edition-doctor": fileURLToPath(new URL("./index.html", import.meta.url)) },
      output: {
        manualChunks: chunkFor,
      },
    },
  },
});
