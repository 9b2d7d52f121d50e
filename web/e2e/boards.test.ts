import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bothThemesAndMotions, seriousViolations, setTheme, tabTo } from "./support/pageChecks";
import { useTestSession } from "./support/testSession";

const session = useTestSession({
  page: { script: "e2e/fixtures/boards/boardsFixture.tsx", title: "Library boards fixture", bothSchemes: true },
  setupTimeoutMs: 120_000,
});

type BoardEvent = { name: string; detail: unknown };
const viewport = { width: 1280, height: 800 };

async function openView(view: string, reducedMotion: "reduce" | "no-preference" = "reduce", theme: "light" | "dark" = "light") {
  const opened = await session.open("html[data-fixture-ready]", async (page) => {
    await page.setViewportSize(viewport);
    await page.emulateMedia({ colorScheme: theme, reducedMotion });
  });
  await opened.page.goto(`${session.origin}/?view=${view}`);
  await opened.page.waitForSelector("html[data-fixture-ready]");
  await setTheme(opened.page, theme);
  return opened;
}

const events = (page: Page) => page.evaluate(() => (window as unknown as { __boardEvents?: BoardEvent[] }).__boardEvents ?? []);
const eventsNamed = async (page: Page, name: string) => (await events(page)).filter((event) => event.name === name).map((event) => event.detail);

/** Presses the mouse at a point, moves it in small steps by (dx, dy) and lets go. */
async function dragBy(page: Page, from: { x: number; y: number }, dx: number, dy: number) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  const steps = Math.max(1, Math.ceil(Math.hypot(dx, dy) / 6));
  for (let step = 1; step <= steps; step += 1) await page.mouse.move(from.x + (dx * step) / steps, from.y + (dy * step) / steps);
  await page.mouse.up();
}

async function centreOf(page: Page, selector: string) {
  const box = await page.locator(selector).boundingBox();
  if (!box) throw new Error(`${selector} is not drawn.`);
  return { x: box.x + box.width / 2, y: box.y + box.height / 2, box };
}

describe("a library board in chromium", () => {
  it("changes a card's status by a drop on another status column, never on its own or in type grouping", async () => {
    const { page, faults } = await openView("canvas");
    const card = await centreOf(page, "#didodaded-item-note-question");
    const tracking = await centreOf(page, "[data-column-id='status:tracking']");
    await dragBy(page, { x: card.x, y: card.box.y + 20 }, tracking.x - card.x, 40);
    await page.waitForFunction(() => (window as unknown as { __boardEvents?: BoardEvent[] }).__boardEvents?.some((event) => event.name === "status"));
    expect(await eventsNamed(page, "status")).toEqual([{ id: "note-question", status: "tracking" }]);

    const walk = await centreOf(page, "#didodaded-item-note-walk");
    await dragBy(page, { x: walk.x, y: walk.box.y + 20 }, 30, 60);
    await page.click("[aria-label='SORT']");
    await page.click("button:has-text('Type')");
    await page.waitForSelector("[data-column-id='type:text']");
    const note = await centreOf(page, "#didodaded-item-note-sleep");
    const images = await centreOf(page, "[data-column-id='type:image']");
    await dragBy(page, { x: note.x, y: note.box.y + 20 }, images.x - note.x, 40);
    expect(await eventsNamed(page, "status")).toHaveLength(1);
    expect(faults.errors).toEqual([]);
    await page.close();
  });

  it("renames a column by double-click or by keyboard, and blanks bring its own label back", async () => {
    const { page } = await openView("canvas");
    await page.dblclick("[data-column-id='status:noted']");
    await page.fill("[aria-label='Rename column NOTED']", "Inbox");
    await page.keyboard.press("Enter");
    await page.waitForSelector("[data-column-id='status:noted']:has-text('Inbox')");
    await page.focus("[data-column-id='status:noted']");
    await page.keyboard.press("Enter");
    await page.fill("[aria-label='Rename column Inbox']", "   ");
    await page.keyboard.press("Enter");
    await page.waitForSelector("[data-column-id='status:noted']:has-text('NOTED')");
    const overrides = (await eventsNamed(page, "chrome")).map((chrome) => (chrome as { labelOverrides: Record<string, string> }).labelOverrides);
    expect(overrides).toEqual([{ "status:noted": "Inbox" }, {}]);
    await page.close();
  });

  it("folds the header halfway after 130 px and hides the SORT label only past 0.62, back below 0.35", async () => {
    const { page } = await openView("canvas");
    const scrollTo = (top: number) =>
      page.evaluate((value) => {
        const scroller = document.querySelector<HTMLElement>("[data-board-canvas] > .overflow-y-auto");
        if (scroller) scroller.scrollTop = value;
      }, top);
    const titleScale = () => page.evaluate(() => new DOMMatrixReadOnly(getComputedStyle(document.querySelector("h2") as Element).transform).a);
    const sortLabelOpacity = () => page.evaluate(() => Number(getComputedStyle([...document.querySelectorAll("span")].find((span) => span.textContent === "SORT") as Element).opacity));
    await scrollTo(130);
    await page.waitForFunction(() => Math.abs(new DOMMatrixReadOnly(getComputedStyle(document.querySelector("h2") as Element).transform).a - 0.81) < 0.005);
    expect(await titleScale()).toBeCloseTo(0.81, 2);
    expect(await sortLabelOpacity()).toBe(1);
    for (const [top, opacity] of [[170, 0], [100, 0], [80, 1]] as const) {
      await scrollTo(top);
      await page.waitForFunction((expected) => Number(getComputedStyle([...document.querySelectorAll("span")].find((span) => span.textContent === "SORT") as Element).opacity) === expected, opacity);
    }
    await page.close();
  });

  it("says so when the board is empty", async () => {
    const { page } = await openView("empty");
    await tabTo(page, "Manage this board");
    await page.keyboard.press("Enter");
    await page.waitForSelector("text=This board is empty.");
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe("Done");
    await page.keyboard.press("Escape");
    await page.waitForSelector("[role='dialog']", { state: "detached" });
    await page.close();
  });

  it("moves selected cards to another board from the manage panel by keyboard", async () => {
    const { page } = await openView("canvas");
    await tabTo(page, "Manage this board");
    await page.keyboard.press("Enter");
    await tabTo(page, "Select Sleep");
    await page.keyboard.press("Space");
    await tabTo(page, "Select Walk");
    await page.keyboard.press("Space");
    await page.waitForSelector("text=2 selected");
    await tabTo(page, "Move to");
    await page.keyboard.press("Enter");
    await tabTo(page, "This week");
    await page.keyboard.press("Enter");
    await page.waitForSelector("text=2 selected", { state: "detached" });
    expect(await eventsNamed(page, "move")).toEqual([{ ids: ["note-sleep", "note-walk"], boardId: "board-week" }]);
    await page.close();
  });
});

