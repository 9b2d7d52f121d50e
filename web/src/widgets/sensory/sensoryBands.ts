// The seven sensory load bands, the eyes and mouth a level gives the characters, and the tick.

export interface SensoryBand { max: number; tone: string; label: string; hint: string }

export const sensoryBands: readonly SensoryBand[] = [
  { max: 14, tone: "#06b6d4", label: "asleep", hint: "a rare and tender quiet." },
  { max: 30, tone: "#22d3ee", label: "still & quiet", hint: "good for thinking." },
  { max: 46, tone: "#818cf8", label: "mild static", hint: "fine, but track it." },
  { max: 62, tone: "#a78bfa", label: "getting busier", hint: "one less tab." },
  { max: 76, tone: "#fdba74", label: "getting loud", hint: "breathe. step outside." },
  { max: 90, tone: "#fb7185", label: "too much", hint: "headphones, low light, NOW." },
  { max: 100, tone: "#f43f5e", label: "overloaded", hint: "permission to leave the room." },
];

export const defaultSensoryLevel = 35;

export function sensoryBandOf(level: number): SensoryBand {
  return sensoryBands.find((band) => band.max >= level) ?? sensoryBands[sensoryBands.length - 1];
}

const byThreshold = (level: number, steps: ReadonlyArray<readonly [number, string]>, last: string) =>
  steps.find(([max]) => level <= max)?.[1] ?? last;

export const sensoryEyes = (level: number): string =>
  byThreshold(level, [[14, "-"], [46, "o"], [62, "O"], [76, "@"], [90, "*"]], "x");

// The mouth opens later than the eyes widen: its fifth step is 80, the eyes' 76.
export const sensoryMouth = (level: number): string =>
  byThreshold(level, [[14, "_"], [30, "w"], [46, "ᴗ"], [62, "o"], [80, "O"]], "A");

/** The characters animate faster as the load rises. */
export const sensoryTickMs = (level: number): number => Math.max(220, 1400 - 8 * level);

/** The level a pointer at `y` sets on a gauge spanning `top`..`top + height`; null on a gauge of no height. */
export function sensoryLevelAt(y: number, top: number, height: number): number | null {
  if (height <= 0) return null;
  return Math.round(100 * (1 - Math.min(1, Math.max(0, (y - top) / height))));
}
