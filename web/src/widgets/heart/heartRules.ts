// The heart card reads what its item holds; nothing feeds it, so it is drawn as sample data.
import type { BoardItem } from "../../records/boardItem";
import { finiteOrNull } from "../widgetDates";

export const heartTone = "#fb7185";

export interface HeartReading { average: number; current: number; periodS: number }

export function readHeart(item: Pick<BoardItem, "heartRateAvg" | "heartRateLog">): HeartReading {
  const bpms = (item.heartRateLog ?? []).map((entry) => finiteOrNull((entry as { bpm?: unknown } | null)?.bpm)).filter((bpm): bpm is number => bpm !== null);
  const stored = finiteOrNull(item.heartRateAvg);
  const average = stored ?? (bpms.length > 0 ? Math.round(bpms.reduce((sum, bpm) => sum + bpm, 0) / bpms.length) : 0);
  const current = bpms.at(-1) ?? average;
  const periodS = average > 0 ? Math.min(1.4, Math.max(0.6, 60 / average)) : 1;
  return { average, current, periodS };
}

/** A value shown on the card: 72 stands in for a reading of zero. */
export const shownBpm = (value: number): number => (value === 0 ? 72 : Math.round(value));

/** One beat of the monitor trace centred at `c` on a 100 × 40 grid. */
export const beatPath = (c: number): string =>
  `M ${c - 10} 22 L ${c - 7} 22 Q ${c - 6} 19.6 ${c - 5} 22 L ${c - 2} 22 L ${c - 1} 25 L ${c} 8 L ${c + 1} 26 L ${c + 3} 22 Q ${c + 5} 19.6 ${c + 7} 22 L ${c + 10} 22`;

export const tracePath = [10, 30, 50, 70, 90, 110].map(beatPath).join(" ");
