// The connections tab in chromium against the real connection service and its fake upstream,
// operated by keyboard only.
import type { Page, Request } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { localQuery, serviceQuery, type ConnectionsFixtureWindow } from "./fixtures/connections/connectionsFixtureApi";
import { watchPageFaults, type PageFaults } from "./support/browser";
import { connectionServiceBuilt, startConnectionService, type RunningService } from "./support/connectionService";
import { seriousViolations, setTheme, settleAnimations, tabTo } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const built = connectionServiceBuilt();
if (!built) console.warn("[prattlewick] The connection service is not built (make service); the connections tab tests are skipped.");

const cardStatuses = ["Checking", "Connected", "Check failed", "Key added", "Host offline", "Not connected", "Ready", "Offline", "Unavailable", "Install needed"];

interface SeenRequest {
  url: string;
  method: string;
  headers: Record<string, string>;
  body: string | null;
}

function recordRequests(page: Page): SeenRequest[] {
  const seen: SeenRequest[] = [];
  page.on("request", (request: Request) => seen.push({ url: request.url(), method: request.method(), headers: request.headers(), body: request.postData() }));
  return seen;
}

function cardStatus(page: Page, label: string): Promise<string> {
  return page.evaluate(
    ([cardLabel, statuses]) => {
      const card = [...document.querySelectorAll("[aria-controls=connection-setup-workspace]")].find((element) => element.textContent?.includes(cardLabel));
      const text = card?.textContent ?? "";
      return (statuses as string[]).find((status) => text.startsWith(status)) ?? text;
    },
    [label, cardStatuses] as const,
  );
}

async function waitForCardStatus(page: Page, label: string, status: string): Promise<void> {
  await page.waitForFunction(
    ([cardLabel, wanted]) =>
      [...document.querySelectorAll("[aria-controls=connection-setup-workspace]")].some(
        (element) => element.textContent?.includes(cardLabel) && element.textContent.startsWith(wanted),
      ),
    [label, status] as const,
  );
  expect(await cardStatus(page, label)).toBe(status);
}

// Every status the card showed, in order, from now on.
async function watchCardStatus(page: Page, label: string): Promise<() => Promise<string[]>> {
  await page.evaluate(
    ([cardLabel, statuses]) => {
      const seen: string[] = [];
      const read = () => {
        const card = [...document.querySelectorAll("[aria-controls=connection-setup-workspace]")].find((element) => element.textContent?.includes(cardLabel));
        const status = (statuses as string[]).find((candidate) => card?.textContent?.startsWith(candidate));
        if (status && seen[seen.length - 1] !== status) seen.push(status);
      };
      read();
      new MutationObserver(read).observe(document.body, { subtree: true, childList: true, characterData: true });
      (window as unknown as { seenStatuses: string[] }).seenStatuses = seen;
    },
    [label, cardStatuses] as const,
  );
  return () => page.evaluate(() => [...(window as unknown as { seenStatuses: string[] }).seenStatuses]);
}

async function typeKey(page: Page, key: string): Promise<void> {
  expect(await page.evaluate(() => (document.activeElement as HTMLInputElement | null)?.type)).toBe("password");
  await page.keyboard.type(key);
  await page.keyboard.press("Enter");
}

