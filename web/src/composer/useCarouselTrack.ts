// The persona carousel's track: which choice stands in the middle, the track offset and the
// glyphs' tilt as motion values, and the moves that change them (tween, snap, wheel, drag).
// It knows nothing of phases; the composer's menus decide when a move is allowed.
import { animate, useMotionValue, type AnimationPlaybackControls, type MotionValue } from "motion/react";
import { useCallback, useEffect, useRef, useState } from "react";
import { motionSprings, type Spring } from "../ui/motion";
import { systemTimers } from "../turns/ports";
import {
  clampOffset,
  dragClickGuardMs,
  dragThresholdPx,
  dragTilt,
  releaseTarget,
  slotOffset,
  snapIndex,
  wheelOffset,
  wheelPixels,
  wheelSettleMs,
  wheelTaken,
  wheelTilt,
  type WheelInput,
} from "./carouselMoves";

export type TrackMotion = "tween" | "snap" | "revert" | "set";

const trackMotions: Record<Exclude<TrackMotion, "set">, Spring | { duration: number; ease: "easeOut" }> = {
  tween: { duration: 0.44, ease: "easeOut" },
  snap: { ...motionSprings.snappy, mass: 0.76 },
  revert: { type: "spring", stiffness: 165, damping: 25, mass: 0.96 },
};
const tiltSpring: Spring = { type: "spring", stiffness: 220, damping: 21, mass: 0.72 };

interface DragRecord {
  x: number;
  startX: number;
  time: number;
  velocity: number;
  pointerId: number;
  dragged: boolean;
}

export interface CarouselTrack {
  index: number;
  offset: MotionValue<number>;
  tilt: MotionValue<number>;
  dragging: boolean;
  /** The index as the latest move left it, before React has rendered it. */
  latestIndex(): number;
  /** Puts `index` in the middle; returns the previous index. */
  moveTo(index: number, motion: TrackMotion): number;
  /** Tilts the glyphs by `degrees`, then lets them spring back. */
  kick(degrees: number): void;
  settleTilt(): void;
  /** Snaps to the choice nearest `target` and reports the move. */
  snap(target?: number): void;
  /** A wheel turn; false when it is left to the page. */
  wheel(input: WheelInput, windowHeight: number): boolean;
  pointerDown(pointerId: number, x: number, time: number): void;
  /** True on the move that starts the drag: the caller captures the pointer then. */
  pointerMove(pointerId: number, x: number, time: number): boolean;
  pointerUp(pointerId: number, time: number): void;
  pointerCancel(): void;
  /** Whether a click at `time` is a click and not the end of a drag. */
  clickAllowed(time: number): boolean;
  stop(): void;
}

export interface CarouselTrackPorts {
  reduced: boolean;
  count: number;
  /** The middle choice changed by a wheel turn, a drag or a snap. */
  onFollow(index: number, previous: number): void;
}

