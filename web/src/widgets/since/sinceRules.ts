// How long ago each tracked thing last happened, and the scrub scale that sets it: the first 60 %
// of a row covers ten days, the rest up to sixty, so recent days get most of the width.
import { isPlainObject } from "../../lib/guards";
import { patchEntryAt, removeEntryAt } from "../listEntries";

export const dayMs = 86_400_000;
export const scrubMaxDays = 60;
export const sinceNewLabel = "new thing";

export interface SinceRow { label: string; lastDate: string }

export const sinceSamples = (nowMs: number): SinceRow[] =>
  ([["went outside", 2], ["called family", 6], ["cleaned the house", 14]] as const).map(([label, days]) => ({
    label,
    lastDate: new Date(nowMs - days * dayMs).toISOString(),
  }));

const readableTime = (value: unknown): number | null => {
  if (typeof value !== "string") return null;
  const ms = Date.parse(value);
  return Number.isNaN(ms) ? null : ms;
};

/** The rows to write from: the stored list, or the samples while it is absent or empty. */
export function sinceList(stored: readonly unknown[] | undefined, nowMs: number): unknown[] {
  return stored && stored.length > 0 ? [...stored] : sinceSamples(nowMs);
}

/** A stored entry is only known to be an object: a missing label or date draws with defaults. */
export function readSinceRow(entry: unknown, nowMs: number): { label: string; lastMs: number } {
  const record = isPlainObject(entry) ? entry : {};
  return {
    label: typeof record.label === "string" ? record.label : sinceNewLabel,
    lastMs: readableTime(record.lastDate) ?? nowMs,
  };
}

export const daysSince = (lastMs: number, nowMs: number): number => Math.floor((nowMs - lastMs) / dayMs);

export function sinceColor(days: number): string {
  if (days <= 1) return "#10b981";
  if (days <= 3) return "#84cc16";
  if (days <= 7) return "#f59e0b";
  return "#f43f5e";
}

export function sinceFace(days: number): string {
  if (days <= 0) return "(✿◠‿◠)";
  if (days <= 2) return "( ◕‿◕ )";
  if (days <= 6) return "( ◔_◔ )";
  if (days <= 13) return "( ╥_╥ )";
  return "(✖_✖)";
}

export const sinceDaysText = (days: number): string => (days <= 0 ? "today" : `${days}d`);

export function sinceCaption(days: number): string {
  if (days <= 0) return "today";
  return days === 1 ? "1 day ago" : `${days} days ago`;
}

/** Days at fraction `f` of the row's width. */
export const daysAtFraction = (f: number): number => (f <= 0.6 ? (f / 0.6) * 10 : 10 + ((f - 0.6) / 0.4) * 50);

/** The fill width, in per cent of the row, that shows `days`. */
export const fillPercent = (days: number): number =>
  days <= 10 ? (Math.max(0, days) / 10) * 60 : 60 + ((Math.min(scrubMaxDays, days) - 10) / 50) * 40;

export const scrubTicks = [1, 3, 7, 14, 30];

/**
 * The date a released scrub writes, or null when it writes nothing: a press that never moved
 * (a tap, or the first half of a double click) must keep the row's date, however old it is.
 */
export function scrubRelease(scrubDays: number, moved: boolean, currentDays: number, nowMs: number): string | null {
  if (!moved) return null;
  const days = Math.min(scrubMaxDays, Math.max(0, Math.round(scrubDays)));
  if (days === currentDays) return null;
  return new Date(nowMs - days * dayMs).toISOString();
}

/** Trimmed text renames the row; an empty edit removes it. */
export function renameSinceEntry(list: readonly unknown[], index: number, text: string): unknown[] {
  const label = text.trim();
  return label ? patchEntryAt(list, index, { label }) : removeEntryAt(list, index);
}
