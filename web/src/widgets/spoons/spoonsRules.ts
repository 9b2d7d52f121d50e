// The spoon budget: how many there are, how many are used, and the line that goes with what is left.
import type { BoardItem } from "../../records/boardItem";

export const spoonsAccent = "#fcd34d";
const defaultTotal = 8;

/** A stored total becomes a whole number of at least 1; a restored 0, −2 or 8.5 must still draw. */
export function spoonsTotalOf(value: unknown): number {
  if (typeof value !== "number" || !Number.isFinite(value)) return defaultTotal;
  return Math.max(1, Math.round(value));
}

export interface SpoonsReading { total: number; used: number; left: number }

export function readSpoons(item: Pick<BoardItem, "spoonsTotal" | "spoonsUsed">): SpoonsReading {
  const total = spoonsTotalOf(item.spoonsTotal);
  const stored = typeof item.spoonsUsed === "number" && Number.isFinite(item.spoonsUsed) ? Math.round(item.spoonsUsed) : 0;
  const used = Math.min(total, Math.max(0, stored));
  return { total, used, left: total - used };
}

export function spoonsLine(left: number): string {
  if (left <= 1) return "one left. permission to do nothing.";
  if (left <= 3) return "budget tightly. dishes can wait.";
  return "respectable stack for today.";
}

export const leftText = (left: number): string => (left <= 0 ? "none left" : `${left} left`);

/** The used count a bar press at x writes: the bar shows what is left. */
export function usedAtBar(x: number, left: number, width: number, total: number): number {
  const fraction = width <= 0 ? 0 : Math.min(1, Math.max(0, (x - left) / width));
  return Math.max(0, total - Math.round(fraction * total));
}

export const spendOne = ({ total, used }: SpoonsReading): number => Math.min(total, used + 1);
export const restoreOne = ({ used }: SpoonsReading): number => Math.max(0, used - 1);
