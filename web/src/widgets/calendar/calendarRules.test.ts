import { describe, expect, it } from "vitest";
import { monthGrid, shortWeekday } from "./calendarRules";

describe("the month sheet", () => {
  it.each([
    ["a month starting on a Sunday", new Date(2026, 2, 1), 0, 31],
    ["a month starting on a Saturday", new Date(2026, 7, 15), 6, 31],
    ["a February of 28 days", new Date(2026, 1, 10), 0, 28],
  ])("lays out %s", (_case, now, blanks, days) => {
    const grid = monthGrid(now);
    expect(grid.blanks).toBe(blanks);
    expect(grid.days).toHaveLength(days);
    expect(grid.today).toBe(now.getDate());
  });

  it("names the weekday by its first three letters", () => {
    expect(shortWeekday(new Date(2026, 4, 18))).toBe("mon");
  });
});
