// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { layOut, recordedUpdates, widgetItem } from "../testSupport";
import { SinceWidget } from "./SinceWidget";

const now = Date.parse("2026-03-02T12:00:00.000Z");
const daysAgo = (days: number) => new Date(now - days * 86_400_000).toISOString();

beforeEach(() => vi.useFakeTimers({ now, toFake: ["Date"] }));
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function renderSince(sinceItems?: Array<Record<string, unknown>>) {
  const updates = recordedUpdates();
  render(<SinceWidget item={widgetItem("since", { sinceItems: sinceItems as never })} onUpdate={updates.onUpdate} />);
  const rows = screen.getAllByRole("slider");
  for (const row of rows) layOut(row, { left: 0, top: 0, width: 200, height: 44 });
  return { ...updates, rows };
}

describe("SinceWidget", () => {
  it("stores ten days ago when a 3-day row is scrubbed to the 60 % mark, once though capture is lost too", () => {
    const { rows, patches } = renderSince([{ label: "walk", lastDate: daysAgo(3) }]);
    fireEvent.pointerDown(rows[0], { pointerId: 1, clientX: 36 });
    fireEvent.pointerMove(rows[0], { pointerId: 1, clientX: 120 });
    fireEvent.pointerUp(rows[0], { pointerId: 1 });
    fireEvent.lostPointerCapture(rows[0], { pointerId: 1 });
    expect(patches).toEqual([{ sinceItems: [{ label: "walk", lastDate: daysAgo(10) }] }]);
  });

  it("scrubs back towards today as well", () => {
    const { rows, patches } = renderSince([{ label: "walk", lastDate: daysAgo(30) }]);
    fireEvent.pointerDown(rows[0], { pointerId: 1, clientX: 180 });
    fireEvent.pointerMove(rows[0], { pointerId: 1, clientX: 0 });
    fireEvent.pointerUp(rows[0], { pointerId: 1 });
    expect(patches).toEqual([{ sinceItems: [{ label: "walk", lastDate: daysAgo(0) }] }]);
  });

  it.each([
    ["a press at its own 3-day mark", 3, 36],
    ["a tap on a 100-day row", 100, 20],
  ])("writes nothing for %s", (_case, days, x) => {
    const { rows, patches } = renderSince([{ label: "walk", lastDate: daysAgo(days) }]);
    fireEvent.pointerDown(rows[0], { pointerId: 1, clientX: x });
    fireEvent.pointerUp(rows[0], { pointerId: 1 });
    expect(patches).toEqual([]);
    expect(rows[0].textContent).toContain(days === 100 ? "(✖_✖) 100d" : "( ◔_◔ ) 3d");
  });

  it("sets the days by the arrow, Home and End keys", () => {
    const { rows, patches } = renderSince([{ label: "walk", lastDate: daysAgo(3) }]);
    fireEvent.keyDown(rows[0], { key: "ArrowRight" });
    fireEvent.keyDown(rows[0], { key: "Home" });
    fireEvent.keyDown(rows[0], { key: "End" });
    expect(patches.map((patch) => patch.sinceItems?.[0].lastDate)).toEqual([daysAgo(4), daysAgo(0), daysAgo(60)]);
  });

  it("writes the whole sample list with the change", () => {
    const { rows, patches } = renderSince();
    fireEvent.keyDown(rows[1], { key: "Home" });
    expect(patches[0].sinceItems?.map((entry) => [entry.label, entry.lastDate])).toEqual([
      ["went outside", daysAgo(2)],
      ["called family", daysAgo(0)],
      ["cleaned the house", daysAgo(14)],
    ]);
  });

  it("draws an entry without a label or readable date with defaults, and keeps it as stored when another row changes", () => {
    const broken = { note: "kept" };
    const { rows, patches } = renderSince([broken, { label: "walk", lastDate: daysAgo(3) }]);
    expect(rows[0].textContent).toContain("new thing");
    expect(patches).toEqual([]);
    fireEvent.keyDown(rows[1], { key: "Home" });
    expect(patches[0].sinceItems).toEqual([broken, { label: "walk", lastDate: daysAgo(0) }]);
  });
});
