import type { Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { fetchCatalogueSnapshot, testConnection } from "../src/connections/catalogueProbe";
import type { FetchLike } from "../src/connections/chatTransport";
import { setProviderKey } from "../src/connections/providerKeys";
import type { CatalogueFixtureWindow } from "./fixtures/catalogue/catalogueFixtureApi";
import { closedLoopbackOrigin, connectionServiceBuilt, startConnectionService, trustingFetch, type RunningService } from "./support/connectionService";
import { useTestSession } from "./support/testSession";

const built = connectionServiceBuilt();
if (!built) console.warn("[prattlewick] The connection service is not built (make service); its catalogue tests are skipped.");

describe.skipIf(!built)("the catalogue against the real connection service", () => {
  let service: RunningService;
  let fetchImpl: FetchLike;
  const probe = () => ({ fetchImpl, endpoint: `${service.origin}/api/chat?probe=1`, headers: { "x-veyra-experience": "doctor" } });

  beforeAll(async () => {
    service = await startConnectionService({ extraArgs: ["--credential-source", "caller-supplied"] });
    fetchImpl = trustingFetch(service.certificate);
  }, 60_000);
  afterAll(async () => service?.stop());
  afterEach(() => setProviderKey("eden", undefined));

  it.each([
    ["without a held key", undefined, "awaiting-your-key"],
    ["with a held key", "eden-test-key", "your-key-held"],
  ])("reports eden %s", async (_label, key, state) => {
    setProviderKey("eden", key);
    const snapshot = await fetchCatalogueSnapshot(probe());
    expect(snapshot.reachable).toBe(true);
    expect(snapshot.credentialSource).toBe("caller-supplied");
    expect(snapshot.connections.eden).toBe(state);
  });

  it("lists the local runtime's models that the service found", async () => {
    const snapshot = await fetchCatalogueSnapshot(probe());
    const ollama = snapshot.runtimes.ollama;
    expect(ollama?.models?.map((entry) => entry.id)).toEqual(["gpt-oss:20b", "llama3.2:3b"]);
  });

  it("turns a probe that fails into the unreachable snapshot", async () => {
    const snapshot = await fetchCatalogueSnapshot({ ...probe(), endpoint: `${await closedLoopbackOrigin()}/api/chat?probe=1` });
    expect(snapshot.reachable).toBe(false);
    expect(snapshot.connections.eden).toBe("unreachable");
  });

  it.each([
    ["a working key", "eden-test-key", { ok: true, model: expect.stringMatching(/^fake-/) }],
    ["a key the provider refuses", "reject-me", { ok: false, reason: expect.stringMatching(/\.$/) }],
    ["no key", undefined, { ok: false, reason: "Add your Eden AI key in Settings → Connections to use this model." }],
  ])("tests the eden connection with %s", async (_label, key, expected) => {
    setProviderKey("eden", key);
    const result = await testConnection("eden", probe());
    expect(result).toEqual(expected);
    if (!result.ok) expect(result.reason).not.toContain("reject-me");
  });

  it("says the service cannot be reached when nothing answers", async () => {
    expect(await testConnection("eden", { ...probe(), endpoint: `${await closedLoopbackOrigin()}/api/chat?probe=1` })).toEqual({
      ok: false,
      reason: "Veyra could not reach the connection service.",
    });
  });
});

describe.skipIf(!built)("the page's own requests to the real connection service", () => {
  // The run's certificate is made on the spot; the shell trusts the real one by its own means.
  const session = useTestSession({
    page: { script: "e2e/fixtures/catalogue/catalogueFixture.ts", title: "Catalogue fixture" },
    chromiumFlags: ["--ignore-certificate-errors"],
    setupTimeoutMs: 120_000,
  });
  let service: RunningService;
  let tab: Page;

  beforeAll(async () => {
    service = await startConnectionService({ allowOrigins: [session.origin], extraArgs: ["--credential-source", "caller-supplied"] });
    tab = await session.browser.newPage();
    await tab.goto(session.origin + "/");
    await tab.waitForFunction(() => "catalogueFixture" in window);
  }, 120_000);

  afterAll(async () => {
    await tab?.close();
    await service?.stop();
  });

  const endpoint = () => `${service.origin}/api/chat?probe=1`;

  it.each([
    [null, "awaiting-your-key"],
    ["eden-test-key", "your-key-held"],
  ])("probes across origins with the key headers (key %s)", async (key, state) => {
    const snapshot = await tab.evaluate(([url, edenKey]) => (window as unknown as CatalogueFixtureWindow).catalogueFixture.probe(url, edenKey), [endpoint(), key] as const);
    expect(snapshot).toMatchObject({ reachable: true, credentialSource: "caller-supplied", connections: { eden: state } });
  });

  it("shows the connection test's success and refusal", async () => {
    const run = (key: string | null) => tab.evaluate(([url, edenKey]) => (window as unknown as CatalogueFixtureWindow).catalogueFixture.test(url, edenKey), [endpoint(), key] as const);
    expect(await run("eden-test-key")).toEqual({ ok: true, model: expect.stringMatching(/^fake-/) });
    expect(await run(null)).toEqual({ ok: false, reason: "Add your Eden AI key in Settings → Connections to use this model." });
  });
});
