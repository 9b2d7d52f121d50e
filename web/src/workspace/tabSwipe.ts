// The sideways swipe between the top-level tabs: when one may start, which way it goes, how wheel
// and touch deltas grow its runway, where the tab progress follows it and where it lands. Pure;
// useTabSwipe listens to the events and drives the progress.
import { tabSwipe } from "../ui/motion";
import { followFactor, rubberBand, swipeCommits, swipeStep } from "../ui/navigation";
import type { DeckState } from "./deckState";
import type { LibraryBoardState } from "./libraryTab";

export type TabGesture = { direction: 1 | -1; runway: number };

export interface SwipeGate {
  deck: DeckState["kind"];
  column: boolean;
  /** The interaction arbiter's owner: only a conversation at rest gives the swipe way. */
  owner: string;
  /** Index of the current tab among the rail's tabs. */
  index: number;
  tabCount: number;
  onLibrary: boolean;
  board: LibraryBoardState["kind"];
}

/** The direction a swipe of `delta` would take from here, or null when none may start. */
export function swipeDirection(gate: SwipeGate, delta: number): 1 | -1 | null {
  const mayStart = gate.deck === "open" || (gate.column && gate.deck === "closed" && gate.owner === "rest");
  if (!mayStart) return null;
  // A board moving over the library holds the page; outside the column an open one does too.
  if (gate.onLibrary && (gate.board === "opening" || gate.board === "closing" || (!gate.column && gate.board === "open"))) return null;
  return swipeStep(gate.index, delta, gate.tabCount);
}

/** A wheel event that is mostly sideways. */
export function wheelIsSideways(deltaX: number, deltaY: number): boolean {
  return Math.abs(deltaX) > 1.1 * Math.abs(deltaY) && Math.abs(deltaX) >= 1;
}

export type TouchAxis = "x" | "y" | null;

/** A touch locks to an axis after 4 px of movement; dx and dy run from the start to the finger. */
export function touchAxis(dx: number, dy: number): TouchAxis {
  if (Math.hypot(dx, dy) < 4) return null;
  return Math.abs(dx) > Math.abs(dy) ? "x" : "y";
}

/** Moving along the direction lengthens the runway, moving back shortens it, within 0..760 px. */
export function grownRunway(gesture: TabGesture, delta: number): TabGesture {
  const runway = Math.min(tabSwipe.runwayPx, Math.max(0, gesture.runway + delta * gesture.direction));
  return { ...gesture, runway };
}

/** Where the tab progress is drawn while the gesture lives. */
export function followedProgress(index: number, gesture: TabGesture, tabCount: number): number {
  const value = index + gesture.direction * rubberBand(gesture.runway / tabSwipe.runwayPx);
  return Math.min(tabCount - 1, Math.max(0, value));
}

/** One frame of following: an eased step towards the target, snapping when close. */
export function followFrame(current: number, target: number, dt: number): number {
  const next = current + (target - current) * followFactor(Math.min(0.05, dt));
  return Math.abs(target - next) < 0.0005 ? target : next;
}

/** The tab index a finished gesture lands on: one step along it when run far enough, else where it began. */
export function swipeLanding(index: number, gesture: TabGesture, tabCount: number): number {
  if (!swipeCommits(gesture.runway)) return index;
  return Math.min(tabCount - 1, Math.max(0, index + gesture.direction));
}
