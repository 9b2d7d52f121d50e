// What the media strip's navigation bar reads: where the strip stands and which steps it offers.

export function stripCounterText(index: number, count: number): string {
  return `${index + 1} / ${count}`;
}

export function stripSteps(index: number, count: number): { previous: boolean; next: boolean } {
  return { previous: index > 0, next: index < count - 1 };
}
