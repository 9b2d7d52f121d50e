// Moving a message to recovery on the built page: its tombstone and the undo chip, read by
// axe-core in both themes, and a conversation's messages whose conversation is gone after a reload.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { seriousViolations, setTheme, settleAnimations } from "./support/pageChecks";
import { readStoredRecord, storedBoard } from "./support/storedBoard";
import { useTestSession } from "./support/testSession";

const session = useTestSession();
const home = "ws-prattlewick";

const openWorkspace = () => session.open(`[data-workspace-controller][data-active-workspace="${home}"]`);

// Items change only through this event; here a seed widget becomes a message of a conversation.
function turnIntoMessage(page: Page, workspaceId: string, text: string): Promise<void> {
  return page.evaluate(
    ({ workspaceId, text }) => {
      window.dispatchEvent(
        new CustomEvent("prattlewick:widget-update", {
          detail: {
            id: "widget-notepad",
            patch: { workspaceId, type: "text", turnId: "widget-notepad", sequence: 1, lifecycle: "stored", authorRole: "patient", assignedTo: "O", content: text, blocks: [{ id: "note-text", type: "text", text }] },
          },
        }),
      );
    },
    { workspaceId, text },
  );
}

const card = '[data-conversation-items] [data-item-id="widget-notepad"]';

async function pressTabUntil(page: Page, name: string): Promise<void> {
  for (let presses = 0; presses < 80; presses += 1) {
    if ((await page.evaluate(() => document.activeElement?.getAttribute("aria-label") ?? "")) === name) return;
    await page.keyboard.press("Tab");
  }
  throw new Error(`The focus never reached ${name}.`);
}
const tombstone = '[role="status"][aria-label="Message moved to recovery"]';

describe("a message moved to recovery", () => {
  it("leaves a tombstone and an undo chip that axe-core passes in both themes, and Undo and Restore bring it back", async () => {
    const { page, faults } = await openWorkspace();
    await turnIntoMessage(page, home, "Tess slept badly");
    await page.waitForSelector(`${card}:has-text("Tess slept badly")`);

    // Reached by Tab alone, its focus shown, though the card's keys stay hidden until then.
    await pressTabUntil(page, "Move this message to recovery");
    expect(await page.evaluate(() => getComputedStyle(document.activeElement as Element).outlineStyle)).not.toBe("none");
    await page.keyboard.press("Enter");
    await page.locator(card).getByRole("button", { name: "Confirm moving this message to recovery" }).press("Enter");
    await page.waitForSelector(`${card} ${tombstone}`);
    const chip = page.getByRole("status").filter({ hasText: "Message moved to recovery" }).getByRole("button", { name: "Undo" });
    await chip.waitFor();

    for (const theme of ["light", "dark"] as const) {
      await setTheme(page, theme);
      await settleAnimations(page);
      await page.screenshot({ path: `/tmp/decide-tombstone-${theme}.png` });
      expect(await seriousViolations(page)).toEqual([]);
    }

    await chip.press("Enter");
    await page.waitForSelector(`${card}:has-text("Tess slept badly")`);
    expect(await page.locator(`${card} ${tombstone}`).count()).toBe(0);

    await page.locator(card).getByRole("button", { name: "Move this message to recovery" }).focus();
    await page.keyboard.press("Enter");
    await page.keyboard.press("Enter");
    await page.locator(card).getByRole("button", { name: "Restore" }).press("Enter");
    await page.waitForSelector(`${card}:has-text("Tess slept badly")`);
    expect(faults.errors).toEqual([]);
    expect(await faults.violations()).toEqual([]);
    await page.close();
  });
});

describe("a conversation that is gone", () => {
  it("shows its messages nowhere after a reload; they wait in the trash", async () => {
    const { page, faults } = await openWorkspace();
    await turnIntoMessage(page, "chat-deleted-earlier", "Another patient's note");
    // Saved a short while after the change; the reload must find it stored.
    await expect
      .poll(async () => JSON.stringify(await page.evaluate(readStoredRecord, storedBoard)), { timeout: 10_000, interval: 100 })
      .toContain("chat-deleted-earlier");
    await page.reload();
    await page.waitForSelector(`[data-workspace-controller][data-active-workspace="${home}"]`);
    await expect
      .poll(async () => JSON.stringify(await page.evaluate(readStoredRecord, storedBoard)), { timeout: 10_000, interval: 100 })
      .toContain('"previousWorkspaceId":"chat-deleted-earlier"');
    expect(await page.locator(card).count()).toBe(0);
    expect(await page.getByText("Another patient's note").count()).toBe(0);
    expect(faults.errors).toEqual([]);
    await page.close();
  });
});
