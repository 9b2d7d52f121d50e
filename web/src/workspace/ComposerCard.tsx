// The composer card, rendered into the portal that hops between the root slot and the lane.
// Its key never changes, so it keeps its text, focus and selection across conversations and
// hops; the wrapper follows the host (fixed at the root, absolute over a lane) and the motion
// layer fades and sinks it as the deck opens and drops it while a sent message flies away. Both
// are boxes of no size at the host's corner, the card placed from there: a layer over the whole
// window is composited again on every frame the desktop window draws, whatever changed.
import { animate, motion, useMotionValue, useTransform, type MotionValue } from "motion/react";
import { useCallback, useEffect, useRef } from "react";
import { createPortal } from "react-dom";
import { ItemCard } from "../cards/ItemCard";
import type { CardPose, ItemCardProps } from "../cards/itemCardProps";
import type { Viewport } from "../ui/geometry";
import { composerHopDurations } from "../deck/deckLanePose";
import { canvasEaseInOut, canvasEaseOut, canvasSprings, motionSprings, progressRamp } from "../ui/motion";
import { zLayers } from "../ui/zLayers";
import type { ComposerFrame } from "./composerFrame";

const dropSpring = { type: "spring", stiffness: 90, damping: 20, mass: 1.1 } as const;
const frameSpring = { type: "spring", stiffness: 160, damping: 24, mass: 1.05 } as const;

/** How far the composer drops while a sent message leaves it: below the viewport edge. */
export function composerDropDistance(viewportHeight: number, composerTop: number): number {
  return Math.max(96, viewportHeight - composerTop + 24);
}

export interface ComposerLift {
  lift: MotionValue<number>;
  /** Drops the composer and springs it back after the delay; settled runs when it is back. */
  drop(distance: number, delaySeconds: number, settled: () => void): void;
  /** Springs it back at once. */
  restore(settled: () => void): void;
}

export function useComposerLift(): ComposerLift {
  const lift = useMotionValue(0);
  const running = useRef<ReturnType<typeof animate> | null>(null);
  const springBack = useCallback(
    (delay: number, settled: () => void) => {
      running.current?.stop();
      running.current = animate(lift, 0, { ...dropSpring, delay, onComplete: settled });
    },
    [lift],
  );
  const drop = useCallback(
    (distance: number, delaySeconds: number, settled: () => void) => {
      running.current?.stop();
      lift.set(distance);
      springBack(delaySeconds, settled);
    },
    [lift, springBack],
  );
  const restore = useCallback((settled: () => void) => springBack(0, settled), [springBack]);
  return { lift, drop, restore };
}

export interface ComposerCardProps {
  portal: HTMLElement | null;
  hostedInLane: boolean;
  hopping: boolean;
  frame: ComposerFrame;
  viewport: Viewport;
  searchOpen: boolean;
  overlayHold: boolean;
  switching: boolean;
  /** The composer hops to the conversation picked in the list: it fades out and back in. */
  railHop: boolean;
  deckProgress: MotionValue<number>;
  lift: MotionValue<number>;
  reducedMotion: boolean;
  card: Omit<ItemCardProps, "animate" | "initial" | "transition">;
}

function composerTransition(reducedMotion: boolean, searchOpen: boolean): Record<string, unknown> {
  if (reducedMotion) return { duration: 0 };
  if (searchOpen) return canvasSprings.search;
  const stretch = motionSprings.stretch;
  return { ...frameSpring, scale: stretch, width: stretch, height: stretch, x: stretch, y: stretch, opacity: { duration: 0.35, ease: "easeOut" } };
}

export function ComposerCard(props: ComposerCardProps) {
  const { portal, frame, viewport, searchOpen, overlayHold, switching, reducedMotion } = props;
  const ramp = useTransform(props.deckProgress, (progress) => progressRamp(progress, 0, 0.42));
  const hopOpacity = useMotionValue(1);
  useEffect(() => {
    if (!props.railHop || reducedMotion) return;
    const out = animate(hopOpacity, [1, 0], { duration: composerHopDurations.out, ease: canvasEaseInOut });
    let back: ReturnType<typeof animate> | null = null;
    void out.then(() => (back = animate(hopOpacity, 1, { duration: composerHopDurations.in, ease: canvasEaseOut })));
    return () => {
      out.stop();
      back?.stop();
      hopOpacity.set(1);
    };
  }, [props.railHop, reducedMotion, hopOpacity]);
  const opacity = useTransform([ramp, hopOpacity], ([r, hop]: number[]) => (1 - r) * hop);
  const y = useTransform([ramp, props.lift], ([r, lift]: number[]) => 96 * r + lift);
  // The card rises from below the viewport once, when the workspace first shows it.
  const initial = useRef<CardPose | false>(
    reducedMotion ? false : { x: frame.x, y: viewport.height + 64, width: frame.width, height: frame.height, scale: frame.scale },
  );
  if (!portal) return null;
  const animateTo = {
    x: frame.x,
    y: frame.y,
    width: frame.width,
    height: frame.height,
    scale: frame.scale,
    borderRadius: searchOpen ? 32 : 26,
    opacity: overlayHold ? 0 : switching ? 0.35 : 1,
  };
  return createPortal(
    <div
      className={`pointer-events-none ${props.hostedInLane ? "absolute" : "fixed"} top-0 left-0`}
      data-composer-hop={props.hopping ? "" : undefined}
      inert={overlayHold}
      style={{ zIndex: zLayers.nativeComposer }}
    >
      <motion.div className="absolute top-0 left-0" style={{ opacity, y }}>
        <div className="pointer-events-auto contents">
          <ItemCard
            key="conversation-composer"
            {...props.card}
            initial={initial.current}
            animate={animateTo}
            transition={composerTransition(reducedMotion, searchOpen)}
          />
        </div>
      </motion.div>
    </div>,
    portal,
  );
}