export function useCarouselTrack(ports: CarouselTrackPorts): CarouselTrack {
  const offset = useMotionValue(0);
  const tilt = useMotionValue(0);
  const [index, setIndex] = useState(0);
  const [dragging, setDragging] = useState(false);
  const latest = useRef({ ports, index: 0 });
  latest.current.ports = ports;
  const runs = useRef<{ track: AnimationPlaybackControls | null; tilt: AnimationPlaybackControls | null }>({ track: null, tilt: null });
  const wheelTimer = useRef<unknown>(null);
  const drag = useRef<DragRecord | null>(null);
  const dragEndedAt = useRef(Number.NEGATIVE_INFINITY);

  const place = useCallback((next: number) => {
    const previous = latest.current.index;
    latest.current.index = next;
    setIndex(next);
    return previous;
  }, []);
  const runTrack = useCallback(
    (target: number, motion: TrackMotion) => {
      runs.current.track?.stop();
      runs.current.track = null;
      if (motion === "set" || latest.current.ports.reduced) offset.set(target);
      else runs.current.track = animate(offset, target, trackMotions[motion]);
    },
    [offset],
  );
  const settleTilt = useCallback(() => {
    runs.current.tilt?.stop();
    if (latest.current.ports.reduced) tilt.set(0);
    else runs.current.tilt = animate(tilt, 0, tiltSpring);
  }, [tilt]);
  const kick = useCallback(
    (degrees: number) => {
      if (latest.current.ports.reduced) return;
      runs.current.tilt?.stop();
      tilt.set(degrees);
      settleTilt();
    },
    [settleTilt, tilt],
  );
  const clearWheel = useCallback(() => {
    if (wheelTimer.current !== null) systemTimers.clearTimeout(wheelTimer.current);
    wheelTimer.current = null;
  }, []);

  const moveTo = useCallback(
    (next: number, motion: TrackMotion) => {
      clearWheel();
      runTrack(slotOffset(next), motion);
      return place(next);
    },
    [clearWheel, place, runTrack],
  );
  const follow = useCallback(() => {
    const next = snapIndex(offset.get(), latest.current.ports.count);
    if (next === null || next === latest.current.index) return;
    latest.current.ports.onFollow(next, place(next));
  }, [offset, place]);
  const snap = useCallback(
    (target?: number) => {
      const next = snapIndex(target ?? offset.get(), latest.current.ports.count);
      if (next === null) return;
      clearWheel();
      runTrack(slotOffset(next), "snap");
      const previous = place(next);
      latest.current.ports.onFollow(next, previous);
    },
    [clearWheel, offset, place, runTrack],
  );

  const wheel = useCallback(
    (input: WheelInput, windowHeight: number) => {
      const { count, reduced } = latest.current.ports;
      const pixels = wheelPixels(input, windowHeight);
      if (!wheelTaken(pixels, latest.current.index, count)) return false;
      runs.current.track?.stop();
      offset.set(wheelOffset(offset.get(), pixels, count));
      if (!reduced) {
        runs.current.tilt?.stop();
        tilt.set(wheelTilt(pixels));
      }
      follow();
      clearWheel();
      const settle = () => {
        wheelTimer.current = null;
        snap();
        settleTilt();
      };
      if (reduced) settle();
      else wheelTimer.current = systemTimers.setTimeout(settle, wheelSettleMs);
      return true;
    },
    [clearWheel, follow, offset, settleTilt, snap, tilt],
  );

  const pointerDown = useCallback((pointerId: number, x: number, time: number) => {
    drag.current = { x, startX: x, time, velocity: 0, pointerId, dragged: false };
  }, []);
  const pointerMove = useCallback(
    (pointerId: number, x: number, time: number) => {
      const record = drag.current;
      if (!record || record.pointerId !== pointerId) return false;
      let started = false;
      if (!record.dragged) {
        if (Math.abs(x - record.startX) <= dragThresholdPx) return false;
        record.dragged = started = true;
        clearWheel();
        runs.current.track?.stop();
        setDragging(true);
      }
      const delta = x - record.x;
      record.velocity = delta / Math.max(1, time - record.time);
      record.x = x;
      record.time = time;
      offset.set(clampOffset(offset.get() + delta, latest.current.ports.count));
      if (!latest.current.ports.reduced) {
        runs.current.tilt?.stop();
        tilt.set(dragTilt(delta));
      }
      follow();
      return started;
    },
    [clearWheel, follow, offset, tilt],
  );
  const endDrag = useCallback(
    (target: number | null) => {
      drag.current = null;
      setDragging(false);
      if (target === null) return;
      snap(target);
      settleTilt();
    },
    [settleTilt, snap],
  );
  const pointerUp = useCallback(
    (pointerId: number, time: number) => {
      const record = drag.current;
      if (!record || record.pointerId !== pointerId) return;
      if (!record.dragged) return void (drag.current = null);
      dragEndedAt.current = time;
      endDrag(releaseTarget(offset.get(), record.velocity));
    },
    [endDrag, offset],
  );
  const pointerCancel = useCallback(() => {
    endDrag(drag.current?.dragged ? offset.get() : null);
  }, [endDrag, offset]);

  const stop = useCallback(() => {
    runs.current.track?.stop();
    runs.current.tilt?.stop();
    clearWheel();
    drag.current = null;
  }, [clearWheel]);
  useEffect(() => stop, [stop]);

  return {
    index,
    offset,
    tilt,
    dragging,
    latestIndex: () => latest.current.index,
    moveTo,
    kick,
    settleTilt,
    snap,
    wheel,
    pointerDown,
    pointerMove,
    pointerUp,
    pointerCancel,
    clickAllowed: (time) => time - dragEndedAt.current >= dragClickGuardMs,
    stop,
  };
}
