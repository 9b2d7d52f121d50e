// The sensory back face: load by hour of day, by weekday and hour, and by day.
import type { BoardItem } from "../../records/boardItem";
import { dateKeyOf, daysBefore, finiteOrNull, mondayColumn, weekdayOf } from "../widgetDates";
import type { HourlyValue } from "../widgetValues";
import type { ChartedHistory } from "./moodBackRules";

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));
const sampleHours = [9, 12, 15, 17, 20];
const sampleBases = [22, 52, 70, 48, 30];

export function sampleSensoryHistory(now: Date): HourlyValue[] {
  return Array.from({ length: 14 }, (_, i) => 13 - i).flatMap((n) => {
    const date = dateKeyOf(daysBefore(now, n));
    return sampleHours.map((hour, s) => ({ date, hour, value: clamp(Math.round(sampleBases[s] + ((13 * n + 7 * s) % 24) - 12), 4, 96) }));
  });
}

function readableHourly(history: readonly unknown[] | undefined): HourlyValue[] {
  return (history ?? []).flatMap((entry) => {
    const record = entry as { date?: unknown; hour?: unknown; value?: unknown } | null;
    const value = finiteOrNull(record?.value);
    const hour = finiteOrNull(record?.hour);
    return value === null || hour === null || weekdayOf(record?.date) === null ? [] : [{ date: record?.date as string, hour, value }];
  });
}

export function sensoryHistoryOf(item: Pick<BoardItem, "sensoryHistory" | "historyIsSample">, now: Date): ChartedHistory<HourlyValue> {
  const stored = readableHourly(item.sensoryHistory);
  if (stored.length < 3) return { entries: sampleSensoryHistory(now), sample: true };
  return { entries: stored, sample: item.historyIsSample === true };
}

const mean = (values: readonly number[]) => (values.length === 0 ? null : values.reduce((sum, value) => sum + value, 0) / values.length);

/** The heat colour of a mean value; `base` and `span` differ between the clock and the grid. */
export function heatColor(value: number | null, base: number, span: number): string {
  if (value === null) return "#ecebe6";
  return `rgba(56, 189, 248, ${Math.round((base + clamp(value / 100, 0, 1) * span) * 1000) / 1000})`;
}

export const hourMeans = (entries: readonly HourlyValue[]): (number | null)[] =>
  Array.from({ length: 24 }, (_, hour) => mean(entries.filter((entry) => entry.hour === hour).map((entry) => entry.value)));

/** The first hour with the highest mean, or null without data. */
export function peakHour(means: readonly (number | null)[]): number | null {
  let peak: number | null = null;
  means.forEach((value, hour) => {
    if (value !== null && (peak === null || value > (means[peak] as number))) peak = hour;
  });
  return peak;
}

const point = (angle: number, radius: number) => {
  const rad = (angle * Math.PI) / 180;
  return `${(70 + radius * Math.cos(rad)).toFixed(2)} ${(64 + radius * Math.sin(rad)).toFixed(2)}`;
};

/** The ring segment of hour h: midnight at the top, clockwise, noon at the bottom. */
export function hourSegment(hour: number): string {
  const from = ((hour - 6) / 24) * 360;
  const to = ((hour - 5) / 24) * 360;
  return `M ${point(from, 50)} A 50 50 0 0 1 ${point(to, 50)} L ${point(to, 36)} A 36 36 0 0 0 ${point(from, 36)} Z`;
}

export const gridHours = [8, 12, 15, 17, 20];

/** Mean by [hour row][Monday-first column]; entries of other hours are left out. */
export function weekHourGrid(entries: readonly HourlyValue[]): (number | null)[][] {
  return gridHours.map((hour) =>
    Array.from({ length: 7 }, (_, column) =>
      mean(entries.filter((entry) => entry.hour === hour && mondayColumn(weekdayOf(entry.date) ?? 0) === column).map((entry) => entry.value)),
    ),
  );
}

/** The mean of each date, ascending, the last 14. */
export function dailyTrend(entries: readonly HourlyValue[]): { date: string; value: number }[] {
  const dates = [...new Set(entries.map((entry) => entry.date))].sort();
  return dates.map((date) => ({ date, value: mean(entries.filter((entry) => entry.date === date).map((entry) => entry.value)) as number })).slice(-14);
}
