// The composer's attach menu and persona carousel in chromium: six personas to browse by keys,
// pointer, drag and wheel, the paper tiles and their pickers, and the look under reduced motion.
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import type { ComposerFixture, ComposerFixtureWindow } from "./fixtures/composer/composerFixtureApi";
import { useComposerSession } from "./fixtures/composer/composerSession";
import type { PageFaults } from "./support/browser";
import { connectionServiceBuilt } from "./support/connectionService";
import { tabTo } from "./support/pageChecks";

const built = connectionServiceBuilt();
if (!built) console.warn("[prattlewick] The connection service is not built (make service); the composer menu tests are skipped.");

type Record = { [K in keyof ComposerFixture]: ReturnType<ComposerFixture[K]> };
const recorded = (page: Page) =>
  page.evaluate(() => {
    const fixture = (window as unknown as ComposerFixtureWindow).composerFixture;
    return { searchSteps: fixture.searchSteps(), modelChanges: fixture.modelChanges(), activations: fixture.activations(), chosenFiles: fixture.chosenFiles() };
  }) as Promise<Record>;

const personaButton = (page: Page) => page.getByRole("button", { name: /^Persona: / });
const listbox = (page: Page) => page.getByRole("listbox", { name: "Choose persona" });
const selectedOption = (page: Page) => page.getByRole("option", { selected: true }).getAttribute("aria-label");
const optionLabels = (page: Page) => page.getByRole("option").evaluateAll((options) => options.map((option) => option.getAttribute("aria-label") ?? ""));
const scan = { name: "scan.png", mimeType: "image/png", buffer: Buffer.from([137, 80, 78, 71]) };

async function openCarousel(page: Page) {
  await personaButton(page).click();
  await page.locator('[data-model-selector-phase="browsing"]').waitFor();
  await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "listbox");
}

async function closed(page: Page) {
  await listbox(page).waitFor({ state: "detached" });
}

/** The centre of the persona in the middle, once the track has come to rest there. */
async function middle(page: Page): Promise<{ x: number; y: number }> {
  const resting = await page.waitForFunction(() => {
    const box = document.querySelector('[role="option"][aria-selected="true"]')?.getBoundingClientRect();
    const list = document.querySelector('[role="listbox"]')?.getBoundingClientRect();
    const x = box ? box.x + box.width / 2 : Number.NaN;
    return box && list && Math.abs(x - (list.x + list.width / 2)) < 0.5 ? { x, y: box.y + box.height / 2 } : null;
  });
  return (await resting.jsonValue()) as { x: number; y: number };
}

