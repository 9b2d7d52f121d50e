import { describe, expect, it } from "vitest";
import { dayMs, daysAtFraction, daysSince, fillPercent, readSinceRow, renameSinceEntry, scrubRelease, sinceCaption, sinceColor, sinceDaysText, sinceFace, sinceList } from "./sinceRules";

const now = Date.parse("2026-03-02T12:00:00.000Z");

describe("the since scale", () => {
  it.each([
    [0, 0],
    [0.18, 3],
    [0.6, 10],
    [0.8, 35],
    [1, 60],
  ])("fraction %s of the row is %s days, and back", (fraction, days) => {
    expect(daysAtFraction(fraction)).toBeCloseTo(days, 9);
    expect(fillPercent(days)).toBeCloseTo(fraction * 100, 9);
  });

  it("fills a row older than sixty days to the end", () => {
    expect(fillPercent(100)).toBe(100);
  });
});

describe("since faces and texts", () => {
  it.each([
    [0, "(✿◠‿◠)", "today", "today", "#10b981"],
    [1, "( ◕‿◕ )", "1d", "1 day ago", "#10b981"],
    [3, "( ◔_◔ )", "3d", "3 days ago", "#84cc16"],
    [7, "( ╥_╥ )", "7d", "7 days ago", "#f59e0b"],
    [14, "(✖_✖)", "14d", "14 days ago", "#f43f5e"],
    [100, "(✖_✖)", "100d", "100 days ago", "#f43f5e"],
  ])("%s days: %s %s, %s", (days, face, text, caption, color) => {
    expect([sinceFace(days), sinceDaysText(days), sinceCaption(days), sinceColor(days)]).toEqual([face, text, caption, color]);
  });

  it("counts whole elapsed days, not calendar days", () => {
    expect(daysSince(now - dayMs + 1, now)).toBe(0);
    expect(daysSince(now - 3 * dayMs, now)).toBe(3);
  });
});

describe("scrub release", () => {
  it.each<[string, number, boolean, number, string | null]>([
    ["a 3-day row released at the 60 % mark goes back ten days", 10, true, 3, new Date(now - 10 * dayMs).toISOString()],
    ["the value is rounded to whole days", 9.6, true, 3, new Date(now - 10 * dayMs).toISOString()],
    ["released on its own days it writes nothing", 3.2, true, 3, null],
    ["a press that never moved writes nothing, however old the row", 60, false, 100, null],
    ["a scrub moved past the end sets sixty days", 75, true, 100, new Date(now - 60 * dayMs).toISOString()],
  ])("%s", (_case, scrubDays, moved, current, expected) => {
    expect(scrubRelease(scrubDays, moved, current, now)).toBe(expected);
  });
});

describe("since rows", () => {
  it("draws an entry without a label or readable date with defaults", () => {
    expect(readSinceRow({}, now)).toEqual({ label: "new thing", lastMs: now });
    expect(readSinceRow({ label: 4, lastDate: "not a date" }, now)).toEqual({ label: "new thing", lastMs: now });
    expect(readSinceRow("text", now)).toEqual({ label: "new thing", lastMs: now });
  });

  it("writes from the samples while the list is absent or empty", () => {
    expect(sinceList(undefined, now).map((entry) => readSinceRow(entry, now))).toEqual([
      { label: "went outside", lastMs: now - 2 * dayMs },
      { label: "called family", lastMs: now - 6 * dayMs },
      { label: "cleaned the house", lastMs: now - 14 * dayMs },
    ]);
    expect(sinceList([], now)).toHaveLength(3);
  });

  it("renames with the trimmed text and removes on an empty edit, keeping the others as stored", () => {
    const list = [{ label: "a", lastDate: "x", extra: 1 }, 7];
    expect(renameSinceEntry(list, 0, " walk ")).toEqual([{ label: "walk", lastDate: "x", extra: 1 }, 7]);
    expect(renameSinceEntry(list, 0, "  ")).toEqual([7]);
  });
});
