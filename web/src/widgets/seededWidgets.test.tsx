// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { buildSeedWidgetItems } from "../boards/seedContent";
import { withoutCanvas, withResizeObserver } from "./testSupport";
import { WidgetCard } from "./WidgetCard";

beforeAll(withResizeObserver);
afterEach(cleanup);

const seeded = buildSeedWidgetItems(new Date(2026, 4, 10, 12, 0));
type Item = (typeof seeded)[number];
// What each seeded face must show of its stored state.
const shownOf: Array<[string, (item: Item) => string[]]> = [
  ["mood", (item) => [`${item.moodValue ?? 55}/100`]],
  ["sensory", (item) => [`${item.sensoryLevel ?? 35}/100`]],
  ["thinking", (item) => item.thoughts ?? []],
  ["problems", (item) => item.problems ?? []],
  ["since", (item) => (item.sinceItems ?? []).map((entry) => entry.label)],
  ["milestones", (item) => (item.milestones ?? []).map((milestone) => milestone.label.toUpperCase())],
  ["quote", (item) => [item.quoteText ?? "", item.quoteAttribution ?? ""]],
  ["appointment", (item) => [`with ${item.appointmentWith}`]],
  ["calendar", () => ["today"]],
  ["notepad", () => ["scribble"]],
  ["screentime", () => ["SAMPLE DATA"]],
  ["heart", () => ["SAMPLE DATA"]],
  ["steps", () => ["SAMPLE · 80%"]],
];

describe("the seeded widgets", () => {
  it.each(shownOf)("draws the seeded %s widget from its stored values", (kind, shown) => {
    withoutCanvas();
    const item = seeded.find((candidate) => candidate.widgetKind === kind);
    if (!item) throw new Error(`No seeded ${kind} widget.`);
    const { container } = render(<WidgetCard item={item} onUpdate={() => undefined} />);
    const expected = shown(item);
    expect(expected.length).toBeGreaterThan(0);
    for (const text of expected) expect((container.textContent ?? "").toUpperCase()).toContain(text.toUpperCase());
  });
});