describe("the board deck in chromium", () => {
  const stride = async (page: Page) => {
    const first = await centreOf(page, "#conversation-panel-ws-default [data-board-canvas]");
    const second = await centreOf(page, "#conversation-panel-board-week [data-board-canvas]");
    return { first, stride: second.y - first.y };
  };

  it("opens a board on a press released within 10 px, not after 11 px", async () => {
    const { page } = await openView("deck");
    const { first } = await stride(page);
    await dragBy(page, first, 0, 11);
    expect(await eventsNamed(page, "open-board")).toEqual([]);
    await dragBy(page, first, 0, 8);
    await page.waitForFunction(() => (window as unknown as { __boardEvents?: BoardEvent[] }).__boardEvents?.some((event) => event.name === "open-board"));
    expect(await eventsNamed(page, "open-board")).toEqual(["ws-default"]);
    await page.close();
  });

  it("moves the second board to the third slot after a drag of 1.4 strides", async () => {
    const { page } = await openView("deck");
    const { stride: gap } = await stride(page);
    await page.keyboard.press("ArrowDown");
    await page.waitForFunction((expected) => Math.abs((document.querySelector<HTMLElement>("[data-rail-scroll]")?.scrollTop ?? 0) - expected) < 1, gap);
    const second = await centreOf(page, "#conversation-panel-board-week [data-board-canvas]");
    expect(second.y).toBeCloseTo(viewport.height / 2, 0);
    await dragBy(page, second, 0, 1.4 * gap);
    await page.waitForFunction(() => (window as unknown as { __boardEvents?: BoardEvent[] }).__boardEvents?.some((event) => event.name === "reorder"));
    expect(await eventsNamed(page, "reorder")).toEqual([{ id: "board-week", to: 2 }]);
    await page.close();
  });

  it("keeps the board open when Escape closes its SORT picker, and closes it on the next Escape", async () => {
    const { page } = await openView("deck");
    await page.keyboard.press("Enter");
    await page.waitForSelector("#conversation-panel-ws-default [aria-label='SORT']");
    await page.waitForFunction(() => getComputedStyle(document.querySelector("#conversation-panel-ws-default [data-board-canvas]") as Element).pointerEvents !== "none");
    await page.click("#conversation-panel-ws-default [aria-label='SORT']");
    await page.waitForSelector("button:has-text('Feeling')");
    await page.keyboard.press("Escape");
    await page.waitForSelector("button:has-text('Feeling')", { state: "detached" });
    expect(await eventsNamed(page, "close-board")).toEqual([]);
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => (window as unknown as { __boardEvents?: BoardEvent[] }).__boardEvents?.some((event) => event.name === "close-board"));
    await page.close();
  });
});

describe("the boards rail in chromium", () => {
  it("creates, deletes and undoes by keyboard", async () => {
    const { page } = await openView("rail");
    await tabTo(page, "Undo");
    await page.keyboard.press("Enter");
    await page.waitForSelector("[role='status']", { state: "detached" });
    await tabTo(page, "Delete This week");
    await page.keyboard.press("Enter");
    await page.waitForSelector("[role='status']:has-text('This week moved to Library')");
    expect(await page.locator("[aria-label='Delete Library']").count()).toBe(0);
    await tabTo(page, "New board");
    await page.keyboard.press("Enter");
    expect((await events(page)).map((event) => event.name)).toEqual(["undo", "delete-board", "create-board"]);
    await page.close();
  });
});

describe("accessibility of the library boards", () => {
  it.each(bothThemesAndMotions)("finds no serious violation on a board, its manage panel, the deck and the rail with the toast (%s, %s)", async (theme, motion) => {
    for (const view of ["canvas", "deck", "rail"]) {
      const { page, faults } = await openView(view, motion, theme);
      expect(await seriousViolations(page)).toEqual([]);
      if (view === "canvas") {
        await page.click("[aria-label='Manage this board']");
        await page.waitForSelector("[role='dialog']");
        // Scanned once the panel has faded in: half-faded text has half its contrast.
        await page.waitForFunction(() => getComputedStyle(document.querySelector("[role='dialog']")?.parentElement as Element).opacity === "1");
        expect(await seriousViolations(page)).toEqual([]);
      }
      expect(faults.errors).toEqual([]);
      expect(await faults.violations()).toEqual([]);
      await page.close();
    }
  });
});
