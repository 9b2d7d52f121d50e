// The screen-time card: minutes by category, their total and the donut's arcs.
import type { BoardItem } from "../../records/boardItem";
import { finiteOrNull } from "../widgetDates";

export const screenTimeTone = "#a855f7";

export const screenTimeCategories = [
  { key: "social", color: "#3b82f6" },
  { key: "productivity", color: "#10b981" },
  { key: "entertainment", color: "#f59e0b" },
  { key: "other", color: "#94a3b8" },
] as const;
export type ScreenTimeCategory = (typeof screenTimeCategories)[number]["key"];

const defaults: Record<ScreenTimeCategory, number> = { social: 142, productivity: 88, entertainment: 64, other: 32 };

/** The stored minutes by category; a missing or unreadable category takes its default. */
export function readMinutes(item: Pick<BoardItem, "screenTimeMinutes">): Record<ScreenTimeCategory, number> {
  const stored = (item.screenTimeMinutes ?? {}) as Record<string, unknown>;
  const read = (key: ScreenTimeCategory) => Math.max(0, finiteOrNull(stored[key]) ?? defaults[key]);
  return { social: read("social"), productivity: read("productivity"), entertainment: read("entertainment"), other: read("other") };
}

export const totalMinutes = (minutes: Record<ScreenTimeCategory, number>): number => Object.values(minutes).reduce((sum, value) => sum + value, 0);

/** "5:26": hours, a colon and two-digit minutes. */
export function hoursText(minutes: number): string {
  const whole = Math.round(minutes);
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, "0")}`;
}

export interface DonutArc { key: ScreenTimeCategory; color: string; length: number; offset: number }

/** One arc per category along a circle of `circumference`; a total of 0 draws no arc. */
export function donutArcs(minutes: Record<ScreenTimeCategory, number>, circumference: number): DonutArc[] {
  const total = totalMinutes(minutes);
  if (total <= 0) return [];
  let offset = 0;
  return screenTimeCategories.map(({ key, color }) => {
    const length = (minutes[key] / total) * circumference;
    const arc = { key, color, length, offset };
    offset += length;
    return arc;
  });
}

export const hourBars = Array.from({ length: 12 }, (_, i) => ({
  height: 0.2 + 0.55 * Math.abs(Math.sin((i + 4) * 0.7)),
  color: screenTimeCategories[(3 * i) % 4].color,
}));
