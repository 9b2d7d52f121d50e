// The month sheet of the "today" card: weeks start on Sunday, blanks fill up to the first day.

export interface MonthGrid { blanks: number; days: number[]; today: number }

export function monthGrid(now: Date): MonthGrid {
  const first = new Date(now.getFullYear(), now.getMonth(), 1);
  const last = new Date(now.getFullYear(), now.getMonth() + 1, 0).getDate();
  return { blanks: first.getDay(), days: Array.from({ length: last }, (_, i) => i + 1), today: now.getDate() };
}

const weekday = new Intl.DateTimeFormat("en-US", { weekday: "long" });
const month = new Intl.DateTimeFormat("en-US", { month: "long" });

/** "mon": the first three letters of the long weekday name. */
export const shortWeekday = (now: Date): string => weekday.format(now).slice(0, 3).toLowerCase();
export const monthName = (now: Date): string => month.format(now);

/** The outside page where a patient books a session; the desktop window opens no new window, so it is offered as a plain link. */
export const bookingPageLink = "https://booking.veyra.example/sessions";
