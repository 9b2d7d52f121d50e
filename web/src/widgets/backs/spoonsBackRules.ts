// The spoons back face: the last week of logged budgets; no samples.
import { spoonsTotalOf } from "../spoons/spoonsRules";
import { finiteOrNull, weekdayOf } from "../widgetDates";

export interface SpoonsDay { key: string; total: number; left: number; weekday: number }

/** The last 7 readable entries; an entry without a used count or a date is skipped. */
export function spoonsWeek(history: readonly unknown[] | undefined): SpoonsDay[] {
  return (history ?? [])
    .flatMap((entry, i) => {
      const record = entry as { date?: unknown; total?: unknown; used?: unknown } | null;
      const used = finiteOrNull(record?.used);
      const weekday = weekdayOf(record?.date);
      if (used === null || weekday === null) return [];
      const total = spoonsTotalOf(record?.total);
      return [{ key: `${i}`, total, left: total - Math.min(total, Math.max(0, Math.round(used))), weekday }];
    })
    .slice(-7);
}

const oneDecimal = (value: number) => (Math.round(value * 10) / 10).toFixed(1);
const mean = (values: readonly number[]) => values.reduce((sum, value) => sum + value, 0) / values.length;

/** "avg 4.5/8": the mean left over the mean of each day's own total. */
export function spoonsAverage(days: readonly SpoonsDay[]): string {
  const total = mean(days.map((day) => day.total));
  return `avg ${oneDecimal(mean(days.map((day) => day.left)))}/${Number.isInteger(total) ? total : oneDecimal(total)}`;
}
