import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import type { PersonasFixtureWindow } from "./fixtures/personas/personasFixtureApi";
import type { PageFaults } from "./support/browser";
import { useTestSession } from "./support/testSession";

const session = useTestSession({
  page: { script: "e2e/fixtures/personas/personasFixture.tsx", title: "Persona fixture" },
  setupTimeoutMs: 120_000,
});

function openFixture(): Promise<{ page: Page; faults: PageFaults }> {
  return session.open("#active");
}

const personaIds = (page: Page) => page.locator("#personas li").evaluateAll((items) => items.map((item) => item.getAttribute("data-persona-id")));

describe("the persona store in a real browser", () => {
  it("starts with the six built-ins and Finch active, then loads a broken stored persona coerced", async () => {
    const { page, faults } = await openFixture();
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await page.waitForSelector("#active");
    expect(await page.textContent("#active")).toBe("finch:Finch");
    expect(await personaIds(page)).toEqual(["swift", "finch", "sage", "muse", "forge", "ember"]);

    await page.evaluate(() => {
      localStorage.setItem(
        "veyra:personas:v1",
        JSON.stringify({
          personas: [
            { schemaVersion: 1, id: "persona-broken", source: "user", name: "Broken", appearance: { accent: "crimson" }, runtime: { kind: "chat", modelId: "claude_eu", thinkingLevel: 9 } },
            { schemaVersion: 1, id: "persona-gone", source: "user", name: "Gone", runtime: { kind: "chat", modelId: "gpt-9" } },
          ],
          archived: "nope",
        }),
      );
      localStorage.setItem("veyra:active-persona:v1", "persona-broken");
    });
    await page.reload();
    await page.waitForSelector("#active");
    // A field that is not a list makes the whole store fall back to this page's last write.
    expect(await page.textContent("#active")).toBe("finch:Finch");

    await page.evaluate(() => {
      const stored = JSON.parse(localStorage.getItem("veyra:personas:v1") ?? "{}");
      localStorage.setItem("veyra:personas:v1", JSON.stringify({ ...stored, archived: [] }));
    });
    await page.reload();
    await page.waitForSelector("#active");
    expect(await page.textContent("#active")).toBe("persona-broken:Broken");
    expect(await page.textContent('[data-persona-id="persona-broken"]')).toBe("Broken | #7f3843 | claude_eu");
    expect(await personaIds(page)).not.toContain("persona-gone");
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  it("carries a change made in a second page to the first", async () => {
    const first = await openFixture();
    await first.page.evaluate(() => localStorage.clear());
    await first.page.reload();
    await first.page.waitForSelector("#active");
    const second = await openFixture();

    const id = await second.page.evaluate(() => {
      const fixture = (window as unknown as PersonasFixtureWindow).personasFixture;
      const created = fixture.create("Night shift", "seek_eu");
      fixture.activate(created);
      return created;
    });
    await first.page.waitForFunction((expected) => document.querySelector("#active")?.textContent === expected, `${id}:Night shift`);
    expect(await personaIds(first.page)).toContain(id);

    await first.page.evaluate((personaId) => (window as unknown as PersonasFixtureWindow).personasFixture.archive(personaId), id);
    await second.page.waitForFunction((personaId) => document.querySelector("#archived")?.textContent === personaId, id);
    expect(await second.page.textContent("#active")).toBe("finch:Finch");
    // Each page hears only its own activations as events; the other follows through storage.
    expect(await second.page.evaluate(() => (window as unknown as PersonasFixtureWindow).personasFixture.heard())).toEqual([{ personaId: id, modelId: "seek_eu" }]);
    expect(await first.page.evaluate(() => (window as unknown as PersonasFixtureWindow).personasFixture.heard())).toEqual([{ personaId: "finch", modelId: "gemini_eu" }]);
    expect([...first.faults.errors, ...second.faults.errors]).toEqual([]);
    await first.page.close();
    await second.page.close();
  });
});
