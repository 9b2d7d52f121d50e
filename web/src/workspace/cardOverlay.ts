// What the overlays of the conversation in view make of one card: its role in a spatial focus,
// its seat in the media strip or its fade behind it, its place in an evidence comparison, and
// whether it takes input while an overlay owns the surface.
import type { CardPose, ItemCardProps } from "../cards/itemCardProps";
import type { ReelDrive } from "../cards/reelSeatPose";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import type { Viewport } from "../ui/geometry";
import { isItemInteractive, type InteractionOwnership } from "../ui/interactionOwnership";
import { focusedItemId, type SpatialFocusState } from "../ui/spatialFocus";
import { comparedAwayPose, comparedPose } from "./evidenceComparison";
import { cascadeFadeOf, reelSeatOf, type CascadeFade, type StripGeometry } from "./mediaStripState";

export interface LaneOverlay {
  ownership: InteractionOwnership;
  focus: SpatialFocusState;
  reel: { geometry: StripGeometry; drive: ReelDrive; engaged: boolean; currentSubjectId: string | null } | null;
  /** The compared ids still shown, in order. */
  comparison: { ids: readonly string[]; viewport: Viewport; panelLeft: number; scrollTop: number } | null;
  selection: ReadonlySet<string>;
  reducedMotion: boolean;
}

/** A lane out of view: no overlay reaches its cards. */
export const restingLaneOverlay: LaneOverlay = {
  ownership: { owner: "rest", phase: "rest", blocksConversationLane: false, blocksWorkspaceSwitch: false, laneLifted: false, laneQuieted: false },
  focus: { phase: "closed" },
  reel: null,
  comparison: null,
  selection: new Set(),
  reducedMotion: false,
};

export interface CardOverlayMotion {
  /** The fade of a card behind the media strip, and whether the strip enters or leaves. */
  cascade: (CascadeFade & { engaged: boolean }) | null;
  /** Where an evidence comparison puts the card. */
  comparison: CardPose | null;
  /** Other cards move quickly while a focus is active, a little slower while it closes. */
  focusMotion: "active" | "closing" | null;
}

export interface CardOverlay {
  props: Pick<ItemCardProps, "spatialFocusPhase" | "spatialFocusRole" | "reelSeat" | "reelDrive" | "reelStripActive" | "isSelected">;
  interactionDisabled: boolean;
  motion: CardOverlayMotion;
}

export function cardOverlayOf(entry: LayoutEntry, overlay: LaneOverlay, isSearchResult: boolean): CardOverlay {
  const { focus, reel, comparison } = overlay;
  const targetId = focusedItemId(focus);
  const isTarget = targetId === entry.id;
  const props: CardOverlay["props"] = { isSelected: overlay.selection.has(entry.id) };
  if (focus.phase !== "closed") {
    props.spatialFocusRole = isTarget ? "subject" : "background";
    if (isTarget && focus.phase !== "failed") props.spatialFocusPhase = focus.phase;
  }
  const motion: CardOverlayMotion = {
    cascade: null,
    comparison: null,
    focusMotion: focus.phase === "closed" || isTarget ? null : focus.phase === "closing" ? "closing" : "active",
  };
  if (reel) {
    props.reelStripActive = true;
    const seat = reelSeatOf(entry, reel.geometry);
    const rank = reel.geometry.ranks.get(entry.id);
    if (seat) {
      props.reelSeat = seat;
      props.reelDrive = reel.drive;
    } else if (rank !== undefined && !isSearchResult) {
      motion.cascade = { ...cascadeFadeOf(rank, reel.geometry, reel.engaged, overlay.reducedMotion), engaged: reel.engaged };
    }
  }
  let comparedAway = false;
  if (comparison && comparison.ids.length > 0) {
    const k = comparison.ids.indexOf(entry.id);
    comparedAway = k < 0;
    motion.comparison = comparedAway ? comparedAwayPose : comparedPose(k, comparison.ids.length, comparison.viewport, comparison.panelLeft, comparison.scrollTop);
  }
  const owner = overlay.ownership.owner;
  const heldByOverlay =
    (owner === "spatial-focus" || owner === "media-reel") &&
    !isItemInteractive(overlay.ownership, { isSearchResult, isFocusTarget: isTarget, isReelSubject: reel?.currentSubjectId === entry.id });
  return { props, interactionDisabled: comparedAway || heldByOverlay, motion };
}
