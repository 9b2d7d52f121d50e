// The media strip's rules: its state, when it may open, when it counts as active, the strip of a
// conversation's media with each card's slot and rank, the seat and cascade fade of every card,
// and the arithmetic of its gestures (scrub, fling, wheel and keys). useMediaStrip drives them.
import type { ReelSeat } from "../cards/itemCardProps";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import type { Viewport } from "../ui/geometry";
import { mediaReelStrip, nearestReelIndex, reelSlotSpacing, type MediaReelStrip, type ReelItem } from "../ui/mediaReel";
import { clamp, reelCascadeFade, reelCascadeTiming, reelFriction, reelMotion } from "../ui/motion";
import type { FocusReturnState } from "../ui/spatialFocus";
import { projectedMediaOf } from "../turns/turnProjection";
import type { OverlayBlockers } from "./spatialFocusState";

export type MediaFocusPhase = "closed" | "entering" | "engaged" | "recovering" | "failed";

export type MediaFocusState =
  | { phase: "closed" }
  | {
      phase: Exclude<MediaFocusPhase, "closed">;
      workspaceId: string;
      /** The item the strip opened on. */
      subjectId: string;
      returnState: FocusReturnState;
      message?: string;
    };

export const stripLostMessage = "There is no longer any media to show in this conversation.";
/** How long a failed strip shows its message before it closes. */
export const stripFailMs = reelMotion.exitSeconds * 1000;

/** Besides the focus's blockers, the deck and the focus itself. Together they are every owner of the surface but rest. */
export interface StripBlockers extends OverlayBlockers {
  deckOpen: boolean;
  focusOpen: boolean;
}

export function canOpenMediaStrip(state: MediaFocusState, blockers: StripBlockers): boolean {
  return state.phase === "closed" && !Object.values(blockers).some(Boolean);
}

export type StripActivity = "none" | "engaged" | "leaving";

/** Active on its own conversation while that one is in view: engaged while it enters or rests, else leaving. */
export function stripActivity(state: MediaFocusState, activeId: string, activeIsConversation: boolean): StripActivity {
  if (state.phase === "closed" || !activeIsConversation || state.workspaceId !== activeId) return "none";
  return state.phase === "entering" || state.phase === "engaged" ? "engaged" : "leaving";
}

/** A conversation's laid-out cards in reading order (by y, then x), with their ranks and the media among them. */
export function stripSubjects(entries: readonly LayoutEntry[], workspaceId: string): { ranks: Map<string, number>; subjects: ReelItem[] } {
  const ordered = entries
    .filter((entry) => entry.workspaceId === workspaceId && entry.isIdle !== true && entry.isTemplate !== true)
    .sort((a, b) => a.y - b.y || a.x - b.x);
  const ranks = new Map(ordered.map((entry, rank) => [entry.id, rank]));
  const subjects = ordered.map((entry) => projectedMediaOf(entry)).filter((subject): subject is ReelItem => subject !== null);
  return { ranks, subjects };
}

export interface StripGeometry {
  strip: MediaReelStrip;
  slots: Map<string, number>;
  ranks: Map<string, number>;
  subjectRank: number;
  centerX: number;
  centerY: number;
}

/** The strip of the active conversation's media; none without media or an unmeasured viewport. */
export function stripGeometry(state: MediaFocusState, entries: readonly LayoutEntry[], viewport: Viewport): StripGeometry | null {
  if (state.phase === "closed" || viewport.width <= 0 || viewport.height <= 0) return null;
  const { ranks, subjects } = stripSubjects(entries, state.workspaceId);
  const strip = mediaReelStrip(subjects, viewport);
  if (strip.viability !== "ok") return null;
  return {
    strip,
    slots: new Map(strip.slots.map((slot, index) => [slot.id, index])),
    ranks,
    subjectRank: ranks.get(state.subjectId) ?? 0,
    centerX: viewport.width / 2,
    centerY: state.returnState.scrollTop + viewport.height / 2,
  };
}

/** A media card's seat: its laid-out centre relative to the strip's centre, its size and pose. */
export function reelSeatOf(entry: LayoutEntry, geometry: StripGeometry): ReelSeat | undefined {
  const slot = geometry.slots.get(entry.id);
  if (slot === undefined) return undefined;
  return {
    slot,
    x: entry.x + entry.width / 2 - geometry.centerX,
    y: entry.y + entry.height / 2 - geometry.centerY,
    width: entry.width,
    height: entry.height,
    scale: entry.scale,
    opacity: entry.opacity,
  };
}

