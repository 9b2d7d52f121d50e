// The rail probe's rules: the layout values it watches each frame, when a change counts as a
// jump (a discontinuity) and how the jumps seen are reported once the page is still again.

export type ChannelUnit = "px" | "x";

export const railProbeChannels: ReadonlyArray<{ readonly name: string; readonly unit: ChannelUnit }> = [
  { name: "deckProgress", unit: "x" },
  { name: "scrollTop", unit: "px" },
  { name: "peekScroll", unit: "px" },
  { name: "dockCollapse", unit: "x" },
  { name: "camX", unit: "px" },
  { name: "camY", unit: "px" },
  { name: "camScale", unit: "x" },
  { name: "lane.top", unit: "px" },
  { name: "lane.left", unit: "px" },
  { name: "lane.width", unit: "px" },
  { name: "composer.top", unit: "px" },
  { name: "composer.left", unit: "px" },
  { name: "composer.width", unit: "px" },
  { name: "composer.parentDepth", unit: "x" },
];

export const railProbeLimits = {
  threshold: { px: 12, x: 0.05 },
  jumpFactor: 6,
  history: 12,
  quietFrames: 20,
  /** A change smaller than this is no movement. */
  stillness: 0.0001,
  shownLines: 6,
} as const;

export type Discontinuity = { frame: number; channel: string; from: number; to: number; delta: number };

export type RailReport = { overlay: string; title: string; lines: string[] };

export const railProbeWatching = "rail probe: watching";

const oneDecimal = (value: number) => value.toFixed(1);

/** One line per frame that jumped, in the order seen. */
export function discontinuityLines(found: readonly Discontinuity[]): string[] {
  const byFrame = new Map<number, string[]>();
  for (const jump of found) {
    const entry = `${jump.channel} ${oneDecimal(jump.from)}→${oneDecimal(jump.to)} (Δ${oneDecimal(jump.delta)})`;
    byFrame.set(jump.frame, [...(byFrame.get(jump.frame) ?? []), entry]);
  }
  return [...byFrame].map(([frame, entries]) => `frame ${frame}: ${entries.join(", ")}`);
}

export function railReport(found: readonly Discontinuity[]): RailReport {
  const lines = discontinuityLines(found);
  const count = lines.length;
  return {
    overlay: `rail probe — ${count} discontinuit${count === 1 ? "y" : "ies"}\n${lines.slice(-railProbeLimits.shownLines).join("\n")}`,
    title: `[rail probe] ${count} discontinuities`,
    lines,
  };
}

function median(deltas: readonly number[]): number {
  if (deltas.length === 0) return 0;
  const sorted = [...deltas].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/** Watches the channels frame by frame; `observe` takes one reading per channel, in table order. */
export function createRailWatch() {
  let frame = 0;
  let quiet = 0;
  let found: Discontinuity[] = [];
  const previous: Array<number | undefined> = [];
  const histories: number[][] = railProbeChannels.map(() => []);

  return {
    observe(readings: readonly number[]): RailReport | null {
      frame += 1;
      let moving = false;
      railProbeChannels.forEach((channel, index) => {
        const value = readings[index];
        const before = previous[index];
        previous[index] = value;
        if (before === undefined || !Number.isFinite(value) || !Number.isFinite(before)) return;
        const delta = Math.abs(value - before);
        if (delta > railProbeLimits.stillness) moving = true;
        const threshold = railProbeLimits.threshold[channel.unit];
        const history = histories[index];
        const usual = median(history);
        if (delta > threshold && (history.length < 3 || delta > Math.max(threshold, usual * railProbeLimits.jumpFactor))) {
          found.push({ frame, channel: channel.name, from: before, to: value, delta });
        }
        history.push(delta);
        if (history.length > railProbeLimits.history) history.shift();
      });
      quiet = moving ? 0 : quiet + 1;
      if (quiet !== railProbeLimits.quietFrames || found.length === 0) return null;
      const report = railReport(found);
      found = [];
      return report;
    },
  };
}
