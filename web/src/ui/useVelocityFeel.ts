// Lean, squash and stretch read from how fast motion values move. The velocities pass through
// springs and transforms, so nothing here re-renders while the values move.
import { useMotionValue, useSpring, useTransform, useVelocity, type MotionValue } from "motion/react";
import { useEffect } from "react";
import { directionalSquash, dragFeelSpring, radialStretch, velocityLeanAngle } from "./motionFeel";
import { usePrefersReducedMotion } from "./usePrefersReducedMotion";

const smoothing = { stiffness: dragFeelSpring.stiffness, damping: dragFeelSpring.damping, mass: dragFeelSpring.mass };
const finiteOrZero = (value: number) => (Number.isFinite(value) ? value : 0);

export type VelocityLean = {
  readonly rotate: MotionValue<number>;
  readonly scaleX: MotionValue<number>;
  readonly scaleY: MotionValue<number>;
  readonly active: boolean;
};

export function useVelocityLean(x: MotionValue<number>, y: MotionValue<number>, enabled: boolean, scale?: MotionValue<number>): VelocityLean {
  // Read on every render: a hook behind `enabled` would change the hooks' order when a drag starts.
  const reduced = usePrefersReducedMotion();
  const active = enabled && !reduced;
  const unitScale = useMotionValue(1);
  const factor = scale ?? unitScale;
  const vx = useSpring(useVelocity(x), smoothing);
  const vy = useSpring(useVelocity(y), smoothing);
  const squash = (pick: "scaleX" | "scaleY") => ([sx, sy, k]: number[]) => (active ? directionalSquash(sx * k, sy * k)[pick] : 1);
  const rotate = useTransform([vx, factor], ([sx, k]: number[]) => (active ? velocityLeanAngle(sx * k) : 0));
  const scaleX = useTransform([vx, vy, factor], squash("scaleX"));
  const scaleY = useTransform([vx, vy, factor], squash("scaleY"));
  return { rotate, scaleX, scaleY, active };
}

export type VelocityStretch = { readonly scaleX: MotionValue<number>; readonly scaleY: MotionValue<number>; readonly active: boolean };

export function useVelocityStretch(x: MotionValue<number>, y: MotionValue<number>, enabled: boolean): VelocityStretch {
  const reduced = usePrefersReducedMotion();
  const active = enabled && !reduced;
  // Opens one frame after activation: the jump of a freshly placed object is not speed.
  const gate = useMotionValue(0);
  useEffect(() => {
    if (!active) {
      gate.set(0);
      return;
    }
    const frame = requestAnimationFrame(() => gate.set(1));
    return () => cancelAnimationFrame(frame);
  }, [active, gate]);
  const gated = ([v, open]: number[]) => (open ? finiteOrZero(v) : 0);
  const vx = useSpring(useTransform([useVelocity(x), gate], gated), smoothing);
  const vy = useSpring(useTransform([useVelocity(y), gate], gated), smoothing);
  const scaleX = useTransform([vx, vy, gate], ([sx, sy, open]: number[]) => (open ? radialStretch(sx, sy).scaleX : 1));
  const scaleY = useTransform([vx, vy, gate], ([sx, sy, open]: number[]) => (open ? radialStretch(sx, sy).scaleY : 1));
  return { scaleX, scaleY, active };
}
