// A connection service on loopback for end-to-end tests, and a fetch that trusts its
// self-signed certificate. The real service binary runs when it has been built, with its fake
// OpenAI-compatible upstream; otherwise a Node service answers with the same event stream.
import { spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync } from "node:fs";
import { request as httpsRequest, createServer as createHttpsServer } from "node:https";
import { request as httpRequest } from "node:http";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";

const repoRoot = fileURLToPath(new URL("../../../", import.meta.url));
export const serviceBinary = path.join(repoRoot, "build/service/veyra-connection-service");
export const fakeUpstreamBinary = path.join(repoRoot, "build/service/veyra-fake-upstream");
export const pageOrigin = "veyra://localhost";

export interface Certificate {
  certPath: string;
  keyPath: string;
  cert: string;
}

export function loopbackCertificate(): Certificate {
  const dir = mkdtempSync(path.join(tmpdir(), "veyra-cert-"));
  execFileSync("bash", [path.join(repoRoot, "scripts/make-cert.sh"), dir]);
  const certPath = path.join(dir, "cert.pem");
  return { certPath, keyPath: path.join(dir, "key.pem"), cert: readFileSync(certPath, "utf8") };
}

type FetchLike = (input: string | URL | Request, init?: RequestInit) => Promise<Response>;

/** A fetch over node:https that trusts one certificate and streams the body as it arrives. */
export function trustingFetch(ca: string): FetchLike {
  return (input, init = {}) =>
    new Promise<Response>((resolve, reject) => {
      const url = new URL(typeof input === "string" || input instanceof URL ? input : input.url);
      const headers = new Headers(init.headers);
      const call = url.protocol === "https:" ? httpsRequest : httpRequest;
      const outgoing = call(
        url,
        { method: init.method ?? "GET", headers: Object.fromEntries(headers.entries()), ca },
        (incoming) => {
          const body = new ReadableStream<Uint8Array>({
            start(controller) {
              incoming.on("data", (chunk: Buffer) => controller.enqueue(new Uint8Array(chunk)));
              incoming.on("end", () => controller.close());
              incoming.on("error", (error) => controller.error(error));
            },
            cancel() {
              incoming.destroy();
            },
          });
          const responseHeaders = new Headers();
          for (const [name, value] of Object.entries(incoming.headers)) {
            if (typeof value === "string") responseHeaders.set(name, value);
          }
          resolve(new Response(body, { status: incoming.statusCode ?? 500, statusText: incoming.statusMessage ?? "", headers: responseHeaders }));
        },
      );
      outgoing.on("error", reject);
      init.signal?.addEventListener("abort", () => outgoing.destroy(new DOMException("The operation was aborted.", "AbortError")));
      if (typeof init.body === "string") outgoing.write(init.body);
      outgoing.end();
    });
}

export interface RunningService {
  origin: string;
  kind: "real" | "node";
  /** The chat messages the upstream (or the Node service) received last. */
  lastMessages(): Promise<{ role: string; content: string }[]>;
  stop(): Promise<void>;
}

function waitForLine(child: ChildProcess, pattern: RegExp, timeoutMs = 15_000): Promise<RegExpMatchArray> {
  return new Promise((resolve, reject) => {
    let seen = "";
    const timer = setTimeout(() => reject(new Error(`no line matching ${pattern} in: ${seen}`)), timeoutMs);
    const onData = (chunk: Buffer) => {
      seen += chunk.toString();
      const match = seen.match(pattern);
      if (match) {
        clearTimeout(timer);
        resolve(match);
      }
    };
    child.stdout?.on("data", onData);
    child.stderr?.on("data", onData);
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`exited with ${code}: ${seen}`));
    });
  });
}

function stopChild(child: ChildProcess): Promise<void> {
  return new Promise((resolve) => {
    if (child.exitCode !== null) return resolve();
    child.once("exit", () => resolve());
    child.kill("SIGTERM");
  });
}

/** The built service, unless VEYRA_E2E_STAND_IN=1 asks for the Node stand-in. */
export function realServiceAvailable(): boolean {
  if (process.env.VEYRA_E2E_STAND_IN === "1") return false;
  return existsSync(serviceBinary) && existsSync(fakeUpstreamBinary);
}

const nodeReply = ["I ", "have ", "noted ", "that ", "XGO-9185 ", "is ", "stable."];

/** The Node stand-in: the service's reply event stream, one delta per word, then "done". */
async function startNodeService(certificate: Certificate): Promise<RunningService> {
  let last: { role: string; content: string }[] = [];
  const server = createHttpsServer({ cert: certificate.cert, key: readFileSync(certificate.keyPath) }, (req, res) => {
    if (req.method !== "POST" || !req.url?.startsWith("/api/chat")) {
      res.writeHead(404).end();
      return;
    }
    let raw = "";
    req.on("data", (chunk: Buffer) => (raw += chunk.toString()));
    req.on("end", async () => {
      const body = JSON.parse(raw) as { messages: { role: string; content: string }[]; requestId: string };
      last = body.messages;
      res.writeHead(200, { "content-type": "text/event-stream", "access-control-allow-origin": pageOrigin });
      // Like the fake upstream: "scenario:hold" sends one piece and waits for the page to go away.
      if (body.messages.at(-1)?.content === "scenario:hold") {
        res.write(`event: delta\ndata: ${JSON.stringify({ text: "Hel" })}\n\n`);
        return;
      }
      for (const text of nodeReply) {
        res.write(`event: delta\ndata: ${JSON.stringify({ text })}\n\n`);
        await new Promise((resolve) => setTimeout(resolve, 5));
      }
      const done = {
        servedModel: "fake-model",
        provider: "fake",
        requestId: body.requestId,
        credentialSource: "caller-supplied",
        usage: { inputTokens: 42, outputTokens: 7, costUsd: 0.00042 },
      };
      res.end(`event: done\ndata: ${JSON.stringify(done)}\n\n`);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `https://127.0.0.1:${port}`,
    kind: "node",
    lastMessages: async () => last,
    stop: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

/** The real service with its fake upstream standing in for every local runtime. */
async function startRealService(certificate: Certificate): Promise<RunningService> {
  const upstream = spawn(fakeUpstreamBinary, ["--port", "0"], { stdio: ["ignore", "pipe", "pipe"] });
  const upstreamPort = (await waitForLine(upstream, /listening on \S*?:(\d+)/i))[1];
  const service = spawn(
    serviceBinary,
    [
      "--listen", "127.0.0.1",
      "--port", "0",
      "--cert", certificate.certPath,
      "--key", certificate.keyPath,
      "--allow-origin", pageOrigin,
      ...["mlx-native", "ollama", "lmstudio"].flatMap((id) => ["--upstream-base", `${id}=http://127.0.0.1:${upstreamPort}`]),
    ],
    { stdio: ["ignore", "pipe", "pipe"] },
  );
  const servicePort = (await waitForLine(service, /listening on \S*?:(\d+)/i))[1];
  const fetchStats = trustingFetch(certificate.cert);
  return {
    origin: `https://127.0.0.1:${servicePort}`,
    kind: "real",
    lastMessages: async () => {
      const stats = (await (await fetchStats(`http://127.0.0.1:${upstreamPort}/__stats`)).json()) as {
        lastBody?: { messages?: { role: string; content: string }[] };
      };
      return stats.lastBody?.messages ?? [];
    },
    stop: async () => {
      await stopChild(service);
      await stopChild(upstream);
    },
  };
}

export function startChatService(certificate: Certificate): Promise<RunningService> {
  return realServiceAvailable() ? startRealService(certificate) : startNodeService(certificate);
}
