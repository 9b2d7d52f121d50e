import { describe, expect, it } from "vitest";
import { appendLateness, countdown, latenessBandOf, latenessPoints, readAppointment } from "./appointmentRules";

const minute = 60_000;
const hour = 60 * minute;
const day = 24 * hour;

describe("the appointment countdown", () => {
  it.each([
    ["1 day, 2 hours and 5 minutes ahead", day + 2 * hour + 5 * minute, "T-1d 2h", "#0ea5e9"],
    ["2 hours and 5 minutes ahead", 2 * hour + 5 * minute, "T-2h 5m", "#f59e0b"],
    ["40 minutes ahead", 40 * minute, "T-40m", "#f43f5e"],
    ["one minute past", -minute, "passed", "#94a3b8"],
  ])("reads %s", (_case, gap, text, tone) => {
    expect(countdown(1_000_000_000_000 + gap, 1_000_000_000_000)).toEqual({ text, tone });
  });

  it("has no countdown, session day or past for an unreadable time", () => {
    expect(readAppointment("soon", new Date())).toEqual({ atMs: null, sessionDay: false, past: false });
    expect(countdown(null, Date.now())).toBeNull();
  });
});

describe("lateness", () => {
  it.each([
    [0, "early — show-off"],
    [59, "one hour minus a sec"],
    [60, "absolute carnage"],
  ])("at %i minutes reads %s", (mins, line) => {
    expect(latenessBandOf(mins).line).toBe(line);
  });

  it("keeps the last ten entries and charts the last eight", () => {
    const ten = Array.from({ length: 10 }, (_, i) => ({ ts: `t${i}`, mins: i }));
    const eleven = appendLateness(ten, { ts: "t10", mins: 10 });
    expect(eleven).toHaveLength(10);
    expect(eleven[0]).toEqual({ ts: "t1", mins: 1 });
    expect(latenessPoints(ten).map((point) => point.mins)).toEqual([2, 3, 4, 5, 6, 7, 8, 9]);
  });

  it("draws one entry of 30 minutes at the centre, half way down", () => {
    expect(latenessPoints([{ ts: "t", mins: 30 }])).toEqual([{ x: 50, y: 14, mins: 30 }]);
  });

  it("skips entries without a number rather than charting NaN", () => {
    const points = latenessPoints([{ ts: "a" }, { ts: "b", mins: "ten" }, { ts: "c", mins: 90 }, { ts: "d", mins: 0 }]);
    expect(points).toEqual([
      { x: 0, y: 0, mins: 90 },
      { x: 100, y: 28, mins: 0 },
    ]);
  });
});
