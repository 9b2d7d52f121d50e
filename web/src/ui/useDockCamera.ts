import { useTransform, type MotionValue } from "motion/react";
import { dockCameraValues, type CameraValues } from "./camera";
import type { CanvasWorld, Viewport } from "./geometry";

export type CameraTransform = {
  x: MotionValue<number>;
  y: MotionValue<number>;
  scale: MotionValue<number>;
};

export type DockCameraOptions = {
  world: CanvasWorld | null | undefined;
  viewport: Viewport;
  progress: MotionValue<number>;
  scrollerY: MotionValue<number>;
  peekScroll: MotionValue<number>;
  dockCollapse: MotionValue<number>;
  enabled: boolean;
};

/** Camera values that follow their motion inputs without re-rendering. */
export function useDockCamera(options: DockCameraOptions): CameraTransform {
  const { world, viewport, enabled, progress, scrollerY, peekScroll, dockCollapse } = options;
  const inputs = [progress, scrollerY, peekScroll, dockCollapse];
  const compute = ([p, sy, ps, c]: number[]): CameraValues =>
    dockCameraValues({ world, viewport, enabled, progress: p, scrollerY: sy, peekScroll: ps, dockCollapse: c });
  const x = useTransform(inputs, (latest: number[]) => compute(latest).x);
  const y = useTransform(inputs, (latest: number[]) => compute(latest).y);
  const scale = useTransform(inputs, (latest: number[]) => compute(latest).scale);
  return { x, y, scale };
}
