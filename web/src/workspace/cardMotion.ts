// How one card of a lane enters, where it animates to, how it moves and how it leaves. A sent
// message flies from the composer to its place; the reply to it waits unseen, 14 px low,
// until the message has landed and then rises; anything else new grows out of the composer.
import type { CardPose } from "../cards/itemCardProps";
import type { HeightFollow } from "../cards/useFollowedHeight";
import type { EntryOrigin } from "../turns/turnEnvironment";
import type { CardOverlayMotion } from "./cardOverlay";
import { bubbleRadius } from "../ui/bubbleGeometry";
import { motionDurations, motionEasings, motionSprings, pageStaggerMs, pageTransition, pageTransitionSeconds, smootherstep } from "../ui/motion";
import { zLayers } from "../ui/zLayers";

type Box = { x: number; y: number; width: number; height: number };

export const heldReplyDrop = 14;
export const emptyShellFadeDelay = 0.26;

export interface CardMotionInput {
  /** The card's laid-out place. */
  pose: CardPose;
  isNew: boolean;
  /** The card is the flying message or one of its promoted media. */
  flying: boolean;
  /** Where its flight starts, when it flies from the composer and the flight is drawn. */
  flightOrigin: Omit<EntryOrigin, "type"> | null;
  /** A promoted medium keeps its origin's size; k staggers its channels. */
  promotedMediumIndex: number | null;
  heldReply: boolean;
  arrivingReply: boolean;
  emptyReplyShell: boolean;
  silentShell: boolean;
  /** Where the mentioned card floats above the composer, when this card is it. */
  mentionPose: CardPose | null;
  composerResting: Box;
  /** The card is a reply still streaming in. */
  streamingReply: boolean;
  reducedMotion: boolean;
  /** What the spatial focus, the media strip and an evidence comparison make of the card. */
  overlay?: CardOverlayMotion;
}

export interface CardMotion {
  initial: CardPose | false;
  animate: CardPose;
  transition: Record<string, unknown>;
  exit: CardPose & { transition: Record<string, unknown> };
  /** How a streaming reply's height follows its text, which grows on every frame. */
  heightFollow: HeightFollow | undefined;
}

const restingSpring = { type: "spring", stiffness: 170, damping: 27, mass: 1.05 } as const;
const still = { duration: 0 };

function pageChannels(delay: number): Record<string, unknown> {
  const seconds = pageTransitionSeconds;
  return {
    x: { duration: seconds, ease: pageTransition.easeX, delay },
    y: { duration: seconds, ease: pageTransition.easeY, delay },
    borderRadius: { duration: seconds, ease: motionEasings.out, delay },
    opacity: { duration: motionDurations.base, ease: "easeInOut", delay },
  };
}

function initialPose(input: CardMotionInput): CardPose | false {
  const { flightOrigin: origin } = input;
  if (origin) {
    const size = input.promotedMediumIndex !== null ? { width: origin.width, height: origin.height } : {};
    return { x: origin.x, y: origin.y + origin.scrollTop, ...size, scale: 1, opacity: 1, rotate: 0, borderRadius: bubbleRadius };
  }
  if (input.flying) return false;
  if (input.arrivingReply) return input.reducedMotion ? false : { ...input.pose, y: (input.pose.y ?? 0) + heldReplyDrop, opacity: 0 };
  if (input.isNew) return { ...input.composerResting, scale: 1, opacity: 1, rotate: 0, borderRadius: 40 };
  return false;
}

function animatePose(input: CardMotionInput): CardPose {
  let pose: CardPose = { ...input.pose };
  if (input.flightOrigin) pose = { ...pose, zIndex: zLayers.sendPromotion };
  if (input.heldReply && !input.reducedMotion) pose = { ...pose, y: (pose.y ?? 0) + heldReplyDrop, opacity: 0, scale: 0.985 };
  const cascade = input.overlay?.cascade;
  if (cascade) pose = { ...pose, opacity: Math.min(pose.opacity ?? 1, cascade.opacity), scale: Math.min(pose.scale ?? 1, cascade.scale) };
  if (input.silentShell) pose = { ...pose, opacity: 0 };
  if (input.mentionPose) pose = { ...pose, ...input.mentionPose };
  if (input.overlay?.comparison) pose = { ...pose, ...input.overlay.comparison };
  return pose;
}