/** The base of the cascade's timing, in seconds: the strip's entry or its leaving. */
export function cascadeBaseSeconds(engaged: boolean): number {
  return engaged ? reelMotion.enterSeconds : reelMotion.exitSeconds;
}

export interface CascadeFade {
  opacity: number;
  scale: number;
  delay: number;
  duration: number;
}

/** How a card without a slot fades by its distance in reading order from the strip's subject. */
export function cascadeFadeOf(rank: number, geometry: StripGeometry, engaged: boolean, reducedMotion: boolean): CascadeFade {
  const distance = Math.abs(rank - geometry.subjectRank);
  const fade = reelCascadeFade(engaged ? 1 : 0, distance);
  const { lead, span } = reelCascadeTiming(distance);
  const base = cascadeBaseSeconds(engaged);
  return { ...fade, delay: reducedMotion ? 0 : lead * base, duration: reducedMotion ? 0 : span * base };
}

/** Smoothed velocity after one scrub move, in slots per second. */
export function scrubVelocity(velocity: number, step: number, elapsedMs: number): number {
  const seconds = Math.max(1, elapsedMs) / 1000;
  return velocity * (1 - reelMotion.velocitySmoothing) + (step / seconds) * reelMotion.velocitySmoothing;
}

/** The slots one vertical drag moves: dragging up brings the next medium. */
export function scrubStep(strip: MediaReelStrip, position: number, deltaY: number, zoomScale: number): number {
  return -(deltaY / (zoomScale > 0 ? zoomScale : 1)) / reelSlotSpacing(strip, position);
}

/** The slots one wheel event moves, by its delta mode (pixels, lines, pages). */
export function wheelStep(strip: MediaReelStrip, position: number, deltaY: number, deltaMode: number, viewportHeight: number): number {
  const unit = deltaMode === 1 ? 16 : deltaMode === 2 ? viewportHeight : 1;
  return (deltaY * unit) / reelSlotSpacing(strip, position);
}

export function clampToSlots(strip: MediaReelStrip, position: number): number {
  return clamp(position, 0, Math.max(0, strip.slots.length - 1));
}

/** A release slower than this only snaps. */
export function flingStarts(velocity: number, reducedMotion: boolean): boolean {
  return !reducedMotion && Math.abs(velocity) >= reelMotion.minFlingVelocity;
}

export interface FlingFrame {
  position: number;
  velocity: number;
  /** The fling is over and the strip snaps. */
  done: boolean;
}

/** One frame of a fling: it moves by the velocity, slows by friction and ends at an end or when slow. */
export function flingFrame(strip: MediaReelStrip, position: number, velocity: number, dtSeconds: number): FlingFrame {
  const dt = Math.min(0.05, Math.max(0, dtSeconds));
  const capped = clamp(velocity, -reelMotion.maxFlingVelocity, reelMotion.maxFlingVelocity);
  const moved = position + capped * dt;
  const next = clampToSlots(strip, moved);
  const slowed = capped * reelFriction(dt);
  return { position: next, velocity: slowed, done: next !== moved || Math.abs(slowed) < reelMotion.minFlingVelocity };
}

/** Where a snap glides to, or null when the position is close enough to its slot. */
export function snapTarget(strip: MediaReelStrip, position: number): number | null {
  const nearest = nearestReelIndex(strip, position);
  return Math.abs(nearest - position) >= reelMotion.snapTolerance ? nearest : null;
}

/** The slot a key glides to, or null for a key the strip leaves alone. */
export function stripKeyTarget(
  strip: MediaReelStrip,
  position: number,
  key: { key: string; metaKey: boolean; ctrlKey: boolean; altKey: boolean },
): number | null {
  if (key.metaKey || key.ctrlKey || key.altKey) return null;
  const nearest = nearestReelIndex(strip, position);
  const last = Math.max(0, strip.slots.length - 1);
  switch (key.key) {
    case "ArrowDown":
      return Math.min(last, nearest + 1);
    case "ArrowUp":
      return Math.max(0, nearest - 1);
    case "Home":
      return 0;
    case "End":
      return last;
    default:
      return null;
  }
}
