// Loads modules of the web interface into Node through Vite, so a bench runs the real code.
import { createServer } from "vite";
import { fileURLToPath } from "node:url";

const webRoot = fileURLToPath(new URL("..", import.meta.url));

// Takes names to module paths under web/ (such as "/src/turns/wordCut.ts") and gives back the
// loaded modules under the same names.
export async function loadWebModules(paths) {
  const server = await createServer({
    root: webRoot,
    configFile: false,
    logLevel: "error",
    appType: "custom",
    server: { middlewareMode: true, hmr: false, ws: false },
    optimizeDeps: { noDiscovery: true },
    define: { __VEYRA_SERVICE_ORIGIN__: JSON.stringify("https://127.0.0.1:8443") },
  });
  try {
    const modules = {};
    for (const [name, path] of Object.entries(paths)) modules[name] = await server.ssrLoadModule(path);
    return modules;
  } finally {
    await server.close();
  }
}
