// The media strip of the conversation in view: every medium as a vertical strip that enters from
// the lane, is scrubbed, flung, wheeled and stepped by key, and leaves over a short recovery. A
// strip whose media vanish says so and closes. Its rules are in mediaStripState, its motion in
// stripDriver; the strip's geometry comes from the layout once the lanes have it (useMediaStripStage).
import { useMotionValue, type MotionValue } from "motion/react";
import { useEffect, useMemo, useRef, useState, type RefObject } from "react";
import { useStableCallbacks } from "../lib/stableValues";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import { mediaFocusRecoverMs } from "../turns/turnProjection";
import { systemClock, systemFrames, systemTimers } from "../turns/ports";
import { interactiveSelector, isTouchPointer } from "../ui/doubleTap";
import type { Viewport } from "../ui/geometry";
import { reelMotion } from "../ui/motion";
import { focusCardOf } from "./overlayReturn";
import {
  canOpenMediaStrip,
  scrubStep,
  scrubVelocity,
  stripActivity,
  stripFailMs,
  stripGeometry,
  stripKeyTarget,
  stripLostMessage,
  wheelStep,
  type MediaFocusState,
  type StripActivity,
  type StripBlockers,
  type StripGeometry,
} from "./mediaStripState";
import { createStripDriver, type StripDriver } from "./stripDriver";
import { useOverlayRuns, type OverlayRunsHost } from "./useOverlayRuns";

export interface MediaStripHost extends OverlayRunsHost {
  /** Read when the strip opens: the spatial focus decides after this hook has run. */
  blockers(): StripBlockers;
}

export interface MediaStrip {
  state: MediaFocusState;
  activity: StripActivity;
  /** The strip position, a fractional slot index, and the entry progress from 0 to 1. */
  position: MotionValue<number>;
  entry: MotionValue<number>;
  /** The rounded position. */
  index: number;
  openMediaStrip(workspaceId: string, subjectId: string, startIndex: number): boolean;
  closeMediaStrip(): void;
  glideMediaStrip(index: number): void;
  /** The media are gone: the strip says so, then closes. */
  failMediaStrip(): void;
  /** A switch clears the strip at once. */
  clearMediaStrip(): void;
  driver: StripDriver;
  /** The strip of the current layout, for the driver; set by the stage. */
  geometry: RefObject<StripGeometry | null>;
  /** Set after a scrub: the click that ends it is swallowed. */
  swallowClick: RefObject<boolean>;
}

const closedStrip: MediaFocusState = { phase: "closed" };

export function useMediaStrip(host: MediaStripHost): MediaStrip {
  const [state, setState] = useState<MediaFocusState>(closedStrip);
  const [index, setIndex] = useState(0);
  const position = useMotionValue(0);
  const entry = useMotionValue(0);
  const latest = useRef({ host, state });
  latest.current = { host, state };
  const geometry = useRef<StripGeometry | null>(null);
  const swallowClick = useRef(false);
  const runs = useOverlayRuns(host);
  const [driver] = useState(() =>
    createStripDriver({
      position,
      entry,
      strip: () => geometry.current?.strip ?? null,
      reducedMotion: () => latest.current.host.reducedMotion,
      frames: systemFrames,
      clock: systemClock,
      timers: systemTimers,
    }),
  );
  useEffect(() => () => driver.dispose(), [driver]);
  useEffect(() => position.on("change", (value) => setIndex(Math.max(0, Math.round(value)))), [position]);

  const put = (next: MediaFocusState) => {
    latest.current.state = next;
    setState(next);
  };
  const closeAndRestore = () => {
    runs.cancel();
    put(closedStrip);
    runs.restore();
  };

  const operations = useStableCallbacks({
    openMediaStrip: (workspaceId: string, subjectId: string, startIndex: number) => {
      const { host: now, state: current } = latest.current;
      if (!canOpenMediaStrip(current, now.blockers())) return false;
      driver.stop();
      position.set(startIndex);
      setIndex(Math.max(0, Math.round(startIndex)));
      runs.cancel();
      put({ phase: "entering", workspaceId, subjectId, returnState: runs.remember() });
      runs.nextFrame(() => focusCardOf(subjectId));
      return true;
    },
    closeMediaStrip: () => {
      const current = latest.current.state;
      if (current.phase === "closed" || current.phase === "recovering" || current.phase === "failed") return;
      if (latest.current.host.reducedMotion) {
        closeAndRestore();
        return;
      }
      put({ ...current, phase: "recovering" });
      runs.after(mediaFocusRecoverMs, closeAndRestore);
    },
    glideMediaStrip: (slot: number) => {
      driver.stop();
      driver.glideTo(slot);
    },
    failMediaStrip: () => {
      const current = latest.current.state;
      if (current.phase !== "entering" && current.phase !== "engaged") return;
      put({ ...current, phase: "failed", message: stripLostMessage });
      runs.after(stripFailMs, closeAndRestore);
    },
    clearMediaStrip: () => {
      runs.cancel();
      runs.forget();
      driver.dispose();
      entry.set(0);
      if (latest.current.state.phase !== "closed") put(closedStrip);
    },
  });

  // The entry progress follows the phase; reaching 1 while entering engages the strip.
  const phase = state.phase;
  useEffect(() => {
    const entering = phase === "entering" || phase === "engaged";
    driver.enter(entering ? 1 : 0, entering ? reelMotion.enterSeconds : reelMotion.exitSeconds, () => {
      const current = latest.current.state;
      if (current.phase === "entering") put({ ...current, phase: "engaged" });
    });
  }, [phase, driver]);

  const activity = stripActivity(state, host.activeId, true);
  return { state, activity, position, entry, index, driver, geometry, swallowClick, ...operations };
}

