// The spatial focus's rules: when a focus may open on an object, what a second open of the
// same object does, when the object counts as lost and when a close may finish. The hook in
// useSpatialFocus owns the timers and the page.
import { spatialFocusTarget, type FocusReturnState, type SpatialFocusState, type SpatialFocusTarget } from "../ui/spatialFocus";
import type { BoardItem } from "../records/boardItem";

export const closedSpatialFocus: SpatialFocusState = Object.freeze({ phase: "closed" as const });
export const spatialFocusOpenMs = 400;
/** A close finishes with the zoom's end, never sooner than this and at most at the timer. */
export const spatialFocusCloseMinMs = 260;
export const spatialFocusCloseMaxMs = 900;
export const spatialFocusFailMs = 160;
export const focusLostMessage = "This object is no longer available in the active conversation.";

/** What else holds the conversation and keeps a focus or the media strip from opening. */
export interface OverlayBlockers {
  /** A send flight or a media promotion runs. */
  sending: boolean;
  importPending: boolean;
  switching: boolean;
  /** The active conversation's search is not closed. */
  searchActive: boolean;
  mediaMenuOpen: boolean;
  composerSurfaceOpen: boolean;
}

export type FocusOpening = { kind: "close" } | { kind: "ignore" } | { kind: "open"; target: SpatialFocusTarget };

/** Opening a focus: a second open of the object in focus closes it; anything else in the way refuses. */
export function focusOpening(state: SpatialFocusState, item: BoardItem, blockers: OverlayBlockers & { stripOpen: boolean }): FocusOpening {
  const target = spatialFocusTarget(item);
  if (state.phase === "open" && state.target.nativeItemId === target.nativeItemId) return { kind: "close" };
  if (state.phase !== "closed") return { kind: "ignore" };
  if (Object.values(blockers).some(Boolean)) return { kind: "ignore" };
  return { kind: "open", target };
}

export function openingFocus(target: SpatialFocusTarget, returnState: FocusReturnState): SpatialFocusState {
  return { phase: "opening", target, returnState };
}

/** The object of an opening or open focus is gone: from the conversation in view, or from it altogether. */
export function focusTargetLost(state: SpatialFocusState, activeId: string, shownIds: ReadonlySet<string>): boolean {
  if (state.phase !== "opening" && state.phase !== "open") return false;
  return state.target.workspaceId !== activeId || !shownIds.has(state.target.nativeItemId);
}

/** A removed item takes its focus with it: the focused id is a removed one, or one of its parts ("id::…"). */
export function focusTargetRemoved(state: SpatialFocusState, removedIds: Iterable<string>): boolean {
  if (state.phase === "closed") return false;
  const target = state.target.nativeItemId;
  for (const id of removedIds) if (target === id || target.startsWith(`${id}::`)) return true;
  return false;
}

export function failedFocus(state: SpatialFocusState): SpatialFocusState {
  if (state.phase === "closed") return state;
  return { phase: "failed", target: state.target, returnState: state.returnState, message: focusLostMessage };
}

/** The zoom may end a close early, but not before the minimum; the timer ends it anyway. */
export function mayFinishClose(state: SpatialFocusState, closingSince: number, now: number, reducedMotion: boolean): boolean {
  return state.phase === "closing" && (reducedMotion || now - closingSince >= spatialFocusCloseMinMs);
}

/** The id the layout zooms onto: the focused one, except while the focus closes. */
export function zoomTargetOf(state: SpatialFocusState): string | null {
  return state.phase === "closed" || state.phase === "closing" ? null : state.target.nativeItemId;
}
