import { motionValue } from "motion/react";
import { describe, expect, it } from "vitest";
import { closedComposerSurface, resolveInteractionOwnership, type InteractionSignals } from "../ui/interactionOwnership";
import { spatialFocusTarget } from "../ui/spatialFocus";
import { cardMotion } from "./cardMotion";
import { cardOverlayOf, restingLaneOverlay, type CardOverlayMotion, type LaneOverlay } from "./cardOverlay";
import { stripGeometry } from "./mediaStripState";
import { laidOut } from "./testSupport";

const square = { width: 400, height: 400 };
const message = laidOut("m1", 100);
const other = laidOut("m2", 300);
const picture = laidOut("p1", 500, { picture: square });
const signals: InteractionSignals = { workspaceTransitioning: false, focusPhase: "closed", mediaImportPending: false, composerSurface: closedComposerSurface, searchPhase: "closed", libraryPhase: "closed" };
const viewport = { width: 1000, height: 800 };

/** The motion of a card already seen, at rest, under the overlay's state. */
const restingCardWith = (overlay: CardOverlayMotion) =>
  cardMotion({
    ...{ pose: { x: 0, y: 0, opacity: 1, scale: 1 }, isNew: false, flying: false, flightOrigin: null, promotedMediumIndex: null },
    ...{ heldReply: false, arrivingReply: false, emptyReplyShell: false, silentShell: false, mentionPose: null },
    ...{ composerResting: { x: 0, y: 0, width: 0, height: 0 }, streamingReply: false, reducedMotion: false, overlay },
  });

function focused(phase: "opening" | "open" | "closing" | "failed"): LaneOverlay {
  return {
    ...restingLaneOverlay,
    ownership: resolveInteractionOwnership({ ...signals, focusPhase: phase }),
    focus: { phase, target: spatialFocusTarget(message), returnState: { scrollTop: 0 } },
  };
}

function stripped(engaged: boolean): LaneOverlay {
  const state = { phase: engaged ? "engaged" : "recovering", workspaceId: "chat-a", subjectId: "p1", returnState: { scrollTop: 0 } } as const;
  const geometry = stripGeometry(state, [message, other, picture], viewport)!;
  const drive = { focus: motionValue(0), entry: motionValue(1), strip: geometry.strip, centerX: geometry.centerX, centerY: geometry.centerY };
  return {
    ...restingLaneOverlay,
    ownership: resolveInteractionOwnership({ ...signals, reelPhase: state.phase }),
    reel: { geometry, drive, engaged, currentSubjectId: "p1" },
  };
}

describe("a card under the spatial focus", () => {
  it("is the subject with the focus's phase, or a background card that takes no input and moves quickly", () => {
    const subject = cardOverlayOf(message, focused("open"), false);
    expect([subject.props.spatialFocusRole, subject.props.spatialFocusPhase, subject.interactionDisabled, subject.motion.focusMotion]).toEqual(["subject", "open", false, null]);
    const background = cardOverlayOf(other, focused("open"), false);
    expect([background.props.spatialFocusRole, background.interactionDisabled, background.motion.focusMotion]).toEqual(["background", true, "active"]);
    expect(cardOverlayOf(other, focused("closing"), false).motion.focusMotion).toBe("closing");
  });

  it("shows no phase on the subject of a failed focus", () => {
    expect(cardOverlayOf(message, focused("failed"), false).props.spatialFocusPhase).toBeUndefined();
  });

  it.each([
    ["active", "active", 0.18],
    ["closing", "closing", 0.24],
  ] as const)("moves the other cards over a short ease-out while it is %s", (_name, focusMotion, duration) => {
    const motion = restingCardWith({ cascade: null, comparison: null, focusMotion });
    expect(motion.transition).toMatchObject({ duration });
  });
});

describe("a card under the media strip", () => {
  it("seats a medium in its slot, relative to the strip's centre, driven by the strip", () => {
    const seated = cardOverlayOf(picture, stripped(true), false);
    expect(seated.props.reelSeat).toEqual({ slot: 0, x: 40 + 150 - 500, y: 500 + 50 - 400, width: 300, height: 100, scale: 1, opacity: 1 });
    expect(seated.props.reelDrive?.strip.slots).toHaveLength(1);
    expect([seated.props.reelStripActive, seated.interactionDisabled, seated.motion.cascade]).toEqual([true, false, null]);
  });

  it("fades the other cards behind it, and gives them back as it leaves; a search result keeps its place", () => {
    const behind = cardOverlayOf(message, stripped(true), false);
    expect(behind.props.reelSeat).toBeUndefined();
    expect(behind.interactionDisabled).toBe(true);
    expect(behind.motion.cascade?.opacity).toBeLessThan(0.05);
    expect(cardOverlayOf(message, stripped(false), false).motion.cascade).toMatchObject({ opacity: 1, engaged: false });
    expect(cardOverlayOf(message, stripped(true), true).motion.cascade).toBeNull();
  });

  it("caps the card's pose by the fade and times its opacity and scale by the cascade", () => {
    const overlay = cardOverlayOf(message, stripped(true), false).motion;
    const motion = restingCardWith(overlay);
    expect(motion.animate.opacity).toBe(overlay.cascade?.opacity);
    expect(motion.transition.opacity).toMatchObject({ delay: overlay.cascade?.delay, duration: overlay.cascade?.duration });
  });
});

describe("a card during an evidence comparison", () => {
  it("stands in its column when compared, and steps back out of reach otherwise", () => {
    const overlay: LaneOverlay = { ...restingLaneOverlay, comparison: { ids: ["m2", "m1"], viewport, panelLeft: 0, scrollTop: 200 } };
    expect(cardOverlayOf(message, overlay, false)).toMatchObject({ interactionDisabled: false, motion: { comparison: { y: 296, zIndex: 6101 } } });
    expect(cardOverlayOf(picture, overlay, false)).toMatchObject({ interactionDisabled: true, motion: { comparison: { opacity: 0.035, scale: 0.96 } } });
  });
});
