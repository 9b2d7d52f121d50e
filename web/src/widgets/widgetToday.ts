// Today's readings of a widget log, and the short clock time the strips show them with.
import type { TimedValue } from "./widgetValues";

export function isToday(date: Date, now: Date = new Date()): boolean {
  return date.getFullYear() === now.getFullYear() && date.getMonth() === now.getMonth() && date.getDate() === now.getDate();
}

/** The last `limit` entries of the local day, oldest first. */
export function todayEntries(log: readonly TimedValue[] | undefined, now: Date = new Date(), limit = 4): TimedValue[] {
  return (log ?? []).filter((entry) => isToday(new Date(entry.ts), now)).slice(-limit);
}

const shortTime = new Intl.DateTimeFormat("en-US", { hour: "numeric", minute: "2-digit" });

/** "8:15am": the locale puts a space (today U+202F) before the day period; the strip drops it. */
export function stripTime(ts: string): string {
  return shortTime.format(new Date(ts)).replace(/\s/u, "").toLowerCase();
}
