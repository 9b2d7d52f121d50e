// @vitest-environment jsdom
// Restored boards bring whatever they hold: every kind must draw both faces from stored values
// that are odd, broken or out of range, without a throw and without "NaN" anywhere in the page.
import { cleanup, render } from "@testing-library/react";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import type { BoardItem } from "../records/boardItem";
import { coerceBoardSnapshot } from "../records/boardSnapshot";
import { withoutCanvas, widgetItem, withResizeObserver } from "./testSupport";
import { WidgetCard } from "./WidgetCard";

beforeAll(withResizeObserver);
afterEach(cleanup);

const readBoard = JSON.parse(readFileSync(join(dirname(fileURLToPath(import.meta.url)), "fixtures/storedBoard.read.json"), "utf8")) as { items: BoardItem[] };
const storedWidgets = readBoard.items.filter((item) => item.type === "widget").map((item): [string, BoardItem] => [item.widgetKind ?? "quote", item]);

// Each read through the board's reader, as a restored backup would be.
const read = (fields: Record<string, unknown>, kind: string): BoardItem =>
  (coerceBoardSnapshot({ items: [{ ...widgetItem(kind), ...fields }], workspaces: [] })?.items[0] ?? widgetItem(kind)) as BoardItem;

const oddValues: Array<[string, BoardItem]> = [
  ["spoons total 0", read({ spoonsTotal: 0, spoonsUsed: 3, spoonsHistory: [{ date: "2026-05-01", total: 0, used: 2 }, { date: "2026-05-02", total: 0, used: 0 }] }, "spoons")],
  ["spoons total −2", read({ spoonsTotal: -2, spoonsHistory: [{ date: "soon", total: -2, used: 1 }, { date: "2026-05-02" }, { date: "2026-05-03", total: -2, used: 4 }] }, "spoons")],
  ["spoons total 8.5", read({ spoonsTotal: 8.5, spoonsUsed: 2.5 }, "spoons")],
  ["steps goal 0", read({ stepsGoal: 0, stepsToday: 300, stepsHistory: [{ date: "2026-05-20", count: 100 }, { date: "bad", count: 5 }, { count: 9 }] }, "steps")],
  ["screen time minutes {}", read({ screenTimeMinutes: {} }, "screentime")],
  ["screen time minutes summing to 0", read({ screenTimeMinutes: { social: 0, productivity: 0, entertainment: 0, other: 0 } }, "screentime")],
  ["appointment at 'soon'", read({ appointmentAt: "soon", appointmentLatenessLog: [{ ts: "x" }, { mins: "ten" }] }, "appointment")],
  ["mood entries without a number", read({ moodValue: 40, moodHistory: [{ date: "2026-05-01" }, { date: "later", value: 3 }, { value: 50 }, { date: "2026-05-02", value: 9 }] }, "mood")],
  ["sensory entries without an hour", read({ sensoryHistory: [{ date: "2026-05-01", value: 3 }, { date: "2026-05-01", hour: 9 }, { date: "x", hour: 9, value: 3 }] }, "sensory")],
  ["since rows with unreadable dates", read({ sinceItems: [{ label: "a", lastDate: "soon" }, { lastDate: "2026-05-01T00:00:00.000Z" }], sinceHistory: [{ label: "a", dates: ["x"] }, { label: "b" }] }, "since")],
  ["thinking without creation times", read({ thoughts: ["a", "b"], thoughtsCreatedAt: ["soon"] }, "thinking")],
  ["heart log without numbers", read({ heartRateLog: [{ ts: "x" }, { bpm: "fast" }] }, "heart")],
  ["notepad strokes with broken paths", read({ notepadStrokes: [{ id: "s-1", d: "M 1 NaN L x", width: "thick" }, { id: "s-2" }], notepadTexts: [{ id: "t-1", x: "left", content: 4 }] }, "notepad")],
  ["an empty quote", read({ quoteText: "", quoteAttribution: "" }, "quote")],
];

describe("widgets over stored and odd values", () => {
  it("reads the odd values through the board's reader as they are", () => {
    expect(oddValues.map(([, item]) => item.spoonsTotal ?? item.stepsGoal ?? item.appointmentAt).slice(0, 4)).toEqual([0, -2, 8.5, 0]);
  });

  it.each([...storedWidgets, ...oddValues])("draws %s on both faces without a throw or NaN", (_case, item) => {
    withoutCanvas();
    const view = render(<WidgetCard item={item} onUpdate={() => undefined} />);
    view.rerender(<WidgetCard item={item} onUpdate={() => undefined} viewerMode="dr" />);
    expect(view.container.innerHTML).not.toMatch(/NaN|Infinity|undefined/);
  });
});