describe.skipIf(!built)("the composer's menus", () => {
  const composer = useComposerSession();
  let page: Page;
  let faults: PageFaults;
  beforeAll(() => {
    ({ page, faults } = composer);
  });

  it("offers six personas; Escape while browsing changes neither the persona nor the model", async () => {
    await openCarousel(page);
    expect((await optionLabels(page)).map((label) => label.split(":")[0])).toEqual(["Swift", "Finch", "Sage", "Muse", "Wren", "Lark"]);
    const before = await recorded(page);
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("Escape");
    await closed(page);
    expect(await recorded(page)).toEqual(before);
    expect(await personaButton(page).getAttribute("aria-label")).toBe("Persona: Finch, using Gemini 3.5 Flash");
  });

  it("by keyboard alone: opens, steps right twice, commits with Enter and gives the focus back to the persona button", async () => {
    await tabTo(page, /^Persona: Finch/);
    await page.keyboard.press("Enter");
    await listbox(page).waitFor();
    await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "listbox");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowRight");
    expect(await selectedOption(page)).toBe("Muse: Creative collaborator, using Claude Sonnet 5");
    await page.keyboard.press("Enter");
    await closed(page);
    await page.waitForFunction(() => document.activeElement?.getAttribute("aria-label") === "Persona: Muse, using Claude Sonnet 5");
    expect(await page.getAttribute("main", "data-model")).toBe("claude_eu");
    expect((await recorded(page)).activations.at(-1)).toBe("muse");
  });

  it("commits the persona in the middle on a press outside the rail, and on a drag too short to move the track", async () => {
    await openCarousel(page);
    await page.keyboard.press("ArrowLeft");
    // Right of the stage: outside the rail and outside every layer of the menu.
    await page.mouse.click(1200, 80);
    await closed(page);
    expect((await recorded(page)).activations.at(-1)).toBe("sage");

    await openCarousel(page);
    await page.keyboard.press("ArrowRight");
    const { x, y } = await middle(page);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 8, y);
    await page.mouse.up();
    await closed(page);
    expect((await recorded(page)).activations.at(-1)).toBe("muse");
    expect(await page.getAttribute("main", "data-model")).toBe("claude_eu");
  });

  it("snaps a fast drag of 100 px past the persona it was let go at, and commits nothing by it", async () => {
    await openCarousel(page);
    await page.keyboard.press("Home");
    const { x, y } = await middle(page);
    const before = await recorded(page);
    // Sent within one task, so the drag is as fast as a flick: the browser would pace real moves by its frames.
    await listbox(page).evaluate(
      (element, start) => {
        const send = (type: string, clientX: number) =>
          element.dispatchEvent(new PointerEvent(type, { pointerId: 7, pointerType: "mouse", isPrimary: true, clientX, clientY: start.y, buttons: 1, bubbles: true }));
        send("pointerdown", start.x);
        for (const moved of [25, 50, 75, 100]) send("pointermove", start.x - moved);
        send("pointerup", start.x - 100);
      },
      { x, y },
    );
    // Let go 100 px on, the track stood nearest to Finch; its speed carries it further.
    await page.waitForFunction(() => {
      const options = [...document.querySelectorAll('[role="option"]')];
      return options.findIndex((option) => option.getAttribute("aria-selected") === "true") >= 2;
    });
    expect(await listbox(page).count()).toBe(1);
    expect(await recorded(page)).toEqual(before);
    await page.keyboard.press("Escape");
    await closed(page);
  });

  it("leaves a leftward wheel turn at the first persona to the page, and takes a rightward one", async () => {
    await openCarousel(page);
    await page.keyboard.press("Home");
    const prevented = (deltaY: number) =>
      listbox(page).evaluate((element, delta) => {
        const event = new WheelEvent("wheel", { deltaY: delta, bubbles: true, cancelable: true });
        element.dispatchEvent(event);
        return event.defaultPrevented;
      }, deltaY);
    expect(await prevented(-40)).toBe(false);
    expect(await prevented(40)).toBe(true);
    await page.keyboard.press("Escape");
    await closed(page);
  });

  it("keeps the attach menu open on a press of a tile, and hands the same file to the import stage each time it is picked", async () => {
    const before = (await recorded(page)).chosenFiles.length;
    await page.getByRole("button", { name: "Attach" }).click();
    const menu = page.getByRole("menu", { name: "Attachment sources" });
    await menu.waitFor();
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.getByRole("menuitem", { name: "Photo or scan" }).click()]);
    expect(await menu.isVisible()).toBe(true);
    await chooser.setFiles(scan);
    await page.getByRole("alert").waitFor();
    const [again] = await Promise.all([page.waitForEvent("filechooser"), page.getByRole("button", { name: "Choose again" }).click()]);
    await again.setFiles(scan);
    await page.waitForFunction((count) => (window as unknown as ComposerFixtureWindow).composerFixture.chosenFiles().length === count, before + 2);
    expect((await recorded(page)).chosenFiles.slice(before)).toEqual([["scan.png"], ["scan.png"]]);
    await page.keyboard.press("Escape");
    await menu.waitFor({ state: "detached" });
  });

  it("closes the attach menu on \"From this chat\" and does nothing else", async () => {
    const before = await recorded(page);
    await page.getByRole("button", { name: "Attach" }).click();
    const menu = page.getByRole("menu", { name: "Attachment sources" });
    await page.getByRole("menuitem", { name: "From this chat" }).click();
    await menu.waitFor({ state: "detached" });
    expect(await recorded(page)).toEqual(before);
    expect(faults.errors).toEqual([]);
  });

  it.each(["no-preference", "reduce"] as const)("draws the wash and the field with their drift and bloom only when motion is welcome (%s)", async (motion) => {
    const tried = motion === "reduce" ? await composer.load("reduce") : page;
    await tried.getByRole("button", { name: "Attach" }).click();
    await tried.locator("[data-composer-field-wash]").waitFor();
    const moving = motion === "no-preference";
    expect(await tried.locator("[data-composer-field-wash] .composer-field-drift").count()).toBe(moving ? 1 : 0);
    expect(await tried.locator("[data-composer-field-bloom]").count()).toBe(moving ? 1 : 0);
    await tried.keyboard.press("Escape");
    await tried.getByRole("menu").waitFor({ state: "detached" });
    await openCarousel(tried);
    expect(await tried.locator("[data-model-field] .model-field-drift").count()).toBe(moving ? 1 : 0);
    await tried.keyboard.press("Escape");
    await closed(tried);
    if (tried !== page) await tried.close();
  });
});
