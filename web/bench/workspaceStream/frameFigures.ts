// The figures both stream benches print for a run of animation-frame intervals.
export const frameBudgetMs = 1000 / 60;

function quantile(sorted: number[], q: number): number {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? 0;
}

/** Median, p95, worst and how many frames overran the 60 Hz budget by more than a millisecond. */
export function frameFigures(intervals: number[]): string {
  const sorted = [...intervals].sort((a, b) => a - b);
  const over = intervals.filter((interval) => interval > frameBudgetMs + 1).length;
  const share = intervals.length > 0 ? Math.round((100 * over) / intervals.length) : 0;
  return `median ${quantile(sorted, 0.5).toFixed(1)} ms, p95 ${quantile(sorted, 0.95).toFixed(1)} ms, worst ${(sorted.at(-1) ?? 0).toFixed(1)} ms; ${over} frames (${share} %) over 16.7 ms`;
}
