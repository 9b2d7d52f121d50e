// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { layOut, recordedUpdates, widgetItem } from "../testSupport";
import { MoodWidget } from "./MoodWidget";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const local = (hour: number, minute: number) => new Date(2026, 2, 2, hour, minute);

function renderMood(fields = {}) {
  const updates = recordedUpdates();
  const view = render(<MoodWidget item={widgetItem("mood", fields)} onUpdate={updates.onUpdate} />);
  const slider = screen.getByRole("slider", { name: "mood" });
  layOut(slider, { left: 100, top: 0, width: 200, height: 40 });
  return { ...updates, view, slider };
}

describe("MoodWidget", () => {
  it("shows the stored value's band, and 55 when none is stored", () => {
    renderMood({ moodValue: 12 });
    expect(screen.getByText("flat as a parking lot")).toBeTruthy();
    cleanup();
    const { slider } = renderMood();
    expect(slider.getAttribute("aria-valuenow")).toBe("55");
    expect(screen.getByText("all systems nominal")).toBeTruthy();
  });

  it("commits the aimed value on a quick tap, not the spring's value short of it", () => {
    vi.useFakeTimers({ now: local(10, 5) });
    const { slider, patches } = renderMood({ moodValue: 55 });
    fireEvent.pointerDown(slider, { pointerId: 1, clientX: 150, buttons: 1 });
    fireEvent.pointerUp(slider, { pointerId: 1, clientX: 150 });
    fireEvent.lostPointerCapture(slider, { pointerId: 1 });
    expect(patches).toEqual([{ moodValue: 25, moodLog: [{ ts: local(10, 5).toISOString(), value: 25 }] }]);
  });

  it("logs 60 at 10:05 and 70 at 10:20 as one entry, and a second at 10:35", () => {
    vi.useFakeTimers({ now: local(10, 5) });
    const updates = recordedUpdates();
    let item = widgetItem("mood", { moodValue: 55 });
    const view = render(<MoodWidget item={item} onUpdate={updates.onUpdate} />);
    const tapAt = (value: number, time: Date) => {
      vi.setSystemTime(time);
      const slider = screen.getByRole("slider", { name: "mood" });
      layOut(slider, { left: 100, top: 0, width: 200, height: 40 });
      fireEvent.pointerDown(slider, { pointerId: 1, clientX: 100 + value * 2, buttons: 1 });
      fireEvent.pointerUp(slider, { pointerId: 1 });
      item = { ...item, ...updates.patches.at(-1) };
      view.rerender(<MoodWidget item={item} onUpdate={updates.onUpdate} />);
    };
    tapAt(60, local(10, 5));
    tapAt(70, local(10, 20));
    expect(item.moodLog).toEqual([{ ts: local(10, 20).toISOString(), value: 70 }]);
    tapAt(75, local(10, 35));
    expect(item.moodLog).toEqual([
      { ts: local(10, 20).toISOString(), value: 70 },
      { ts: local(10, 35).toISOString(), value: 75 },
    ]);
  });

  it.each([
    ["ArrowRight", 56],
    ["ArrowLeft", 54],
    ["Home", 0],
    ["End", 100],
  ])("sets and logs the mood with %s", (key, value) => {
    const { slider, patches } = renderMood({ moodValue: 55 });
    fireEvent.keyDown(slider, { key });
    expect(patches).toHaveLength(1);
    expect(patches[0].moodValue).toBe(value);
    expect(patches[0].moodLog?.map((entry) => entry.value)).toEqual([value]);
  });

  it("stores 66 and logs it when the ( ◕‿◕ ) chip is chosen", () => {
    const { patches } = renderMood({ moodValue: 20 });
    fireEvent.click(screen.getByRole("button", { name: "change character" }));
    fireEvent.click(screen.getByRole("button", { name: "( ◕‿◕ )" }));
    expect(patches.map((patch) => [patch.moodValue, patch.moodLog?.map((entry) => entry.value)])).toEqual([[66, [66]]]);
  });

  it("shows today's entries with their band face and short time, or the hint", () => {
    vi.useFakeTimers({ now: local(12, 0), toFake: ["Date"] });
    renderMood({ moodLog: [{ ts: new Date(2026, 2, 1, 9, 0).toISOString(), value: 90 }, { ts: local(8, 15).toISOString(), value: 36 }] });
    expect(document.querySelector("[data-today-strip]")?.textContent).toBe("today( ◔_◔ ) 8:15am");
    cleanup();
    renderMood({ moodLog: [{ ts: new Date(2026, 2, 1, 9, 0).toISOString(), value: 90 }] });
    expect(document.querySelector("[data-today-strip]")?.textContent).toBe("first entry of the day");
  });

  it("follows a stored value that changes from outside", () => {
    const { view, onUpdate } = renderMood({ moodValue: 20 });
    act(() => view.rerender(<MoodWidget item={widgetItem("mood", { moodValue: 80 })} onUpdate={onUpdate} />));
    expect(screen.getByRole("slider", { name: "mood" }).getAttribute("aria-valuenow")).toBe("80");
  });
});
