import { describe, expect, it } from "vitest";
import {
  absolutizeRequestUrl,
  catalogProbeTransport,
  chatTransport,
  localModelSelectTransport,
  normalizeServiceOrigin,
  remoteConnection,
  resolveChatTransport,
  runtimeSetupTransport,
  serviceOrigin,
  type InprocContext,
} from "./chatTransport";

describe("the service transports", () => {
  it("reaches the build's service origin", () => {
    expect(serviceOrigin).toBe("https://127.0.0.1:8443");
    expect(chatTransport).toEqual({ endpoint: "https://127.0.0.1:8443/api/chat" });
    expect(catalogProbeTransport()).toEqual({ endpoint: "https://127.0.0.1:8443/api/chat?probe=1" });
    expect(localModelSelectTransport()).toEqual({ endpoint: "https://127.0.0.1:8443/api/local-models/select" });
    expect(runtimeSetupTransport()).toEqual({ endpoint: "https://127.0.0.1:8443/api/local-runtimes/setup" });
    expect(catalogProbeTransport()).not.toBe(catalogProbeTransport());
  });

  it.each([
    ["https://svc.example:9443///", "https://svc.example:9443"],
    ["  https://svc.example/ ", "https://svc.example"],
    ["", "https://127.0.0.1:8443"],
    [undefined, "https://127.0.0.1:8443"],
  ])("normalizes the origin %j to %s", (raw, origin) => {
    expect(normalizeServiceOrigin(raw)).toBe(origin);
  });

  it.each([
    [{ kind: "remote", origin: "https://a.example" } as const, "https://a.example/api/chat", undefined],
    [{ kind: "remote", origin: "" } as const, "/api/chat", undefined],
    [{ kind: "loopback", port: 7311, bearerToken: "tok" } as const, "http://127.0.0.1:7311/api/chat", { authorization: "Bearer tok" }],
  ])("resolves %j", (connection, endpoint, headers) => {
    const transport = resolveChatTransport(connection);
    expect(transport.endpoint).toBe(endpoint);
    expect(transport.headers).toEqual(headers);
    expect(transport.fetchImpl).toBeUndefined();
  });

  it("answers in-process requests through the handler with an absolute request", async () => {
    const seen: { url: string; method: string; body: string; context: InprocContext }[] = [];
    const upstreamFetch = async () => new Response("upstream");
    const transport = resolveChatTransport({
      kind: "inproc",
      env: { region: "eu" },
      upstreamFetch,
      handler: async (request, context) => {
        seen.push({ url: request.url, method: request.method, body: await request.text(), context });
        return new Response("handled", { status: 201 });
      },
    });
    expect(transport.endpoint).toBe("/api/chat");
    const response = await transport.fetchImpl!(transport.endpoint, { method: "POST", body: "{}" });
    expect(response.status).toBe(201);
    expect(seen).toHaveLength(1);
    expect(new URL(seen[0].url).hostname.endsWith(".invalid")).toBe(true);
    expect(new URL(seen[0].url).pathname).toBe("/api/chat");
    expect(seen[0]).toMatchObject({ method: "POST", body: "{}", context: { env: { region: "eu" }, fetchImpl: upstreamFetch } });
  });

  it.each([
    ["/api/chat?probe=1", (out: string | URL) => typeof out === "string" && out.endsWith(".invalid/api/chat?probe=1")],
    ["https://x.example/a", (out: string | URL) => out === "https://x.example/a"],
    ["relative/path", (out: string | URL) => out === "relative/path"],
  ])("absolutizes %s", (input, check) => {
    expect(check(absolutizeRequestUrl(input))).toBe(true);
  });

  it("keeps URL objects and takes a request's own URL", () => {
    const url = new URL("https://x.example/b");
    expect(absolutizeRequestUrl(url)).toBe(url);
    expect(absolutizeRequestUrl(new Request("https://x.example/c"))).toBe("https://x.example/c");
    expect(remoteConnection("https://o.example")).toEqual({ kind: "remote", origin: "https://o.example" });
  });
});
