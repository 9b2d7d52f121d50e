// "Try again" in the whole workspace, against the real connection service and its fake upstream:
// a message sent before any key was held fails without reaching the upstream; once a key is
// held, "Try again" asks the upstream once more and the reply takes the notice's place.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { serviceQuery, type RetryFixtureWindow } from "./fixtures/retry/retryFixtureApi";
import { watchPageFaults } from "./support/browser";
import { connectionServiceBuilt, startConnectionService, type RunningService } from "./support/connectionService";
import { useTestSession } from "./support/testSession";

const built = connectionServiceBuilt();
if (!built) console.warn("[prattlewick] The connection service is not built (make service); the retry test is skipped.");

describe.skipIf(!built)("Try again against the real connection service", () => {
  const session = useTestSession({
    page: { script: "e2e/fixtures/retry/retryFixture.tsx", title: "Retry fixture" },
    // The run's certificate is made on the spot; the shell trusts the real one by its own means.
    chromiumFlags: ["--ignore-certificate-errors"],
    setupTimeoutMs: 120_000,
  });
  let service: RunningService;
  const chatRequests = async () => ((await (await fetch(`${service.fakeUpstreamOrigin}/__stats`)).json()) as { chatRequests: number }).chatRequests;

  beforeAll(async () => {
    service = await startConnectionService({ allowOrigins: [session.origin], extraArgs: ["--credential-source", "caller-supplied"] });
  }, 60_000);
  afterAll(async () => {
    await service?.stop();
  });

  it("asks the upstream once more after a failure, shows the reply and drops the notice", async () => {
    const page = await session.browser.newPage();
    const faults = await watchPageFaults(page);
    await page.setViewportSize({ width: 1400, height: 900 });
    await page.emulateMedia({ reducedMotion: "reduce" });
    await page.goto(`${session.origin}/?${new URLSearchParams({ [serviceQuery]: service.origin })}`);
    const field = page.locator('[data-conversation-scene-owner="rest"] [data-conversation-composer-input]');
    await field.waitFor();
    await field.fill("Rash since Monday.");
    await field.press("Enter");

    // The message and its failed reply may each show the key for a moment; either asks again.
    const tryAgainKeys = page.getByRole("button", { name: "Try again" });
    const tryAgain = tryAgainKeys.first();
    await tryAgain.waitFor();
    const before = await chatRequests();
    await page.evaluate(() => (window as unknown as RetryFixtureWindow).retryFixture.addKey());
    await tryAgain.click();

    await page.locator('[data-conversation-role="assistant"]').getByText("Hello there").waitFor();
    expect(await chatRequests()).toBe(before + 1);
    await expect.poll(() => tryAgainKeys.count(), { timeout: 20_000 }).toBe(0);
    expect(await page.locator('[data-conversation-role="user"]').getByText("Rash since Monday.").count()).toBe(1);
    expect(faults.errors).toEqual([]);
    await page.close();
  });
});
