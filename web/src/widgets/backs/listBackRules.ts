// The backs of the list widgets: the cadence of "last time" rows and the age of open checklist rows.
import type { SinceHistoryEntry } from "../since/state";
import { daysAgo } from "../widgetDates";

export interface CadenceRow { label: string; days: number; past: number[]; color: string; generated: boolean }

/** The generated cadence of a row without history: S, S + step, … below 30, step max(2, S + 2). */
export function generatedCadence(days: number): number[] {
  const step = Math.max(2, days + 2);
  const past: number[] = [];
  for (let day = days; day < 30; day += step) past.push(day);
  return past;
}

export const cadenceColor = (days: number): string => (days >= 8 ? "#fb7185" : days >= 4 ? "#fbbf24" : "#34d399");

/** Rows longest ago first; unreadable rows are skipped. */
export function cadenceRows(items: readonly unknown[] | undefined, history: readonly unknown[] | undefined, now: Date): CadenceRow[] {
  const histories = (history ?? []) as Partial<SinceHistoryEntry>[];
  return (items ?? [])
    .flatMap((entry) => {
      const record = entry as { label?: unknown; lastDate?: unknown } | null;
      const days = daysAgo(record?.lastDate, now);
      if (typeof record?.label !== "string" || days === null) return [];
      const label = record.label;
      const dates = histories.find((candidate) => candidate?.label === label && Array.isArray(candidate.dates))?.dates;
      const past = dates
        ? dates.map((date) => daysAgo(date, now)).filter((day): day is number => day !== null && day <= 29)
        : generatedCadence(days);
      return [{ label, days, past, color: cadenceColor(days), generated: !dates }];
    })
    .sort((a, b) => b.days - a.days);
}

/** Where the "STEADY" divider stands: before the first recent row, when stale rows come before it. */
export function steadyIndex(rows: readonly { days: number }[]): number | null {
  if (!rows.some((row) => row.days >= 8)) return null;
  const first = rows.findIndex((row) => row.days < 8);
  return first > 0 ? first : null;
}

export interface AgedRow { label: string; done: boolean; age: number; color: string }

const ageColor = (done: boolean, age: number) => (done ? "#94a3b8" : age >= 7 ? "#fb7185" : age >= 3 ? "#fbbf24" : "#34d399");

/** The rows by age, oldest first; a row without a readable creation time is 0 days old. */
export function agedRows(texts: readonly string[] | undefined, checked: readonly boolean[] | undefined, createdAt: readonly string[] | undefined, now: Date): AgedRow[] {
  return (texts ?? [])
    .map((label, i) => {
      const done = checked?.[i] === true;
      const age = daysAgo(createdAt?.[i], now) ?? 0;
      return { label, done, age, color: ageColor(done, age) };
    })
    .sort((a, b) => b.age - a.age);
}

export function thinkingRight(rows: readonly AgedRow[]): string {
  const stalled = rows.filter((row) => !row.done && row.age >= 7).length;
  return `${rows.filter((row) => row.done).length}/${rows.length}${stalled > 0 ? ` · ${stalled} stalled` : ""}`;
}

export function problemsRight(rows: readonly AgedRow[]): string {
  const open = rows.filter((row) => !row.done);
  const oldest = open[0]?.age ?? 0;
  return `${open.length} open${oldest > 0 ? ` · ${oldest}d` : ""}`;
}

export const ageFill = (age: number): number => Math.min(100, Math.max(4, (age / 21) * 100));
