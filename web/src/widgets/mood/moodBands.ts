// The seven mood bands: the face and line a value shows, and the value a chip sets.

export interface MoodBand { lower: number; upper: number; preset: number; face: string; line: string; tone: string }

export const moodBands: readonly MoodBand[] = [
  { lower: 0, upper: 12, preset: 6, face: "( ╥﹏╥ )", line: "flat as a parking lot", tone: "#94a3b8" },
  { lower: 13, upper: 28, preset: 20, face: "( ´°ω°` )", line: "soft hoodie kind of day", tone: "#a3b8d4" },
  { lower: 29, upper: 44, preset: 36, face: "( ◔_◔ )", line: "meh, but stable", tone: "#94a3b8" },
  { lower: 45, upper: 58, preset: 52, face: "( ◡_◡ )", line: "all systems nominal", tone: "#fcd34d" },
  { lower: 59, upper: 72, preset: 66, face: "( ◕‿◕ )", line: "pleasantly buzzing", tone: "#fdba74" },
  { lower: 73, upper: 86, preset: 80, face: "(◍•ᴗ•◍)", line: "chuffed about something small", tone: "#fda4af" },
  { lower: 87, upper: 100, preset: 94, face: "(ﾉ◕ヮ◕)ﾉ", line: "UNHINGED IN A GOOD WAY", tone: "#f43f5e" },
];

export const defaultMood = 55;

/** A value in no band (out of range, or a fraction between two) reads as the middle band. */
export function moodBandOf(value: number): MoodBand {
  return moodBands.find((band) => band.lower <= value && value <= band.upper) ?? moodBands[3];
}

/** Where a pointer at `x` aims on a slider spanning `left`..`left + width`, 0..100. */
export function moodAimAt(x: number, left: number, width: number): number {
  if (width <= 0) return 0;
  return Math.min(1, Math.max(0, (x - left) / width)) * 100;
}
