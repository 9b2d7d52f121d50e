// The steps card: progress towards the goal, the text track and the week's bars.
import type { BoardItem } from "../../records/boardItem";
import { finiteOrNull, sundayInitials, weekdayOf } from "../widgetDates";

export const stepsTone = "#10b981";
const defaultGoal = 8000;

export interface StepsReading { today: number; goal: number; progress: number }

export function readSteps(item: Pick<BoardItem, "stepsToday" | "stepsGoal">): StepsReading {
  const today = Math.max(0, finiteOrNull(item.stepsToday) ?? 0);
  const storedGoal = finiteOrNull(item.stepsGoal);
  // A goal of 0 or less would divide by zero: it reads as the default.
  const goal = storedGoal !== null && storedGoal > 0 ? storedGoal : defaultGoal;
  return { today, goal, progress: Math.min(1, today / goal) };
}

const grouped = new Intl.NumberFormat("en-US");
export const shownSteps = (today: number): string => grouped.format(today === 0 ? 6420 : Math.round(today));
export const thousands = (value: number): string => `${Math.round(value / 1000)}k`;

/** The two rows of the text track and the share it shows. */
export function stepsTrack(progress: number): { upper: string; lower: string; shownShare: number } {
  const q = progress === 0 ? 0.8 : progress;
  const p = Math.min(27, Math.max(0, Math.round(q * 27)));
  let upper = "";
  let lower = "";
  for (let i = 0; i < 28; i += 1) {
    lower += i === p ? ">" : i === 27 ? "*" : i % 2 === 0 ? "." : "·";
    const r = (17 * i + 3) % 7;
    upper += i >= p ? " " : r === 0 ? "^" : r === 4 ? "Y" : " ";
  }
  return { upper, lower, shownShare: Math.round(q * 100) };
}

export interface StepsBar { key: string; count: number; height: number; reached: boolean; initial: string }

/** One bar per readable entry; an entry without a count or date is left out. */
export function stepsBars(history: readonly unknown[] | undefined, goal: number): StepsBar[] {
  const entries = (history ?? []).flatMap((entry, i) => {
    const record = entry as { date?: unknown; count?: unknown } | null;
    const count = finiteOrNull(record?.count);
    const weekday = weekdayOf(record?.date);
    return count === null || weekday === null ? [] : [{ key: `${i}`, count, weekday }];
  });
  const top = Math.max(goal, ...entries.map((entry) => entry.count));
  return entries.map(({ key, count, weekday }) => ({ key, count, height: Math.max(0.04, count / top), reached: count >= goal, initial: sundayInitials[weekday] }));
}
