// The figures both stream benches print for a run of animation-frame intervals.
export const frameBudgetMs = 1000 / 60;

function quantile(sorted: number[], q: number): number {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? 0;
}

export interface FrameStats {
  median: number;
  p95: number;
  worst: number;
}

export function frameStats(intervals: number[]): FrameStats {
  const sorted = [...intervals].sort((a, b) => a - b);
  return { median: quantile(sorted, 0.5), p95: quantile(sorted, 0.95), worst: sorted.at(-1) ?? 0 };
}

/** Median, p95, worst and how many frames overran the 60 Hz budget by more than a millisecond. */
export function frameFigures(intervals: number[]): string {
  const { median, p95, worst } = frameStats(intervals);
  const over = intervals.filter((interval) => interval > frameBudgetMs + 1).length;
  const share = intervals.length > 0 ? Math.round((100 * over) / intervals.length) : 0;
  return `median ${median.toFixed(1)} ms, p95 ${p95.toFixed(1)} ms, worst ${worst.toFixed(1)} ms; ${over} frames (${share} %) over 16.7 ms`;
}
