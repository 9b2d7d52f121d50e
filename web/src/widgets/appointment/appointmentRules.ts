// The next-appointment card: the countdown, the lateness bands and the small chart of past lateness.
import { finiteOrNull, readableMs } from "../widgetDates";

export const appointmentAccent = "#0ea5e9";

export interface Countdown { text: string; tone: string }

/** The countdown to `targetMs`, or null without an appointment. */
export function countdown(targetMs: number | null, nowMs: number): Countdown | null {
  if (targetMs === null) return null;
  const gap = targetMs - nowMs;
  if (gap < 0) return { text: "passed", tone: "#94a3b8" };
  const d = Math.floor(gap / 86_400_000);
  const h = Math.floor((gap % 86_400_000) / 3_600_000);
  const m = Math.floor((gap % 3_600_000) / 60_000);
  if (d > 0) return { text: `T-${d}d ${h}h`, tone: appointmentAccent };
  if (h > 0) return { text: `T-${h}h ${m}m`, tone: "#f59e0b" };
  return { text: `T-${m}m`, tone: "#f43f5e" };
}

export interface LatenessBand { upTo: number; line: string; face: string; tone: string }

export const latenessBands: readonly LatenessBand[] = [
  { upTo: 0, line: "early — show-off", face: "( ^_^ )/", tone: "#10b981" },
  { upTo: 5, line: "on time, basically", face: "(•‿•)", tone: "#22c55e" },
  { upTo: 15, line: "a couple minutes", face: "( ´ ` )", tone: "#84cc16" },
  { upTo: 30, line: "fashionably late", face: "( ˘˘ )", tone: "#f59e0b" },
  { upTo: 45, line: "rough morning", face: "( ◔_◔ )", tone: "#f97316" },
  { upTo: 59, line: "one hour minus a sec", face: "( ╥﹏╥ )", tone: "#ef4444" },
  { upTo: Infinity, line: "absolute carnage", face: "(✖_✖)", tone: "#dc2626" },
];

export const latenessBandOf = (mins: number): LatenessBand => latenessBands.find((band) => mins <= band.upTo) ?? latenessBands[6];

export const latenessMax = 90;
export const latenessStart = 20;

/** Minutes at client x on a slider spanning `left`..`left + width`. */
export function latenessAt(x: number, left: number, width: number): number {
  if (width <= 0) return 0;
  return Math.round(Math.min(1, Math.max(0, (x - left) / width)) * latenessMax);
}

export interface LatenessEntry { ts: string; mins: number }

/** The log with one more entry, the last 10 kept. */
export const appendLateness = (log: readonly unknown[] | undefined, entry: LatenessEntry): unknown[] => [...(log ?? []), entry].slice(-10);

export interface ChartPoint { x: number; y: number; mins: number }

/** The last 8 readable entries on a 100 × 28 scale whose top is at least 60 minutes. */
export function latenessPoints(log: readonly unknown[] | undefined): ChartPoint[] {
  const mins = (log ?? [])
    .map((entry) => finiteOrNull((entry as { mins?: unknown } | null)?.mins))
    .filter((value): value is number => value !== null)
    .slice(-8);
  const top = Math.max(60, ...mins);
  const round1 = (value: number) => Math.round(value * 10) / 10;
  return mins.map((value, i) => ({
    x: mins.length === 1 ? 50 : round1((i / (mins.length - 1)) * 100),
    y: round1(28 - (value / top) * 28),
    mins: value,
  }));
}

export function sameLocalDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

export interface AppointmentReading { atMs: number | null; sessionDay: boolean; past: boolean }

export function readAppointment(appointmentAt: unknown, now: Date): AppointmentReading {
  const atMs = readableMs(appointmentAt);
  if (atMs === null) return { atMs, sessionDay: false, past: false };
  return { atMs, sessionDay: sameLocalDay(new Date(atMs), now), past: now.getTime() > atMs };
}

const pad2 = (value: number) => String(value).padStart(2, "0");

/** The local date and time to the minute, as a date-and-time field holds it. */
export function localFieldValue(atMs: number | null): string {
  if (atMs === null) return "";
  const at = new Date(atMs);
  return `${at.getFullYear()}-${pad2(at.getMonth() + 1)}-${pad2(at.getDate())}T${pad2(at.getHours())}:${pad2(at.getMinutes())}`;
}

/** A field value read as local time, as an ISO text; null when it is empty or unreadable. */
export function fieldValueIso(value: string): string | null {
  if (!value) return null;
  const ms = new Date(value).getTime();
  return Number.isNaN(ms) ? null : new Date(ms).toISOString();
}

const weekdayLong = new Intl.DateTimeFormat("en-US", { weekday: "long" });
const monthDay = new Intl.DateTimeFormat("en-US", { month: "short", day: "numeric" });
const clockTime = new Intl.DateTimeFormat("en-US", { hour: "numeric", minute: "2-digit", hour12: true });

export function appointmentTexts(atMs: number) {
  const at = new Date(atMs);
  return { weekday: weekdayLong.format(at).toLowerCase(), date: monthDay.format(at), time: clockTime.format(at) };
}
