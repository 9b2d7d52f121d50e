// Countdowns to dates: calendar days left (or gone), their order, ring and glyph.
import { isPlainObject } from "../../lib/guards";

export const milestoneColors = ["#818cf8", "#fb7185", "#34d399", "#fbbf24", "#f97316", "#67e8f9"];
export const milestoneGlyphs = ["( ◔ )", "( · )", "{ ✦ }", "( ✶ )", "[ + ]", "( ◌ )", "( ✿ )", "( ◑ )"];
export const milestoneDefaultLabel = "milestone";
export const milestoneNewLabel = "new milestone";

export interface ShownMilestone { index: number; id: string; label: string; target: Date; color: string; note: string }

const text = (value: unknown): string | undefined => (typeof value === "string" ? value : undefined);

/** A stored entry is only known to be an object: a missing label or date draws with defaults. */
export function readMilestone(entry: unknown, index: number, now: Date): ShownMilestone {
  const record = isPlainObject(entry) ? entry : {};
  const parsed = typeof record.targetDate === "string" ? new Date(record.targetDate) : null;
  return {
    index,
    id: text(record.id) ?? "",
    label: text(record.label) ?? milestoneDefaultLabel,
    target: parsed && !Number.isNaN(parsed.getTime()) ? parsed : now,
    color: text(record.color) ?? milestoneColors[0],
    note: text(record.note) ?? "",
  };
}

const midnight = (date: Date) => new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();

/** Whole calendar days from today to the date's day; negative once past. */
export const daysUntil = (target: Date, now: Date): number => Math.round((midnight(target) - midnight(now)) / 86_400_000);

/** Upcoming first, soonest first; then past ones, the most recent first. */
export function orderMilestones(milestones: readonly ShownMilestone[], now: Date): ShownMilestone[] {
  const days = new Map(milestones.map((milestone) => [milestone, daysUntil(milestone.target, now)]));
  const rank = (d: number) => (d >= 0 ? d : 1e9 - d);
  return [...milestones].sort((a, b) => rank(days.get(a) ?? 0) - rank(days.get(b) ?? 0));
}

export const ringFraction = (days: number): number => (days < 0 ? 1 : Math.min(1, Math.max(0.02, (90 - days) / 90)));

export const milestoneCaption = (days: number): string => (days < 0 ? "DAYS AGO" : days === 0 ? "TODAY" : "DAYS LEFT");

export function milestoneGlyphOf(id: string): string {
  let h = 0;
  for (let i = 0; i < id.length; i += 1) h = (Math.imul(h, 31) + id.charCodeAt(i)) >>> 0;
  return milestoneGlyphs[h % milestoneGlyphs.length];
}

const months = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"];
export const monthDay = (date: Date): string => `${months[date.getMonth()]} ${date.getDate()}`;

/** The local calendar day of a date, as a date field holds it. */
export const dateFieldValue = (date: Date): string =>
  `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, "0")}-${String(date.getDate()).padStart(2, "0")}`;

/** Local midnight of a date field's day; null for an emptied or unreadable field, which changes nothing. */
export function targetFromField(value: string): string | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value);
  if (!match) return null;
  const date = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return Number.isNaN(date.getTime()) ? null : date.toISOString();
}

export const labelToSave = (value: string): string => value.trim() || milestoneDefaultLabel;

export function newMilestone(count: number, nowMs: number) {
  return {
    id: `m-${nowMs}`,
    label: milestoneNewLabel,
    targetDate: new Date(nowMs + 7 * 86_400_000).toISOString(),
    color: milestoneColors[count % milestoneColors.length],
  };
}