const cascadeEnter = (x: number) => smootherstep(x);
const cascadeLeave = (x: number) => 1 - smootherstep(1 - x);

function transitionOf(input: CardMotionInput): Record<string, unknown> {
  const cascade = input.overlay?.cascade;
  if (cascade) {
    const channel = { delay: cascade.delay, duration: cascade.duration, ease: cascade.engaged ? cascadeEnter : cascadeLeave };
    return { ...(input.reducedMotion ? still : restingSpring), opacity: channel, scale: channel };
  }
  const delay = input.emptyReplyShell ? emptyShellFadeDelay : 0;
  if (input.arrivingReply) {
    if (input.reducedMotion) return { duration: 0, opacity: { duration: 0, delay } };
    return { ...motionSprings.pillowy, opacity: { duration: motionDurations.quick, ease: motionEasings.out, delay } };
  }
  if (input.flightOrigin) return pageChannels(((input.promotedMediumIndex ?? 0) * pageStaggerMs) / 1000);
  if (input.isNew && !input.flying) {
    if (!input.reducedMotion) return pageChannels(0);
    return {
      ...motionSprings.default,
      x: { type: "spring", stiffness: 65, damping: 18, mass: 1 },
      y: { type: "spring", stiffness: 140, damping: 22, mass: 1 },
      opacity: { duration: 0.3 },
    };
  }
  if (input.reducedMotion) return still;
  const focusMotion = input.overlay?.focusMotion;
  if (focusMotion) return { duration: focusMotion === "closing" ? 0.24 : 0.18, ease: motionEasings.out };
  return restingSpring;
}

function exitOf(input: CardMotionInput): CardMotion["exit"] {
  if (input.emptyReplyShell) return { opacity: 0, transition: { duration: motionDurations.instant, ease: motionEasings.out } };
  return {
    opacity: 0,
    scale: 0.85,
    y: (input.pose.y ?? 0) + 40,
    transition: input.reducedMotion ? still : { duration: 0.3, ease: motionEasings.out },
  };
}

/** The spring of the height channel of the card's transition, or at once under reduced motion. */
export function heightFollowOf(
  input: Pick<CardMotionInput, "streamingReply" | "reducedMotion" | "arrivingReply" | "flightOrigin" | "isNew">,
): HeightFollow | undefined {
  if (!input.streamingReply) return undefined;
  if (input.reducedMotion) return "instant";
  if (input.arrivingReply) return motionSprings.pillowy;
  if (input.flightOrigin || input.isNew) return undefined;
  return restingSpring;
}

export function cardMotion(input: CardMotionInput): CardMotion {
  return { initial: initialPose(input), animate: animatePose(input), transition: transitionOf(input), exit: exitOf(input), heightFollow: heightFollowOf(input) };
}

/** The mentioned card floats 240 × 200 just above the composer's centre. */
export function mentionPoseAbove(composer: Box): CardPose {
  return {
    width: 240,
    height: 200,
    x: composer.x + composer.width / 2 - 120,
    y: composer.y - 224,
    zIndex: 2000,
    scale: 1,
    rotate: 0,
    opacity: 1,
  };
}

/** A reply arrives when it is new or was held until now, and it is not the user's own message. */
export function isArrivingReply(input: { isNew: boolean; wasHeld: boolean; flying: boolean; mine: boolean }): boolean {
  return (input.isNew || input.wasHeld) && !input.flying && !input.mine;
}

/** The clinician's own message: by its author role, or on older items by the patient-side key. */
export function isOwnMessage(item: { authorRole?: string; assignedTo?: string | null }): boolean {
  return item.authorRole !== undefined ? item.authorRole === "patient" : item.assignedTo === "O";
}
