// Calendar dates and times as widgets read them: a stored "year-month-day" is a local calendar day
// in every time zone, and an unreadable value is skipped rather than drawn as "NaN".

const dayMs = 86_400_000;
const dateKeyPattern = /^(\d{4})-(\d{2})-(\d{2})$/;

/** The local midnight a stored date or time falls on, or null when it cannot be read. */
export function localDay(value: unknown): Date | null {
  if (typeof value !== "string") return null;
  const key = dateKeyPattern.exec(value);
  if (key) {
    const day = new Date(Number(key[1]), Number(key[2]) - 1, Number(key[3]));
    return Number.isNaN(day.getTime()) ? null : day;
  }
  const ms = Date.parse(value);
  if (Number.isNaN(ms)) return null;
  const at = new Date(ms);
  return new Date(at.getFullYear(), at.getMonth(), at.getDate());
}

/** The time of a stored ISO text in ms, or null. */
export function readableMs(value: unknown): number | null {
  if (typeof value !== "string") return null;
  const ms = Date.parse(value);
  return Number.isNaN(ms) ? null : ms;
}

const midnight = (at: Date) => new Date(at.getFullYear(), at.getMonth(), at.getDate());

/** Whole local calendar days from the date to today, at least 0; null for an unreadable date. */
export function daysAgo(value: unknown, now: Date = new Date()): number | null {
  const day = localDay(value);
  if (!day) return null;
  // Rounded: a day across a clock change is 23 or 25 hours long.
  return Math.max(0, Math.round((midnight(now).getTime() - day.getTime()) / dayMs));
}

/** The weekday of a stored date, Sunday 0; null when unreadable. */
export const weekdayOf = (value: unknown): number | null => localDay(value)?.getDay() ?? null;

/** The column of a weekday in a Monday-first row. */
export const mondayColumn = (weekday: number): number => (weekday + 6) % 7;

export const mondayInitials = ["M", "T", "W", "T", "F", "S", "S"] as const;
export const sundayInitials = ["S", "M", "T", "W", "T", "F", "S"] as const;

/** A finite number, or null: stored entries are only known to be objects. */
export const finiteOrNull = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) ? value : null);

const pad2 = (value: number): string => String(value).padStart(2, "0");

/** A local calendar date as year-month-day. */
export const dateKeyOf = (at: Date): string => `${String(at.getFullYear()).padStart(4, "0")}-${pad2(at.getMonth() + 1)}-${pad2(at.getDate())}`;

/** The local day `days` before `now`. */
export function daysBefore(now: Date, days: number): Date {
  const at = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  at.setDate(at.getDate() - days);
  return at;
}
