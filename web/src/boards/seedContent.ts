// The board a store starts with before the clinician has saved anything.
import { defaultBoardId } from "../records/workspace";
import type { BoardItem } from "../records/boardItem";
import type { Milestone } from "../widgets/milestones/state";
import type { DatedValue, HourlyValue } from "../widgets/widgetValues";

/** A small linear congruential generator, so seeded histories come out the same on every machine. */
export function seededRandom(seed: number): () => number {
  let x = seed;
  return () => {
    x = (x * 9301 + 49297) % 233280;
    return x / 233280;
  };
}

const pad2 = (value: number): string => String(value).padStart(2, "0");

/** Local calendar date as year-month-day. */
export function localDateKey(date: Date): string {
  return `${String(date.getFullYear()).padStart(4, "0")}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}

function daysBefore(now: Date, days: number): Date {
  const shifted = new Date(now.getTime());
  shifted.setDate(shifted.getDate() - days);
  return shifted;
}

function todayAt(now: Date, hours: number, minutes: number): string {
  const at = new Date(now.getFullYear(), now.getMonth(), now.getDate(), hours, minutes, 0, 0);
  return at.toISOString();
}

const clamp = (value: number, low: number, high: number): number => Math.min(Math.max(value, low), high);

const moodBaseByWeekday: Record<number, number> = { 0: 38, 6: 44, 3: 70, 2: 64 };

export function buildSeedMoodHistory(now: Date): DatedValue[] {
  const random = seededRandom(7);
  const history: DatedValue[] = [];
  for (let i = 0; i < 30; i += 1) {
    const day = daysBefore(now, 29 - i);
    const base = moodBaseByWeekday[day.getDay()] ?? 55;
    const noise = (random() - 0.5) * 30;
    const dip = i === 16 ? -22 : 0;
    history.push({ date: localDateKey(day), value: clamp(Math.round(base + noise + dip), 6, 98) });
  }
  return history;
}

const sensoryBaseByHour: readonly (readonly [number, number])[] = [
  [9, 22],
  [12, 52],
  [15, 70],
  [17, 48],
  [20, 30],
];

export function buildSeedSensoryHistory(now: Date): HourlyValue[] {
  const random = seededRandom(13);
  const history: HourlyValue[] = [];
  for (let i = 0; i < 14; i += 1) {
    const date = localDateKey(daysBefore(now, 13 - i));
    for (const [hour, base] of sensoryBaseByHour) {
      const noise = (random() - 0.5) * 24;
      history.push({ date, hour, value: clamp(Math.round(base + noise), 4, 96) });
    }
  }
  return history;
}

function heartRateBase(hour: number): number {
  if (hour === 8) return 92;
  if (hour === 14) return 86;
  if (hour === 19) return 78;
  return 68;
}

const isWeekend = (date: Date): boolean => date.getDay() === 0 || date.getDay() === 6;

export const seedMilestones: readonly Milestone[] = [
  {
    id: "m-1",
    label: "next session",
    targetDate: "2026-05-20T11:00:00.000Z",
    color: "#818cf8",
    emoji: "🩺",
    note: "Anamnese with Dr. Vasko. Prep: bring sleep log + sensory weather.",
  },
  { id: "m-2", label: "birthday", targetDate: "2026-08-14T00:00:00.000Z", color: "#fb7185", emoji: "🎂", note: "Plan something tiny and kind." },
  { id: "m-3", label: "med refill", targetDate: "2026-05-28T00:00:00.000Z", color: "#34d399", emoji: "💊", note: "Call pharmacy 3 days before." },
  {
    id: "m-4",
    label: "trip to coast",
    targetDate: "2026-07-04T00:00:00.000Z",
    color: "#fbbf24",
    emoji: "🌊",
    note: "Pack the noise-cancelling headphones.",
  },
];

const sinceSeed: readonly { label: string; last: number; history: readonly number[] }[] = [
  { label: "went outside", last: 2, history: [2, 3, 5, 7, 9, 11, 13, 16, 19, 22, 25] },
  { label: "called family", last: 6, history: [6, 14, 22] },
  { label: "cleaned the house", last: 14, history: [14, 28] },
  { label: "no-computer day", last: 9, history: [9, 18, 27] },
];

/** The fourteen widgets of a fresh board, every time and history taken from `now`; the histories are marked as sample data. */
export function buildSeedWidgetItems(now: Date): BoardItem[] {
  const createdAt = now.toISOString();
  const ago = (days: number): string => daysBefore(now, days).toISOString();
  const widget = (id: string, widgetKind: string, title: string, status: string, state: Partial<BoardItem>): BoardItem => ({
    id,
    type: "widget",
    workspaceId: defaultBoardId,
    widgetKind,
    title,
    status,
    createdAt,
    ...state,
  });
  const lastWeek = [6, 5, 4, 3, 2, 1, 0].map((n) => ({ n, day: daysBefore(now, n) }));
  return [
    widget("widget-screentime", "screentime", "Screen Time", "noted", {
      screenTimeMinutes: { social: 142, productivity: 88, entertainment: 64, other: 32 },
    }),
    widget("widget-notepad", "notepad", "Notepad", "noted", { notepadStrokes: [], notepadTexts: [] }),
    widget("widget-today", "calendar", "Today", "noted", {}),
    widget("widget-mood", "mood", "Mood", "noted", {
      moodValue: 58,
      historyIsSample: true,
      moodHistory: buildSeedMoodHistory(now),
      moodLog: [
        { ts: todayAt(now, 8, 15), value: 36 },
        { ts: todayAt(now, 11, 0), value: 52 },
        { ts: todayAt(now, 14, 30), value: 66 },
        { ts: todayAt(now, 17, 5), value: 58 },
      ],
    }),
    widget("widget-quote", "quote", "Inspiration", "noted", {
      quoteText: "You are not behind. You are running a different operating system, and it boots on its own clock.",
      quoteAttribution: "— a friend",
    }),
    widget("widget-appt", "appointment", "Next appointment", "tracking", {
      appointmentAt: "2026-05-20T11:00:00.000Z",
      appointmentWith: "Dr. Vasko",
      appointmentLocation: "418 Harbour Street, Suite 3 · Follow-up consultation",
      appointmentLatenessLog: [
        { ts: "2026-04-15T10:00:00.000Z", mins: 60 },
        { ts: "2026-05-01T10:00:00.000Z", mins: 25 },
      ],
    }),
    widget("widget-thinking", "thinking", "What I'm working on", "to-discuss", {
      thoughts: [
        "ship the masonry widget pass",
        "write down questions for thursday",
        "try the new sleep window for 3 nights",
        "call mom back",
      ],
      thoughtsChecked: [false, false, false, true],
      thoughtsCreatedAt: [14, 8, 3, 1].map(ago),
    }),
    widget("widget-problems", "problems", "Problems to solve", "to-discuss", {
      problems: [
        "sensory overload at the grocery store",
        "meds making mornings foggy",
        "can’t fall asleep before 2am",
        "snapping at my partner more",
      ],
      problemsChecked: [false, false, false, false],
      problemsCreatedAt: [14, 11, 5, 2].map(ago),
    }),
    widget("widget-since", "since", "Last time i…", "noted", {
      historyIsSample: true,
      sinceItems: sinceSeed.map((entry) => ({ label: entry.label, lastDate: ago(entry.last) })),
      sinceHistory: sinceSeed.map((entry) => ({ label: entry.label, dates: entry.history.map(ago) })),
    }),
    widget("widget-sensory", "sensory", "Sensory weather", "to-discuss", {
      sensoryLevel: 35,
      historyIsSample: true,
      sensoryHistory: buildSeedSensoryHistory(now),
      sensoryLog: [
        { ts: todayAt(now, 9, 30), value: 22 },
        { ts: todayAt(now, 12, 0), value: 48 },
        { ts: todayAt(now, 15, 45), value: 68 },
        { ts: todayAt(now, 17, 10), value: 35 },
      ],
    }),
    widget("widget-heart", "heart", "Heart rate", "noted", {
      heartRateAvg: 72,
      heartRateLog: Array.from({ length: 16 }, (_, index) => {
        const hour = 7 + index;
        return { ts: todayAt(now, hour, 0), bpm: clamp(heartRateBase(hour) + ((hour * 7) % 14) - 7, 54, 118) };
      }),
      heartRateDaily: lastWeek.map(({ n, day }) => {
        const base = isWeekend(day) ? 68 : 74;
        const d = ((n * 11) % 8) - 4;
        return { date: localDateKey(day), avg: base + d, min: base - 16, max: base + 28 };
      }),
    }),
    widget("widget-steps", "steps", "Steps", "noted", {
      stepsToday: 6420,
      stepsGoal: 8000,
      stepsHistory: lastWeek.map(({ n, day }) => {
        const base = day.getDay() === 0 ? 4200 : day.getDay() === 6 ? 5400 : 7300;
        return { date: localDateKey(day), count: Math.max(800, base + ((n * 173) % 1600) - 800) };
      }),
    }),
    widget("widget-milestones", "milestones", "Milestones", "tracking", {
      milestones: seedMilestones.map((milestone) => ({ ...milestone })),
    }),
    widget("widget-neurodivergence", "neurodivergence", "Autism · ADHD · Giftedness", "noted", {}),
  ];
}

/** When the page script loaded; the seed times are taken from it once. */
export const seedLoadedAt = new Date();
export const seedMoodHistory: readonly DatedValue[] = buildSeedMoodHistory(seedLoadedAt);
export const seedSensoryHistory: readonly HourlyValue[] = buildSeedSensoryHistory(seedLoadedAt);
export const seedWidgetItems: readonly BoardItem[] = buildSeedWidgetItems(seedLoadedAt);
