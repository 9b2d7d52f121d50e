import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import type { PageFaults } from "./support/browser";
import { seriousViolations, settleAnimations } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession({
  page: { script: "e2e/fixtures/turns/turnsFixture.tsx", title: "Conversation turn fixture", bothSchemes: true },
  setupTimeoutMs: 120_000,
});

async function openFixture(scheme: "light" | "dark" = "light", reducedMotion: "reduce" | "no-preference" = "reduce"): Promise<{ page: Page; faults: PageFaults }> {
  return session.open("html[data-fixture-ready] div[data-conversation-aura]", (page) => page.emulateMedia({ colorScheme: scheme, reducedMotion }));
}

type TurnEvent = { name: string; detail: unknown[] };
const turnEvents = (page: Page, name: string) =>
  page.evaluate((wanted) => ((window as unknown as { __turnEvents?: TurnEvent[] }).__turnEvents ?? []).filter((event) => event.name === wanted).map((event) => event.detail), name);
const card = (page: Page, id: string) => page.locator(`[id="didodaded-item-${id}"]`);
const focusedLabel = (page: Page) => page.evaluate(() => document.activeElement?.getAttribute("aria-label") ?? document.activeElement?.textContent?.trim() ?? "");

describe("conversation turns in chromium", () => {
  it.each(["light", "dark"] as const)("draws every block and notice with no serious accessibility violation in the %s theme", async (scheme) => {
    const { page, faults } = await openFixture(scheme);
    await settleAnimations(page);
    const seen = await page.evaluate(() => ({
      markdown: document.querySelectorAll("#didodaded-item-turn-markdown .pw-md li").length,
      mention: document.querySelector("#didodaded-item-turn-mention [title='Tessaly Marrow · patient']")?.textContent,
      unknown: document.querySelector("#didodaded-item-turn-mention [title='Unknown participant']")?.textContent,
      citations: [...document.querySelectorAll("#didodaded-item-turn-evidence button[id^='citation-']")].map((button) => button.getAttribute("aria-label")),
      caret: document.querySelector("[aria-label='Still writing the reply']") !== null,
      dots: document.querySelector("[aria-label='Waiting for the reply']") !== null,
      notices: [...document.querySelectorAll("[data-conversation-aura][aria-label]")].map((aura) => aura.getAttribute("aria-label")),
      tool: document.querySelector("[aria-label='Tool running']")?.textContent,
      tombstone: document.querySelector("[aria-label='Message moved to recovery']") !== null,
    }));
    expect(seen).toEqual({
      markdown: 2,
      mention: "@Tess, Tessaly Marrow, patient",
      unknown: "@Unknown participant",
      citations: ["Inspect source 1", "Inspect source 2"],
      caret: true,
      dots: true,
      notices: [
        "Permission requested: Read the last three visit notes?",
        "Pain check: Where does it hurt?",
        "Answered",
        "Message failed to send",
        "Reply stopped",
        "Approval required: Book a follow-up visit",
      ],
      tool: "Fetch the lab resultsrunningThree results so far",
      tombstone: true,
    });
    expect(await card(page, "turn-failed").getByText("Start this model in Settings → Connections, then try again").count()).toBe(1);
    const violations = await seriousViolations(page);
    if (process.env.VEYRA_TURN_SHOTS) {
      // Bubbles out of view skip drawing, so the whole thread is shown in one tall viewport.
      await page.setViewportSize({ width: 960, height: await page.evaluate(() => document.querySelector("main")?.scrollHeight ?? 720) });
      await settleAnimations(page);
      await page.screenshot({ path: `${process.env.VEYRA_TURN_SHOTS}/turns-${scheme}.png` });
    }
    expect(violations).toEqual([]);

    await card(page, "turn-questions").getByRole("button", { name: "Open this question full screen" }).click();
    await page.getByRole("dialog", { name: "Pain check" }).waitFor();
    await settleAnimations(page);
    expect(await seriousViolations(page)).toEqual([]);
    if (process.env.VEYRA_TURN_SHOTS) await page.screenshot({ path: `${process.env.VEYRA_TURN_SHOTS}/stage-${scheme}.png` });
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  it("answers a permission by keyboard", async () => {
    const { page } = await openFixture();
    await card(page, "turn-permission").getByRole("button", { name: "Open this question full screen" }).focus();
    await page.keyboard.press("Tab");
    expect(await focusedLabel(page)).toBe("Allow");
    await page.keyboard.press("Enter");
    expect(await turnEvents(page, "decide")).toEqual([["inq-chart", { type: "accept", scope: "once" }]]);
    await page.close();
  });

  it("passes only the first decision when Always allow is followed by the accept key", async () => {
    const { page } = await openFixture();
    const permission = card(page, "turn-permission");
    await permission.getByRole("button", { name: "Always allow" }).click();
    await permission.getByRole("button", { name: "Allow", exact: true }).click();
    expect(await turnEvents(page, "decide")).toEqual([["inq-chart", { type: "accept", scope: "always" }]]);
    await page.close();
  });

  it("returns from the stage on Escape without a decision and gives the focus back", async () => {
    const { page } = await openFixture();
    const expand = card(page, "turn-permission").getByRole("button", { name: "Open this question full screen" });
    await expand.focus();
    await page.keyboard.press("Enter");
    const dialog = page.getByRole("dialog", { name: "Read the last three visit notes?" });
    await dialog.waitFor();
    expect(await focusedLabel(page)).toBe("Allow");
    expect(await page.evaluate(() => document.body.style.overflow)).toBe("hidden");
    // Tab stays inside the stage.
    for (let i = 0; i < 4; i += 1) await page.keyboard.press("Tab");
    expect(await page.evaluate(() => document.activeElement?.closest("[role='dialog']") !== null)).toBe(true);
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    expect(await turnEvents(page, "decide")).toEqual([]);
    expect(await focusedLabel(page)).toBe("Open this question full screen");
    expect(await page.evaluate(() => document.body.style.overflow)).toBe("");
    await page.close();
  });

  it("walks a question set by keyboard and skips its last question", async () => {
    const { page } = await openFixture();
    const set = card(page, "turn-questions");
    for (const option of ["＋ Knee", "＋ Hip", "＋ Back"]) {
      await set.getByRole("button", { name: option }).focus();
      await page.keyboard.press("Enter");
    }
    expect(await set.getByRole("button", { name: /^✓/ }).allTextContents()).toEqual(["✓ Hip", "✓ Back"]);
    await set.getByRole("button", { name: "Next" }).focus();
    await page.keyboard.press("Enter");
    // The focus moves on to the next question's first key: its answer field.
    await page.waitForFunction(() => document.activeElement?.getAttribute("aria-label") === "Type your answer…");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    expect(await focusedLabel(page)).toBe("Skip");
    await page.keyboard.press("Enter");
    expect(await turnEvents(page, "decide")).toEqual([
      [
        "inq-pain",
        {
          type: "answer",
          answers: [
            { questionId: "q-1", prompt: "Where does it hurt?", selected: [{ optionId: "o-2", label: "Hip" }, { optionId: "o-3", label: "Back" }], skipped: false },
            { questionId: "q-2", prompt: "Since when?", selected: [], skipped: true },
          ],
        },
      ],
    ]);
    await page.close();
  });

  it("puts a question set down with Not now", async () => {
    const { page } = await openFixture();
    const set = card(page, "turn-questions");
    await set.getByRole("button", { name: "＋ Knee" }).click();
    await set.getByRole("button", { name: "Next" }).click();
    await set.getByText("Since when?").waitFor();
    await set.getByRole("button", { name: "Not now" }).focus();
    await page.keyboard.press("Enter");
    expect(await turnEvents(page, "decide")).toEqual([["inq-pain", { type: "dismiss" }]]);
    await page.close();
  });

  it("ignores Enter while an input method composes, in the free-text answer and the message editor", async () => {
    const { page } = await openFixture();
    const composingEnter = (selector: string) =>
      page.evaluate((target) => {
        const field = document.querySelector(target);
        field?.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", isComposing: true, bubbles: true, cancelable: true }));
      }, selector);

    const set = card(page, "turn-questions");
    await set.getByRole("button", { name: "＋ Knee" }).click();
    await set.getByRole("button", { name: "Next" }).click();
    const answer = set.getByRole("textbox", { name: "Type your answer…" });
    await answer.fill("since Monday");
    await composingEnter("#didodaded-item-turn-questions input");
    expect(await turnEvents(page, "decide")).toEqual([]);
    await answer.press("Enter");
    expect((await turnEvents(page, "decide")).length).toBe(1);

    const mine = card(page, "turn-failed");
    await mine.getByRole("button", { name: "Edit this message and send it again" }).focus();
    await page.keyboard.press("Enter");
    const editor = mine.getByRole("textbox", { name: /^Edit this message/ });
    await page.keyboard.type(" Still?");
    await composingEnter("#didodaded-item-turn-failed textarea");
    expect(await turnEvents(page, "edit")).toEqual([]);
    await editor.press("Enter");
    expect(await turnEvents(page, "edit")).toEqual([["turn-failed", "Is the swelling normal? Still?"]]);
    await page.close();
  });

  it("retries from the fault and the Not saved badge, and offers no Try again for a stopped reply", async () => {
    const { page } = await openFixture();
    await card(page, "turn-failed").getByRole("button", { name: "Try again" }).click();
    await card(page, "turn-mention").getByRole("button", { name: "Not saved" }).click();
    expect(await turnEvents(page, "retry")).toEqual([["turn-failed-reply"], ["turn-mention"]]);
    expect(await card(page, "turn-stopped").getByRole("button", { name: "Try again" }).count()).toBe(0);
    await page.close();
  });

  it("says on the fault why a Try again was refused, and forgets it when the next one goes ahead", async () => {
    const { page } = await openFixture();
    const fault = card(page, "turn-failed");
    const refusal = "Another reply is still being written. Try again once it has finished.";
    await page.evaluate((reason) => ((window as unknown as { __retryRefusal?: string }).__retryRefusal = reason), refusal);
    await fault.getByRole("button", { name: "Try again" }).click();
    await fault.getByText(refusal).first().waitFor();
    const spoken = () => fault.locator('button[aria-label="Try again"] + [aria-live=polite]').textContent();
    expect(await spoken()).toBe(refusal);

    await page.evaluate(() => delete (window as unknown as { __retryRefusal?: string }).__retryRefusal);
    await fault.getByRole("button", { name: "Try again" }).click();
    await page.waitForFunction((reason) => !document.querySelector('[id="didodaded-item-turn-failed"]')?.textContent?.includes(reason), refusal);
    expect(await spoken()).toBe("Retrying — attempt 1");
    expect(await turnEvents(page, "retry")).toEqual([["turn-failed-reply"], ["turn-failed-reply"]]);
    await page.close();
  });

  it("chooses a person from the mention list by keys", async () => {
    const { page } = await openFixture();
    const field = page.getByRole("textbox", { name: "Message", exact: true });
    await field.focus();
    await page.keyboard.type("Ask @");
    const list = page.getByRole("listbox", { name: "People in this patient workspace" });
    await list.waitFor();
    expect(await list.getByRole("option").count()).toBe(2);
    await page.keyboard.press("ArrowDown");
    expect(await list.getByRole("option", { selected: true }).textContent()).toContain("@Orrin Vale");
    await page.keyboard.press("Enter");
    await list.waitFor({ state: "detached" });
    expect(await field.inputValue()).toBe("Ask @Orrin Vale ");
    await page.keyboard.type("@Tess  later");
    expect(await list.count()).toBe(0);
    await page.close();
  });

  it("saves, regenerates and moves a reply to recovery from its keys by keyboard", async () => {
    const { page } = await openFixture();
    const reply = card(page, "turn-markdown");
    await reply.getByRole("button", { name: "Save this message to the library" }).focus();
    // The keys fade in once the bubble knows it holds the focus.
    await expect
      .poll(() => reply.getByRole("button", { name: "Save this message to the library" }).evaluate((key) => getComputedStyle(key.parentElement as Element).opacity), { timeout: 5_000 })
      .toBe("1");
    await page.keyboard.press("Enter");
    await reply.getByRole("button", { name: "Saved to library" }).waitFor();
    await page.keyboard.press("Tab");
    expect(await focusedLabel(page)).toBe("Regenerate this response");
    await page.keyboard.press("Enter");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter");
    expect(await focusedLabel(page)).toBe("Confirm moving this message to recovery");
    await page.keyboard.press("Enter");
    expect(await focusedLabel(page)).toBe("Move this message to recovery");
    expect({
      save: await turnEvents(page, "save"),
      regenerate: await turnEvents(page, "regenerate"),
      delete: await turnEvents(page, "delete"),
    }).toEqual({
      save: [[{ text: "Here is a **plan**:\n\n- rest the knee\n- ice twice a day\n\nSee `notes` for more.", name: "Saved message", sourceWorkspaceId: "ws-prattlewick" }]],
      regenerate: [["turn-markdown"]],
      delete: [["turn-markdown"]],
    });
    await page.close();
  });

  it("offers neither edit nor regenerate while a reply is still coming", async () => {
    const { page } = await openFixture();
    const streaming = card(page, "turn-streaming");
    expect(await streaming.getByRole("button", { name: /Regenerate|Edit this message/ }).count()).toBe(0);
    expect(await streaming.getByRole("button", { name: "Copy this message" }).count()).toBe(0);
    await page.close();
  });

  it("lifts a held bubble and lowers it when let go", async () => {
    const { page } = await openFixture();
    const frame = card(page, "turn-evidence");
    const text = frame.getByText("The scan shows swelling");
    const box = await text.boundingBox();
    if (!box) throw new Error("The bubble has no box.");
    await page.mouse.move(box.x + 10, box.y + box.height / 2);
    await page.mouse.down();
    await page.waitForFunction(() => (document.querySelector("#didodaded-item-turn-evidence") as HTMLElement | null)?.style.cursor === "grabbing");
    expect(await frame.evaluate((element) => (element as HTMLElement).style.zIndex)).toBe("1000");
    await page.mouse.up();
    await page.waitForFunction(() => (document.querySelector("#didodaded-item-turn-evidence") as HTMLElement | null)?.style.cursor !== "grabbing");
    expect(await turnEvents(page, "evidence")).toEqual([]);
    await page.close();
  });
});