// Every text the page keeps: local and session storage and every IndexedDB record.
function storedTexts(page: Page): Promise<string> {
  return page.evaluate(async () => {
    const texts = [...Object.entries(localStorage), ...Object.entries(sessionStorage)].map(([key, value]) => `${key}=${value}`);
    for (const info of await indexedDB.databases()) {
      if (!info.name) continue;
      const db = await new Promise<IDBDatabase>((resolve, reject) => {
        const request = indexedDB.open(info.name as string);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      for (const store of [...db.objectStoreNames]) {
        const records = await new Promise<unknown[]>((resolve, reject) => {
          const request = db.transaction(store).objectStore(store).getAll();
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
        });
        texts.push(JSON.stringify(records));
      }
      db.close();
    }
    return texts.join("\n");
  });
}

async function fakeStats(service: RunningService): Promise<{ lastAuthorization: string }> {
  return (await fetch(`${service.fakeUpstreamOrigin}/__stats`)).json() as Promise<{ lastAuthorization: string }>;
}

describe.skipIf(!built)("the connections tab against the real connection service", () => {
  const session = useTestSession({
    page: { script: "e2e/fixtures/connections/connectionsFixture.tsx", title: "Connections fixture", bothSchemes: true },
    // The run's certificate is made on the spot; the shell trusts the real one by its own means.
    chromiumFlags: ["--ignore-certificate-errors"],
    setupTimeoutMs: 120_000,
  });
  const services: RunningService[] = [];
  const startService = async () => {
    const service = await startConnectionService({ allowOrigins: [session.origin], extraArgs: ["--credential-source", "caller-supplied"] });
    services.push(service);
    return service;
  };
  const open = async (service: RunningService, local: boolean): Promise<{ page: Page; faults: PageFaults; requests: SeenRequest[]; console: string[] }> => {
    const page = await session.browser.newPage();
    const requests = recordRequests(page);
    const consoleLines: string[] = [];
    page.on("console", (message) => consoleLines.push(message.text()));
    const faults = await watchPageFaults(page);
    const query = new URLSearchParams({ [serviceQuery]: service.origin, ...(local ? { [localQuery]: "1" } : {}) });
    await page.goto(`${session.origin}/?${query}`);
    await page.waitForSelector("[aria-controls=connection-setup-workspace]");
    return { page, faults, requests, console: consoleLines };
  };

  afterAll(async () => {
    await Promise.all(services.map((service) => service.stop()));
  });

  describe("under the doctor profile", () => {
    let service: RunningService;
    beforeAll(async () => {
      service = await startService();
    }, 60_000);

    it("connects with a typed key, refuses a bad one, goes offline and forgets, keeping the key out of storage and logs", async () => {
      const { page, faults, requests, console: consoleLines } = await open(service, false);
      await page.getByText("0 CONNECTED · 1 AVAILABLE").waitFor();
      expect(await page.getByRole("button", { name: /Eden AI/ }).and(page.locator("[aria-controls]")).count()).toBe(1);
      await page.getByRole("heading", { name: "Connect Eden AI" }).waitFor();
      await waitForCardStatus(page, "Eden AI", "Not connected");
      const seenStatuses = await watchCardStatus(page, "Eden AI");

      await tabTo(page, "Add key");
      await page.keyboard.press("Enter");
      await typeKey(page, " k123 ");
      await waitForCardStatus(page, "Eden AI", "Connected");
      await page.getByText(/^Verified with fake-/).waitFor();
      const shown = await seenStatuses();
      expect(shown.slice(0, 2)).toEqual(["Not connected", "Checking"]);
      expect(shown.at(-1)).toBe("Connected");
      expect(shown).not.toContain("Check failed");
      const tests = requests.filter((request) => request.url.endsWith("/api/chat?test=eden"));
      expect(tests).toHaveLength(1);
      expect(tests[0]).toMatchObject({ method: "POST", body: null, headers: { "x-veyra-key-eden": "k123", "x-veyra-experience": "doctor" } });
      expect(Object.keys(tests[0].headers).filter((name) => name.startsWith("x-veyra-key-"))).toEqual(["x-veyra-key-eden"]);
      expect((await fakeStats(service)).lastAuthorization).toBe("Bearer k123");
      // The field gives the focus back to its first button, and shows only the masked key.
      await page.getByText("••••", { exact: true }).waitFor();
      expect(await page.evaluate(() => document.activeElement?.textContent)).toBe("Replace");

      await page.keyboard.press("Enter");
      await typeKey(page, "reject-me");
      await waitForCardStatus(page, "Eden AI", "Check failed");
      const refusal = await page.getByRole("alert").textContent();
      expect(refusal).toMatch(/\.$/);
      expect(refusal).not.toContain("reject-me");

      await tabTo(page, "Replace");
      await page.keyboard.press("Enter");
      await typeKey(page, "k123");
      await waitForCardStatus(page, "Eden AI", "Connected");
      await service.stop();
      await tabTo(page, "Refresh");
      await page.keyboard.press("Enter");
      await waitForCardStatus(page, "Eden AI", "Host offline");

      const restarted = await startService();
      await page.evaluate((origin) => (window as unknown as ConnectionsFixtureWindow).connectionsFixture.useService(origin), restarted.origin);
      await tabTo(page, "Forget");
      await page.keyboard.press("Enter");
      await page.keyboard.press("Enter");
      await waitForCardStatus(page, "Eden AI", "Not connected");
      await tabTo(page, "Add key");

      const kept = [await storedTexts(page), service.log(), restarted.log(), consoleLines.join("\n")].join("\n");
      expect(service.log()).toContain("route=connection-test");
      for (const key of ["k123", "reject-me"]) expect(kept).not.toContain(key);
      expect(faults.errors).toEqual([]);
      expect(await faults.violations()).toEqual([]);
      await page.close();
    });
  });

  describe("with the keys held by the service", () => {
    const startHolding = async (key: string) => {
      const service = await startConnectionService({ allowOrigins: [session.origin], extraArgs: ["--credential-source", "server-env"], env: { VEYRA_KEY_EDEN: key } });
      services.push(service);
      return service;
    };

    it("offers no key entry, and a failed check heads the panel as not connected", async () => {
      const service = await startHolding("reject-me");
      const { page, faults } = await open(service, false);
      const panel = page.getByRole("region", { name: "Eden AI connection setup" });
      await panel.getByRole("heading", { name: "Eden AI is connected" }).waitFor();
      await waitForCardStatus(page, "Eden AI", "Connected");
      await panel.getByText("Managed connection").waitFor();
      expect(await panel.getByRole("button", { name: "Add key" }).count()).toBe(0);
      expect(await panel.locator("input").count()).toBe(0);
      expect(await panel.textContent()).not.toContain("Held only in memory");

      await tabTo(page, "Test connection");
      await page.keyboard.press("Enter");
      await waitForCardStatus(page, "Eden AI", "Check failed");
      await panel.getByRole("heading", { name: "Connect Eden AI" }).waitFor();
      expect(await panel.getByRole("alert").textContent()).toMatch(/^Eden AI .*\.$/);
      expect((await fakeStats(service)).lastAuthorization).toBe("Bearer reject-me");
      for (const theme of ["light", "dark"] as const) {
        await setTheme(page, theme);
        await settleAnimations(page);
        expect(await seriousViolations(page)).toEqual([]);
      }
      expect(faults.errors).toEqual([]);
      expect(await faults.violations()).toEqual([]);
      await page.close();
    });

    it("passes the check of an upstream that streams its answer", async () => {
      const { page } = await open(await startHolding("sk-streams-anyway"), false);
      await waitForCardStatus(page, "Eden AI", "Connected");
      await tabTo(page, "Test connection");
      await page.keyboard.press("Enter");
      await page.getByText("Verified with fake-qwen/deepseek-v4-flash").waitFor();
      await waitForCardStatus(page, "Eden AI", "Connected");
      await page.close();
    });
  });

  describe("with local runtimes allowed", () => {
    let service: RunningService;
    let page: Page;
    let requests: SeenRequest[];
    beforeAll(async () => {
      service = await startService();
      ({ page, requests } = await open(service, true));
    }, 60_000);
    afterAll(async () => page?.close());

    it("lists the fake's Ollama models and sets one as the fallback", async () => {
      await waitForCardStatus(page, "Ollama", "Ready");
      await tabTo(page, /^Ready.*Ollama/);
      await page.keyboard.press("Enter");
      const panel = page.getByRole("region", { name: "Ollama connection setup" });
      await panel.getByText("2 AVAILABLE").waitFor();
      expect(await panel.getByRole("listitem").allTextContents()).toEqual([expect.stringMatching(/^gpt-oss:20bollama · gguf/), expect.stringMatching(/^llama3\.2:3b/)]);
      await tabTo(page, "Set fallback");
      await page.keyboard.press("Enter");
      await panel.getByRole("listitem").filter({ hasText: "gpt-oss:20b" }).getByText("Fallback").waitFor();
      const selections = requests.filter((request) => request.url.endsWith("/api/local-models/select"));
      expect(selections.map((request) => [request.method, JSON.parse(request.body ?? "null")])).toEqual([["POST", { connection: "ollama", model: "gpt-oss:20b" }]]);
      expect(Object.keys(selections[0].headers).filter((name) => name.startsWith("x-veyra-"))).toEqual([]);
    });

    it.each(["light", "dark"] as const)("has no serious accessibility violation with a cloud or a local panel open (%s)", async (theme) => {
      await setTheme(page, theme);
      for (const [label, region] of [
        ["Eden AI", "Eden AI connection setup"],
        ["Ollama", "Ollama connection setup"],
      ]) {
        await page.locator("[aria-controls=connection-setup-workspace]", { hasText: label }).click();
        await page.getByRole("region", { name: region }).waitFor();
        await page.waitForFunction(() => getComputedStyle(document.getElementById("connection-setup-workspace") as Element).opacity === "1");
        expect(await seriousViolations(page)).toEqual([]);
      }
    });
  });
});
