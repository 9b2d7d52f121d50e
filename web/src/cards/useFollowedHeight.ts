// A card height that follows a target moving on every frame. The animate prop starts each new
// target as a new animation that waits a frame before it moves, so while a reply streamed its
// card stood still or fell ever further behind its text, and the card's paint containment hid the
// text being written. One animation runs at a time: a spring value that is handed a new spring
// (an arriving reply's, then the resting one) could leave the first still running toward an old
// target, and the two wrote the height in turns.
import { animate, useMotionValue, type AnimationPlaybackControls, type MotionValue } from "motion/react";
import { useEffect, useLayoutEffect, useRef } from "react";
import type { Spring } from "../ui/motion";

/** A spring to follow on, or "instant" to take every target at once (reduced motion). */
export type HeightFollow = Spring | "instant";

/**
 * A target that moves without the card rendering: a streaming reply's height, written once a
 * frame. While one is given, it stands for the target the card renders with.
 */
export interface HeightTarget {
  get(): number;
  subscribe(listener: () => void): () => void;
}

/**
 * While a follow is given, the height to draw: it starts at the height shown and follows the
 * target, on the spring keeping its speed when the target moves again. Undefined otherwise.
 * While it follows, `onDrawn` hears the height drawn each time it moves.
 */
export function useFollowedHeight(
  target: number | undefined,
  follow: HeightFollow | undefined,
  shownHeight: () => number | undefined,
  onDrawn?: (height: number) => void,
  moving?: HeightTarget,
): MotionValue<number> | undefined {
  const following = follow !== undefined && target !== undefined;
  const instant = follow === "instant";
  const height = useMotionValue(target ?? 0);
  const running = useRef<AnimationPlaybackControls | null>(null);
  const started = useRef(false);
  // Where the card stands must be known before this render draws the followed height.
  if (following && !started.current) {
    height.jump(instant ? target : (shownHeight() ?? target));
    started.current = true;
  } else if (!following) {
    started.current = false;
  }
  const heard = useRef(onDrawn);
  useLayoutEffect(() => {
    heard.current = onDrawn;
  });
  // Subscribed before the target is taken, so a first jump is heard too.
  useLayoutEffect(() => {
    if (!following) return;
    heard.current?.(height.get());
    return height.on("change", (drawn) => heard.current?.(drawn));
  }, [following, height]);
  useLayoutEffect(() => {
    running.current?.stop();
    running.current = null;
    if (!following) return;
    const take = (to: number) => {
      running.current?.stop();
      if (instant) height.jump(to);
      // From the height's own speed, so a target that moves again does not restart from rest.
      else running.current = animate(height, to, { ...follow, velocity: height.getVelocity() });
    };
    let taken = moving ? moving.get() : target;
    take(taken);
    if (!moving) return;
    return moving.subscribe(() => {
      const next = moving.get();
      if (next === taken) return;
      taken = next;
      take(next);
    });
  }, [following, instant, follow, target, height, moving]);
  useEffect(() => () => running.current?.stop(), []);
  return following ? height : undefined;
}
