// A card height that follows a target moving on every frame without losing its speed. The animate
// prop starts each new target as a new animation, from a standstill once frames come more than
// 30 ms apart, so a streaming reply's card fell ever further behind its text and the followed end
// of the lane showed none of it.
import { useMotionValue, useSpring, type MotionValue } from "motion/react";
import { useLayoutEffect, useRef } from "react";

export type HeightSpring = { readonly type: "spring"; readonly stiffness: number; readonly damping: number; readonly mass: number };

const unused: HeightSpring = { type: "spring", stiffness: 100, damping: 10, mass: 1 };

/**
 * While a spring is given, the height to draw: it starts at the height shown and follows the
 * target on that spring, keeping its speed when the target moves again. Undefined otherwise.
 */
export function useFollowedHeight(
  target: number | undefined,
  spring: HeightSpring | undefined,
  shownHeight: () => number | undefined,
): MotionValue<number> | undefined {
  const following = spring !== undefined && target !== undefined;
  const goal = useMotionValue(target ?? 0);
  const height = useSpring(goal, spring ?? unused);
  const started = useRef(false);
  // Where the card stands must be known before this render draws the followed height.
  if (following && !started.current) {
    const from = shownHeight() ?? target;
    goal.jump(from);
    height.jump(from);
    started.current = true;
  } else if (!following) {
    started.current = false;
  }
  useLayoutEffect(() => {
    if (following) goal.set(target);
  }, [following, target, goal]);
  return following ? height : undefined;
}
