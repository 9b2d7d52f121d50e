// A card height that follows a target moving on every frame. The animate prop starts each new
// target as a new animation that waits a frame before it moves, so while a reply streamed its
// card stood still or fell ever further behind its text, and the card's paint containment hid the
// text being written.
import { useSpring, type MotionValue } from "motion/react";
import { useLayoutEffect, useRef } from "react";
import type { Spring } from "../ui/motion";

/** A spring to follow on, or "instant" to take every target at once (reduced motion). */
export type HeightFollow = Spring | "instant";

const unused: Spring = { type: "spring", stiffness: 100, damping: 10 };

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
): MotionValue<number> | undefined {
  const following = follow !== undefined && target !== undefined;
  const instant = follow === "instant";
  // Setting the value springs it to the target; jumping puts it there.
  const height = useSpring(target ?? 0, follow === undefined || instant ? unused : follow);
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
    if (!following) return;
    if (instant) height.jump(target);
    else height.set(target);
  }, [following, instant, target, height]);
  return following ? height : undefined;
}
