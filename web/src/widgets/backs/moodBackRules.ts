// The mood back face: the history it charts (the patient's, or a generated picture while there are
// fewer than three entries), the heatmap, the sparkline and the spread over the mood bands.
import type { BoardItem } from "../../records/boardItem";
import { moodBandOf, moodBands } from "../mood/moodBands";
import { dateKeyOf, daysBefore, finiteOrNull, mondayColumn, weekdayOf } from "../widgetDates";
import type { DatedValue } from "../widgetValues";

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));
const moodBaseByWeekday: Record<number, number> = { 0: 38, 6: 44, 3: 70, 2: 64 };

export function sampleMoodHistory(now: Date): DatedValue[] {
  return Array.from({ length: 30 }, (_, i) => {
    const n = 29 - i;
    const day = daysBefore(now, n);
    const value = (moodBaseByWeekday[day.getDay()] ?? 55) + (((17 * n + 3) % 30) - 15) - (n === 16 ? 22 : 0);
    return { date: dateKeyOf(day), value: clamp(Math.round(value), 6, 98) };
  });
}

/** The readable entries of a stored history: an entry without a number or a date is skipped. */
export function readableDated(history: readonly unknown[] | undefined): DatedValue[] {
  return (history ?? []).flatMap((entry) => {
    const record = entry as { date?: unknown; value?: unknown } | null;
    const value = finiteOrNull(record?.value);
    return value === null || weekdayOf(record?.date) === null ? [] : [{ date: record?.date as string, value }];
  });
}

export interface ChartedHistory<T> { entries: T[]; sample: boolean }

/** The history to chart and whether it is sample data: generated, or seeded and marked so. */
export function moodHistoryOf(item: Pick<BoardItem, "moodHistory" | "historyIsSample">, now: Date): ChartedHistory<DatedValue> {
  const stored = readableDated(item.moodHistory);
  if (stored.length < 3) return { entries: sampleMoodHistory(now), sample: true };
  return { entries: stored, sample: item.historyIsSample === true };
}

const mean = (values: readonly number[]) => values.reduce((sum, value) => sum + value, 0) / values.length;

export interface Heatmap { header: (string | null)[]; cells: (number | null)[] }

export function moodHeatmap(entries: readonly DatedValue[]): Heatmap {
  const last = entries.slice(-35);
  const byColumn: number[][] = Array.from({ length: 7 }, () => []);
  for (const entry of last) byColumn[mondayColumn(weekdayOf(entry.date) ?? 0)].push(entry.value);
  return {
    header: byColumn.map((values) => (values.length > 0 ? moodBandOf(Math.round(mean(values))).face : null)),
    cells: [...Array<null>(35 - last.length).fill(null), ...last.map((entry) => entry.value)],
  };
}

export interface Sparkline { count: number; line: string; area: string; low: { x: number; y: number; value: number }; now: { x: number; y: number; value: number } }

const fix2 = (value: number) => Math.round(value * 100) / 100;

/** The last 21 values on a 100 × 60 plot; null with fewer than two. */
export function moodSparkline(entries: readonly DatedValue[]): Sparkline | null {
  const last = entries.slice(-21);
  if (last.length < 2) return null;
  const points = last.map((entry, i) => ({ x: fix2((i / (last.length - 1)) * 100), y: fix2(60 - (entry.value / 100) * 60), value: entry.value }));
  const line = points.map((point, i) => `${i === 0 ? "M" : "L"} ${point.x} ${point.y}`).join(" ");
  const lowest = Math.min(...points.map((point) => point.value));
  return { count: last.length, line, area: `${line} L 100 60 L 0 60 Z`, low: points.find((point) => point.value === lowest) ?? points[0], now: points[points.length - 1] };
}

/** How many entries fall in each band, highest band first. */
export function moodDistribution(entries: readonly DatedValue[]) {
  const rows = moodBands.map((band) => ({ band, count: entries.filter((entry) => entry.value >= band.lower && entry.value <= band.upper).length })).reverse();
  const largest = Math.max(1, ...rows.map((row) => row.count));
  return rows.map((row) => ({ ...row, share: row.count / largest }));
}
