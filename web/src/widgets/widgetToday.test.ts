import { describe, expect, it } from "vitest";
import { isToday, stripTime, todayEntries } from "./widgetToday";

const local = (day: number, hour: number, minute: number) => new Date(2026, 2, day, hour, minute);
const now = local(2, 12, 0);

describe("today's log strip", () => {
  it.each([
    [local(2, 8, 15), "8:15am"],
    [local(2, 20, 5), "8:05pm"],
    [local(2, 0, 0), "12:00am"],
  ])("writes %s as %s, without the space before the day period", (date, text) => {
    expect(stripTime(date.toISOString())).toBe(text);
  });

  it("keeps only the local day's entries, the last four", () => {
    const log = [local(1, 23, 59), ...[6, 7, 8, 9, 10].map((hour) => local(2, hour, 0)), local(3, 0, 0)].map((date, value) => ({ ts: date.toISOString(), value }));
    expect(todayEntries(log, now).map((entry) => entry.value)).toEqual([2, 3, 4, 5]);
    expect(todayEntries(undefined, now)).toEqual([]);
  });

  it.each([
    [local(2, 0, 0), true],
    [local(2, 23, 59), true],
    [local(1, 23, 59), false],
    [new Date(2025, 2, 2, 12, 0), false],
  ])("isToday(%s) is %s", (date, expected) => {
    expect(isToday(date, now)).toBe(expected);
  });
});
