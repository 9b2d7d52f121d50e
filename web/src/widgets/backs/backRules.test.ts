import { describe, expect, it } from "vitest";
import { buildSeedWidgetItems } from "../../boards/seedContent";
import { widgetItem } from "../testSupport";
import { dateKeyOf, daysBefore } from "../widgetDates";
import { agedRows, cadenceRows, generatedCadence, problemsRight, steadyIndex, thinkingRight } from "./listBackRules";
import { moodHeatmap, moodHistoryOf, moodSparkline, sampleMoodHistory } from "./moodBackRules";
import { sampleSensoryHistory, sensoryHistoryOf, weekHourGrid, gridHours, peakHour, hourMeans } from "./sensoryBackRules";
import { derivedSessions } from "./sessionRules";
import { spoonsAverage, spoonsWeek } from "./spoonsBackRules";

const now = new Date(2026, 4, 20, 12, 0);
const dated = (n: number, value: number) => ({ date: dateKeyOf(daysBefore(now, n)), value });
const ago = (n: number) => daysBefore(now, n).toISOString();

describe("the mood and sensory backs' histories", () => {
  it.each([
    ["two entries: generated and marked", { moodHistory: [dated(1, 40), dated(0, 50)] }, 30, true],
    ["three restored entries: those, unmarked", { moodHistory: [dated(2, 40), dated(1, 50), dated(0, 60)] }, 3, false],
    ["three entries, one without a number: generated", { moodHistory: [dated(2, 40), { date: dated(1, 0).date }, dated(0, 60)] }, 30, true],
    ["three seeded entries: those, marked", { moodHistory: [dated(2, 40), dated(1, 50), dated(0, 60)], historyIsSample: true }, 3, true],
  ])("charts %s", (_case, fields, count, sample) => {
    const history = moodHistoryOf(fields as never, now);
    expect(history.entries).toHaveLength(count);
    expect(history.sample).toBe(sample);
  });

  it("marks the seeded board's histories as sample data", () => {
    const seeded = buildSeedWidgetItems(now);
    const of = (kind: string) => seeded.find((item) => item.widgetKind === kind) ?? widgetItem(kind);
    expect(moodHistoryOf(of("mood"), now).sample).toBe(true);
    expect(sensoryHistoryOf(of("sensory"), now).sample).toBe(true);
    expect(cadenceRows(of("since").sinceItems, of("since").sinceHistory, now).length).toBeGreaterThan(0);
    expect(of("since").historyIsSample).toBe(true);
  });

  it("generates 30 days of mood from today back, and 14 days of five sensory hours", () => {
    const mood = sampleMoodHistory(now);
    expect(mood.at(-1)?.date).toBe("2026-05-20");
    expect(mood[0].date).toBe(dateKeyOf(daysBefore(now, 29)));
    expect(mood.every((entry) => entry.value >= 6 && entry.value <= 98)).toBe(true);
    const sensory = sampleSensoryHistory(now);
    expect(sensory).toHaveLength(70);
    // The samples use 9 o'clock, so the 8h row of the grid stays empty.
    expect(weekHourGrid(sensory)[gridHours.indexOf(8)].every((cell) => cell === null)).toBe(true);
  });

  it("leaves the first 25 heatmap cells empty for 10 entries and draws no sparkline for one", () => {
    const ten = Array.from({ length: 10 }, (_, i) => dated(9 - i, 50));
    const cells = moodHeatmap(ten).cells;
    expect(cells.slice(0, 25).every((cell) => cell === null)).toBe(true);
    expect(cells.slice(25).every((cell) => cell === 50)).toBe(true);
    expect(moodSparkline(ten.slice(0, 1))).toBeNull();
    expect(moodSparkline(ten)?.line).not.toContain("NaN");
  });

  it("takes the earliest of equally high hours as the peak, and none without data", () => {
    const means = hourMeans([
      { date: "2026-05-19", hour: 15, value: 70 },
      { date: "2026-05-19", hour: 9, value: 70 },
    ]);
    expect(peakHour(means)).toBe(9);
    expect(means[20]).toBeNull();
    expect(peakHour(hourMeans([]))).toBeNull();
  });
});

describe("the spoons back", () => {
  const day = (n: number, total: unknown, used: unknown) => ({ date: dateKeyOf(daysBefore(now, n)), total, used });

  it("charts the last 7 of 9 entries", () => {
    const nine = Array.from({ length: 9 }, (_, i) => day(8 - i, 8, i % 8));
    expect(spoonsWeek(nine).map((entry) => entry.left)).toEqual([6, 5, 4, 3, 2, 1, 8]);
  });

  it.each([
    ["totals of 10", [day(1, 10, 4), day(0, 10, 5)], "avg 5.5/10"],
    ["totals of 8", [day(1, 8, 4), day(0, 8, 5)], "avg 3.5/8"],
    ["mixed totals", [day(1, 8, 4), day(0, 9, 5)], "avg 4.0/8.5"],
  ])("averages the spoons left over each entry's own total, for %s", (_case, history, text) => {
    expect(spoonsAverage(spoonsWeek(history))).toBe(text);
  });

  it("skips an entry without a used count and draws a total of 0 as 1", () => {
    expect(spoonsWeek([day(2, 8, undefined), day(1, 0, 0), { total: 8, used: 1 }]).map((entry) => [entry.total, entry.left])).toEqual([[1, 1]]);
  });
});

describe("the since, thinking and problems backs", () => {
  it("generates the cadence of a row without history, and marks it", () => {
    expect(generatedCadence(10)).toEqual([10, 22]);
    expect(generatedCadence(0)).toEqual([0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28]);
    const [row] = cadenceRows([{ label: "went outside", lastDate: ago(10) }], [], now);
    expect(row).toMatchObject({ days: 10, past: [10, 22], generated: true });
  });

  it("takes a row's own dates within 30 days when its history has them", () => {
    const [row] = cadenceRows([{ label: "a", lastDate: ago(2) }], [{ label: "a", dates: [ago(2), ago(9), ago(40), "soon"] }], now);
    expect(row).toMatchObject({ past: [2, 9], generated: false });
  });

  it.each([
    ["12, 9, 3 and 1 days", [12, 9, 3, 1], 2],
    ["3 and 1 days", [3, 1], null],
    ["a single row of 12 days", [12], null],
  ])("places STEADY for rows of %s", (_case, days, index) => {
    const rows = cadenceRows(days.map((n, i) => ({ label: `r${i}`, lastDate: ago(n) })), undefined, now);
    expect(steadyIndex(rows)).toBe(index);
  });

  it("counts done and stalled thoughts, and open problems with the oldest's age", () => {
    expect(thinkingRight(agedRows(["a", "b", "c"], [false, false, false], [ago(8), ago(2), ago(0)], now))).toBe("0/3 · 1 stalled");
    expect(problemsRight(agedRows(["old", "new"], [true, false], [ago(8), ago(2)], now))).toBe("1 open · 2d");
    expect(agedRows(["x"], undefined, ["soon"], now)[0].age).toBe(0);
  });
});

describe("the appointment back", () => {
  it("derives the sessions of 31 May as 1 May, 31 March and 3 March", () => {
    const sessions = derivedSessions(new Date(2026, 4, 31, 11, 0).getTime()).map(({ at }) => [at.getMonth() + 1, at.getDate(), at.getHours()]);
    expect(sessions).toEqual([
      [5, 1, 11],
      [3, 31, 11],
      [3, 3, 11],
    ]);
  });
});
