// Serves the built page the way the desktop shell does: every path that names
// no file answers the document shell, and HTML carries the page policy with
// the hash of the inline theme script.
import { createHash } from "node:crypto";
import { existsSync } from "node:fs";
import { readFile, stat } from "node:fs/promises";
import { createServer, type IncomingMessage, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import { fileURLToPath } from "node:url";

// make test builds its own page (VEYRA_DIST_DIR), calling the test service's port rather than the app's.
export const distRoot = process.env.VEYRA_DIST_DIR
  ? path.resolve(process.env.VEYRA_DIST_DIR) + path.sep
  : fileURLToPath(new URL("../../../dist-veyra-desktop/", import.meta.url));

export const configuredPolicy =
  "default-src 'self'; connect-src 'self' https:; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; font-src 'self' data:";

const contentTypes: Record<string, string> = {
  js: "text/javascript",
  mjs: "text/javascript",
  css: "text/css",
  html: "text/html",
  svg: "image/svg+xml",
  json: "application/json",
  txt: "text/plain",
  png: "image/png",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  woff: "application/font-woff",
  woff2: "application/font-woff",
  md: "text/html",
};

// The hash of every attribute-less inline script, quoted as a policy source.
export function inlineScriptHashes(html: string): string[] {
  return [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map(
    (match) => `'sha256-${createHash("sha256").update(match[1], "utf8").digest("base64")}'`,
  );
}

export function pagePolicy(html: string): string {
  return [configuredPolicy, ["script-src", "'self'", ...inlineScriptHashes(html)].join(" ")].join("; ");
}

function decodePath(raw: string): string {
  try {
    return decodeURIComponent(raw);
  } catch {
    return "\uFFFD";
  }
}

// Same order of tries as the shell: the path, then ".html", then "/index.html", then the document shell.
function candidates(requestUrl: string): string[] {
  let pathname = (requestUrl.split(/[?#]/)[0] ?? "").replace(/\/$/, "");
  pathname = decodePath(pathname);
  const key = pathname === "" ? "index.html" : pathname.replace(/^\//, "");
  return [key, key + ".html", key + "/index.html", "index.html"];
}

async function findFile(root: string, requestUrl: string): Promise<string | null> {
  for (const candidate of candidates(requestUrl)) {
    const file = path.resolve(root, candidate);
    // The shell's table has no way out of the build; neither does this server.
    if (file !== root && !file.startsWith(root + path.sep)) continue;
    try {
      if ((await stat(file)).isFile()) return file;
    } catch {
      // Not there: try the next form.
    }
  }
  return null;
}

export type ServedBuild = {
  readonly origin: string;
  readonly root: string;
  close(): Promise<void>;
};

export async function serveBuild(root: string = distRoot): Promise<ServedBuild> {
  const resolvedRoot = path.resolve(root);
  if (!existsSync(path.join(resolvedRoot, "index.html"))) {
    throw new Error(`No built page at ${resolvedRoot}; run "npm run build" in web/ first.`);
  }
  let origin = "";
  const server = createServer((request: IncomingMessage, response: ServerResponse) => {
    void (async () => {
      const file = await findFile(resolvedRoot, request.url ?? "/");
      if (!file) {
        response.writeHead(500).end();
        return;
      }
      const body = await readFile(file);
      const extension = path.extname(file).slice(1).toLowerCase();
      const headers: Record<string, string> = {
        "Access-Control-Allow-Origin": origin,
        "Content-Type": contentTypes[extension] ?? "application/octet-stream",
      };
      if (extension === "html") headers["Content-Security-Policy"] = pagePolicy(body.toString("utf8"));
      response.writeHead(200, headers).end(body);
    })().catch(() => {
      if (!response.headersSent) response.writeHead(500);
      response.end();
    });
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  return {
    origin,
    root: resolvedRoot,
    close: () =>
      new Promise<void>((resolve, reject) => {
        server.closeAllConnections();
        server.close((error) => (error ? reject(error) : resolve()));
      }),
  };
}
