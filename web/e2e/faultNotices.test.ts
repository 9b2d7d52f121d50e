// The fault notice of a message the model never saw, in chromium over the whole workspace, against
// the real connection service and its fake upstream: no key held, no key on the server, and the
// service gone; operated by keyboard.
import type { Locator, Page } from "playwright-core";
import { afterAll, describe, expect, it } from "vitest";
import { openConnectionSettingsLabel, serviceUnreachableText } from "../src/cards/turn/turnDerivations";
import { serviceUnreachableLead } from "../src/settings/connectionStatus";
import { watchPageFaults, type PageFaults } from "./support/browser";
import { connectionServiceBuilt, startConnectionService, type RunningService, type ServiceOptions } from "./support/connectionService";
import { seriousViolations, setTheme, tabTo } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const built = connectionServiceBuilt();
if (!built) console.warn("[prattlewick] The connection service is not built (make service); the fault notice tests are skipped.");

const composer = "[data-conversation-composer-input]";
const settings = '[role="dialog"][aria-label="Settings"]';

describe.skipIf(!built)("fault notices against the real connection service", () => {
  const session = useTestSession({
    page: { script: "e2e/fixtures/faults/faultsFixture.tsx", title: "Faults fixture", bothSchemes: true },
    // The run's certificate is made on the spot; the shell trusts the real one by its own means.
    chromiumFlags: ["--ignore-certificate-errors"],
    // Each test starts on an empty device.
    browserPerTest: true,
    setupTimeoutMs: 120_000,
  });
  const services: RunningService[] = [];
  afterAll(async () => {
    await Promise.all(services.map((service) => service.stop()));
  });

  const startService = async (options: ServiceOptions) => {
    const service = await startConnectionService({ allowOrigins: [session.origin], ...options });
    services.push(service);
    return service;
  };

  async function open(service: RunningService): Promise<{ page: Page; faults: PageFaults }> {
    const page = await session.browser.newPage();
    const faults = await watchPageFaults(page);
    await page.goto(`${session.origin}/?${new URLSearchParams({ service: service.origin })}`);
    await page.waitForSelector(composer);
    return { page, faults };
  }

  /** Sends the text from the composer and gives the fault notice that then hangs under the message. */
  async function sendForNotice(page: Page, text: string, label: string): Promise<Locator> {
    await page.focus(composer);
    await page.keyboard.type(text);
    await page.keyboard.press("Enter");
    const notice = page.locator("[data-item-id]", { hasText: text }).getByRole("group", { name: label });
    await notice.waitFor();
    return notice;
  }

  it("tells a message sent without a key to add one, opens the connections tab from there, and says when the service is gone", { timeout: 90_000 }, async () => {
    const service = await startService({ extraArgs: ["--credential-source", "caller-supplied"] });
    const { page, faults } = await open(service);

    const notice = await sendForNotice(page, "Any red flags?", "A provider key is needed");
    expect(await notice.textContent()).toContain("Add your Eden AI key in Settings → Connections to use this model.");
    expect(await notice.textContent()).not.toContain("Declined");
    for (const theme of ["light", "dark"] as const) {
      await setTheme(page, theme);
      expect(await seriousViolations(page)).toEqual([]);
    }
    await notice.getByRole("button", { name: openConnectionSettingsLabel }).focus();
    await page.keyboard.press("Enter");
    const sheet = page.locator(settings);
    await sheet.getByRole("heading", { name: "Connect Eden AI" }).waitFor();

    // The key typed there passes its test; then the service stops.
    await tabTo(page, "Add key");
    await page.keyboard.press("Enter");
    await page.keyboard.type("k123");
    await page.keyboard.press("Enter");
    await sheet.getByRole("heading", { name: "Eden AI is connected" }).waitFor();
    await page.keyboard.press("Escape");
    await sheet.waitFor({ state: "detached" });
    await service.stop();

    const gone = await sendForNotice(page, "Still there?", "Connection service not reachable");
    expect(await gone.textContent()).toContain(serviceUnreachableText);
    expect(await gone.getByRole("button", { name: openConnectionSettingsLabel }).count()).toBe(0);
    // The catalogue has probed again on its own: no Refresh is pressed.
    await page.keyboard.press("Control+,");
    await sheet.getByText(serviceUnreachableLead).waitFor();
    expect(await sheet.locator("[aria-controls=connection-setup-workspace]").textContent()).toMatch(/^Host offline/);
    expect(await sheet.textContent()).not.toContain("successfully");
    expect(faults.errors).toEqual([]);
    expect(await faults.violations()).toEqual([]);
  });

  it("tells a message sent to a service without its own key to ask the administrator, with no Settings control", { timeout: 60_000 }, async () => {
    const service = await startService({ extraArgs: ["--credential-source", "server-env"], env: { VEYRA_KEY_EDEN: "" } });
    const { page, faults } = await open(service);
    const notice = await sendForNotice(page, "Any red flags?", "The service has no provider key");
    expect(await notice.textContent()).toContain("This service has no Eden AI key configured. Ask the clinic's administrator to add one.");
    expect(await notice.getByRole("button", { name: openConnectionSettingsLabel }).count()).toBe(0);
    expect(await notice.getByRole("button", { name: "Try again" }).count()).toBe(1);
    expect(faults.errors).toEqual([]);
  });
});
