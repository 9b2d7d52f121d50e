// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { layOut, recordedUpdates, widgetItem } from "../testSupport";
import { AppointmentWidget } from "./AppointmentWidget";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const now = new Date(2026, 4, 20, 9, 0);

function openSheet(appointmentAt: string | undefined, fields = {}) {
  vi.useFakeTimers({ now, toFake: ["Date"] });
  const updates = recordedUpdates();
  render(<AppointmentWidget item={widgetItem("appointment", { appointmentAt, ...fields })} onUpdate={updates.onUpdate} />);
  const face = screen.getByRole("button", { name: /next appointment/i });
  fireEvent.click(face);
  const slider = screen.getByRole("slider", { name: "minutes late" });
  layOut(slider, { left: 0, top: 0, width: 90, height: 36 });
  return { ...updates, face, slider };
}

describe("AppointmentWidget", () => {
  it("logs one entry per press on the session day, though release and loss of capture both end it", () => {
    const { slider, patches } = openSheet(new Date(2026, 4, 20, 13, 0).toISOString());
    expect(screen.getByText("TODAY · LIVE")).toBeTruthy();
    fireEvent.pointerDown(slider, { pointerId: 1, clientX: 25 });
    fireEvent.pointerMove(slider, { pointerId: 1, clientX: 30, buttons: 1 });
    fireEvent.pointerUp(slider, { pointerId: 1, clientX: 30 });
    fireEvent.lostPointerCapture(slider, { pointerId: 1 });
    expect(patches).toEqual([{ appointmentLatenessLog: [{ ts: now.toISOString(), mins: 30 }] }]);
  });

  it("logs once per change by keyboard, and nothing on another day", () => {
    const today = openSheet(new Date(2026, 4, 20, 13, 0).toISOString(), { appointmentLatenessLog: [{ ts: "t", mins: 5 }] });
    fireEvent.keyDown(today.slider, { key: "ArrowRight" });
    fireEvent.keyDown(today.slider, { key: "Home" });
    expect(today.patches.map((patch) => patch.appointmentLatenessLog?.at(-1)?.mins)).toEqual([21, 0]);
    cleanup();
    const other = openSheet(new Date(2026, 4, 22, 13, 0).toISOString());
    expect(screen.getByText("come back the day of — slider only logs real data")).toBeTruthy();
    fireEvent.pointerDown(other.slider, { pointerId: 1, clientX: 25 });
    fireEvent.pointerUp(other.slider, { pointerId: 1 });
    fireEvent.keyDown(other.slider, { key: "ArrowRight" });
    expect(other.patches).toEqual([]);
  });

  it("shows the countdown, the date and the product's name when no one is named", () => {
    vi.useFakeTimers({ now, toFake: ["Date"] });
    render(<AppointmentWidget item={widgetItem("appointment", { appointmentAt: new Date(2026, 4, 21, 11, 5).toISOString() })} onUpdate={() => undefined} />);
    const text = screen.getByRole("button", { name: /next appointment/i }).textContent;
    expect(text).toContain("T-1d 2h");
    expect(text).toContain("thursday");
    expect(text).toContain("May 21");
    expect(text).toContain("with Veyra One");
  });

  it("closes the sheet on Escape and gives the focus back to the face", () => {
    const { face } = openSheet(undefined);
    expect(screen.getByText("PREVIEW")).toBeTruthy();
    vi.useFakeTimers({ toFake: ["requestAnimationFrame"] });
    fireEvent.keyDown(window, { key: "Escape" });
    act(() => vi.runAllTimers());
    expect(document.activeElement).toBe(face);
  });
});