/**
 * The strip over the current layout: its geometry for the cards and the driver, the failure when
 * the media vanish, and the gestures and keys on the scroller and the window while it is engaged.
 */
export function useMediaStripStage(strip: MediaStrip, options: { entries: readonly LayoutEntry[]; viewport: Viewport; scroller: RefObject<HTMLElement | null> }): StripGeometry | null {
  const { state, activity } = strip;
  const { entries, viewport, scroller } = options;
  const geometry = useMemo(() => (activity === "none" ? null : stripGeometry(state, entries, viewport)), [activity, state, entries, viewport]);
  strip.geometry.current = geometry;
  const lost = activity === "engaged" && geometry === null && viewport.width > 0;
  const { failMediaStrip } = strip;
  useEffect(() => {
    if (lost) failMediaStrip();
  }, [lost, failMediaStrip]);

  const engaged = activity === "engaged" && geometry !== null && (state.phase === "entering" || state.phase === "engaged");
  const latest = useRef(strip);
  latest.current = strip;
  useEffect(() => {
    const element = scroller.current;
    if (!engaged || !element) return;
    const { driver, position, swallowClick } = latest.current;
    let gesture: { id: number; startY: number; lastY: number; lastAt: number; velocity: number; scrubbing: boolean } | null = null;

    const onPointerDown = (event: PointerEvent) => {
      if (!isTouchPointer(event.pointerType) && event.button !== 0) return;
      if (event.target instanceof Element && event.target.closest(interactiveSelector)) return;
      driver.stop();
      gesture = { id: event.pointerId, startY: event.clientY, lastY: event.clientY, lastAt: systemClock.now(), velocity: 0, scrubbing: false };
    };
    const onPointerMove = (event: PointerEvent) => {
      const reel = latest.current.geometry.current;
      if (!gesture || gesture.id !== event.pointerId || !reel) return;
      if (!gesture.scrubbing && Math.abs(event.clientY - gesture.startY) < reelMotion.scrubStartPx) return;
      if (!gesture.scrubbing) {
        gesture.scrubbing = true;
        swallowClick.current = true;
      }
      const now = systemClock.now();
      const step = scrubStep(reel.strip, position.get(), event.clientY - gesture.lastY, 1);
      driver.nudge(step);
      gesture.velocity = scrubVelocity(gesture.velocity, step, now - gesture.lastAt);
      gesture.lastY = event.clientY;
      gesture.lastAt = now;
    };
    const onPointerUp = (event: PointerEvent) => {
      if (!gesture || gesture.id !== event.pointerId) return;
      if (gesture.scrubbing) driver.release(gesture.velocity);
      gesture = null;
    };
    const onPointerCancel = () => {
      if (!gesture) return;
      gesture = null;
      driver.snapSoon();
    };
    const onClick = (event: MouseEvent) => {
      if (!swallowClick.current) return;
      swallowClick.current = false;
      event.stopPropagation();
      event.preventDefault();
    };
    const onWheel = (event: WheelEvent) => {
      const reel = latest.current.geometry.current;
      if (!reel) return;
      event.preventDefault();
      driver.stop();
      driver.nudge(wheelStep(reel.strip, position.get(), event.deltaY, event.deltaMode, window.innerHeight));
      driver.snapSoon();
    };
    const onKeyDown = (event: KeyboardEvent) => {
      const reel = latest.current.geometry.current;
      if (event.defaultPrevented || !reel) return;
      if (event.key === "Escape") {
        event.preventDefault();
        latest.current.closeMediaStrip();
        return;
      }
      const target = stripKeyTarget(reel.strip, position.get(), event);
      if (target === null) return;
      event.preventDefault();
      latest.current.glideMediaStrip(target);
    };

    element.addEventListener("pointerdown", onPointerDown);
    element.addEventListener("pointermove", onPointerMove);
    element.addEventListener("pointerup", onPointerUp);
    element.addEventListener("pointercancel", onPointerCancel);
    element.addEventListener("click", onClick, true);
    element.addEventListener("wheel", onWheel, { capture: true, passive: false });
    window.addEventListener("keydown", onKeyDown);
    return () => {
      element.removeEventListener("pointerdown", onPointerDown);
      element.removeEventListener("pointermove", onPointerMove);
      element.removeEventListener("pointerup", onPointerUp);
      element.removeEventListener("pointercancel", onPointerCancel);
      element.removeEventListener("click", onClick, true);
      element.removeEventListener("wheel", onWheel, { capture: true });
      window.removeEventListener("keydown", onKeyDown);
      swallowClick.current = false;
      driver.stop();
    };
  }, [engaged, scroller]);
  return geometry;
}
