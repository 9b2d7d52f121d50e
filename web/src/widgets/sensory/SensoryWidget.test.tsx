// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { layOut, recordedUpdates, widgetItem, withResizeObserver } from "../testSupport";
import { SensoryWidget } from "./SensoryWidget";

beforeAll(withResizeObserver);
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function renderSensory(fields = {}) {
  const updates = recordedUpdates();
  const view = render(<SensoryWidget item={widgetItem("sensory", fields)} onUpdate={updates.onUpdate} />);
  const gauge = screen.getByRole("slider", { name: "sensory load" });
  layOut(gauge, { left: 0, top: 100, width: 44, height: 200 });
  return { ...updates, view, gauge };
}
const characterRows = () => document.querySelector("[data-sensory-character]")?.textContent?.split("\n");

describe("SensoryWidget", () => {
  it("writes the level on every move and logs once on release, even when capture is lost too", () => {
    const { gauge, patches } = renderSensory({ sensoryLevel: 35 });
    fireEvent.pointerDown(gauge, { pointerId: 1, clientY: 300 });
    fireEvent.pointerMove(gauge, { pointerId: 1, clientY: 200 });
    fireEvent.pointerMove(gauge, { pointerId: 1, clientY: 90 });
    fireEvent.pointerUp(gauge, { pointerId: 1 });
    fireEvent.lostPointerCapture(gauge, { pointerId: 1 });
    expect(patches.map((patch) => patch.sensoryLevel)).toEqual([0, 50, 100, 100]);
    expect(patches.filter((patch) => patch.sensoryLog).map((patch) => patch.sensoryLog?.map((entry) => entry.value))).toEqual([[100]]);
  });

  it("stays expanded after a drag until Escape", () => {
    const { gauge } = renderSensory();
    fireEvent.pointerDown(gauge, { pointerId: 1, clientY: 200 });
    fireEvent.pointerUp(gauge, { pointerId: 1 });
    expect(document.querySelector("[data-sensory-cover]")).not.toBeNull();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(document.querySelector("[data-sensory-cover]")).toBeNull();
  });

  it("ignores the pointer on a gauge of no height", () => {
    const { gauge, patches } = renderSensory();
    layOut(gauge, { left: 0, top: 100, width: 44, height: 0 });
    fireEvent.pointerDown(gauge, { pointerId: 1, clientY: 100 });
    fireEvent.pointerUp(gauge, { pointerId: 1 });
    expect(patches).toEqual([]);
  });

  it.each([
    ["ArrowUp", 36],
    ["ArrowDown", 34],
    ["End", 100],
  ])("sets and logs the level with %s", (key, level) => {
    const { gauge, patches } = renderSensory();
    fireEvent.keyDown(gauge, { key });
    expect(patches).toEqual([{ sensoryLevel: level, sensoryLog: [expect.objectContaining({ value: level })] }]);
  });

  it("ticks faster as the level rises, and moves to the next character on a click", () => {
    vi.useFakeTimers();
    renderSensory({ sensoryLevel: 100 });
    fireEvent.click(screen.getByRole("button", { name: /next character/ }));
    fireEvent.click(screen.getByRole("button", { name: /next character/ }));
    fireEvent.click(screen.getByRole("button", { name: /next character/ }));
    expect(characterRows()?.[2]).toBe(" .     ");
    act(() => vi.advanceTimersByTime(599));
    expect(characterRows()?.[2]).toBe(" .     ");
    act(() => vi.advanceTimersByTime(1));
    expect(characterRows()?.[2]).toBe(" .  ✦  ");
  });

  it("shows the band for the stored level, and 35 when none is stored", () => {
    renderSensory({ sensoryLevel: 14 });
    expect(screen.getAllByText("asleep").length).toBeGreaterThan(0);
    expect(screen.getByText("a rare and tender quiet.")).toBeTruthy();
    cleanup();
    const { gauge } = renderSensory();
    expect(gauge.getAttribute("aria-valuenow")).toBe("35");
    expect(screen.getAllByText("mild static").length).toBeGreaterThan(0);
  });
});
