// The persona carousel's track rules: slots, where an offset snaps, how far a wheel turn or a
// drag moves it and how much the glyphs tilt while it moves. No choice at all means no move.
import { clamp } from "../ui/motion";
import type { CarouselPhase } from "./railState";

/** The distance between neighbouring glyphs on the track. */
export const carouselSlot = 176;
export const maxTiltDegrees = 6;
/** A step or a jump tilts the glyphs this far before they spring back. */
export const stepTiltDegrees = 5;
/** A pointer counts as dragging once it has left its start by more than this. */
export const dragThresholdPx = 10;
/** Clicks right after a drag are the drag's own release. */
export const dragClickGuardMs = 120;
export const wheelSettleMs = 220;
const releaseReachMs = 170;
const wheelGain = 0.46;
const lineHeightPx = 16;

export interface ModelSelectorState {
  phase: CarouselPhase;
  /** The persona current when the carousel opened. */
  openingChoiceId: string;
  /** The persona in the middle. */
  previewChoiceId: string;
  /** The side the last move came from. */
  direction: -1 | 0 | 1;
}

export const closedSelector: ModelSelectorState = Object.freeze({ phase: "closed", openingChoiceId: "", previewChoiceId: "", direction: 0 });

/** The track offset that puts choice `index` in the middle. */
export function slotOffset(index: number): number {
  return index === 0 ? 0 : -index * carouselSlot;
}

/** The track never leaves the first and last choice. */
export function clampOffset(offset: number, count: number): number {
  return clamp(offset, slotOffset(Math.max(0, count - 1)), 0);
}

/** The choice nearest to the offset, or null when there is none. */
export function snapIndex(offset: number, count: number): number | null {
  if (count <= 0) return null;
  return clamp(Math.round(-offset / carouselSlot), 0, count - 1);
}

/** Where a released drag comes to rest: it carries on as far as its speed takes it in 170 ms. */
export function releaseTarget(offset: number, velocityPxPerMs: number): number {
  return offset + velocityPxPerMs * releaseReachMs;
}

export function directionOf(change: number): -1 | 0 | 1 {
  return change > 0 ? 1 : change < 0 ? -1 : 0;
}

export interface WheelInput {
  deltaX: number;
  deltaY: number;
  /** 0 pixels, 1 lines, 2 pages, as the wheel event reports it. */
  deltaMode: number;
}

/** The wheel's turn in pixels along its stronger axis. */
export function wheelPixels(input: WheelInput, windowHeight: number): number {
  const delta = Math.abs(input.deltaX) > Math.abs(input.deltaY) ? input.deltaX : input.deltaY;
  const unit = input.deltaMode === 1 ? lineHeightPx : input.deltaMode === 2 ? Math.max(320, 0.72 * windowHeight) : 1;
  return delta * unit;
}

/** Whether the carousel takes the turn: towards the outside at either end it is left to the page. */
export function wheelTaken(pixels: number, index: number, count: number): boolean {
  if (count <= 0 || pixels === 0) return false;
  return !(pixels < 0 && index <= 0) && !(pixels > 0 && index >= count - 1);
}

/** The offset after a wheel turn of `pixels`. */
export function wheelOffset(offset: number, pixels: number, count: number): number {
  return clampOffset(offset - pixels * wheelGain, count);
}

export const wheelTilt = (pixels: number) => clamp(0.05 * pixels, -maxTiltDegrees, maxTiltDegrees);
export const dragTilt = (deltaX: number) => clamp(0.16 * deltaX, -maxTiltDegrees, maxTiltDegrees);
