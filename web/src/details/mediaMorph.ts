// The media tile opening in place into the grid of all media, and back: its states, how long a
// run takes from where the progress stands, and the frame drawn at each progress.
import type { Rect } from "../ui/geometry";
import { progressRamp } from "../ui/motion";

export type MediaMorphState = { kind: "resting" } | { kind: "expanding" | "expanded" | "collapsing"; tile: Rect };

export const morphExpandSeconds = 0.4;
export const morphCollapseSeconds = 0.48;
export const morphRadius = 28;
const rampStart = 0.08;
const rampEnd = 0.9;

/** A run over what is left of the way: never under a fifth of the base, eased by the 0.85 power. */
export function morphDuration(base: number, remaining: number): number {
  return base * Math.max(0.2, Math.min(1, Math.abs(remaining))) ** 0.85;
}

export interface MorphFrame extends Rect {
  radius: number;
  contentScale: number;
  clipInset: number;
}

export function morphFrame(progress: number, tile: Rect, detail: Rect): MorphFrame {
  const a = progressRamp(Math.min(1, Math.max(0, progress)), rampStart, rampEnd);
  const mix = (from: number, to: number) => from + (to - from) * a;
  const width = mix(tile.width, detail.width);
  return {
    x: mix(tile.x, detail.x),
    y: mix(tile.y, detail.y),
    width,
    height: mix(tile.height, detail.height),
    radius: morphRadius,
    contentScale: detail.width === 0 ? 1 : width / detail.width,
    clipInset: 0,
  };
}

/** The fades of the morph: the tile's face leaves, the grid arrives, the bar comes last, the rest dims. */
export function morphOpacities(progress: number): { face: number; grid: number; bar: number; others: number } {
  return {
    face: 1 - progressRamp(progress, 0, 0.16),
    grid: progressRamp(progress, 0.04, 0.16),
    bar: progressRamp(progress, 0.6, 0.95),
    others: 1 - progressRamp(progress, 0, 0.34),
  };
}

export type MorphEscape = "close" | "collapse";

/** Escape at rest or during a collapse closes the surface; with the grid opening or open it goes back. */
export function morphEscape(state: MediaMorphState): MorphEscape {
  return state.kind === "expanding" || state.kind === "expanded" ? "collapse" : "close";
}
