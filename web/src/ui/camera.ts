import { cameraPanRamp, cameraScaleRamp } from "./motion";
import type { CanvasWorld, Viewport } from "./geometry";

export type CameraValues = { x: number; y: number; scale: number };

export const identityCamera: CameraValues = { x: 0, y: 0, scale: 1 };

export type CameraInputs = {
  world: CanvasWorld | null | undefined;
  viewport: Viewport;
  enabled: boolean;
  /** Deck progress. */
  progress: number;
  /** Scroll offset of the conversation scroller. */
  scrollerY: number;
  peekScroll: number;
  /** 0 = dock, 1 = collapsed. */
  dockCollapse: number;
};

/** Transform of the conversation canvas that zooms the rail into the dock. */
export function dockCameraValues(inputs: CameraInputs): CameraValues {
  const { world, viewport, enabled } = inputs;
  if (!enabled || !world) return identityCamera;
  const p = Math.min(1, Math.max(0, Number.isFinite(inputs.progress) ? inputs.progress : 0));
  if (p === 0) return identityCamera;
  const c = inputs.dockCollapse;
  const k = world.dock.k + (world.collapsed.k - world.dock.k) * c;
  const scale = 1 + (1 / k - 1) * cameraScaleRamp(p);
  const pan = cameraPanRamp(p);

  const centerX = viewport.width / 2;
  const targetX = world.dock.centerX + (world.collapsed.centerX - world.dock.centerX) * c;
  const gazeX = centerX + (targetX - centerX) * pan;
  const x = centerX - scale * gazeX;

  const centerY = viewport.height / 2;
  const cardHeight = world.rail.cardHeight * k;
  const stride = world.rail.stride * k;
  const peek =
    world.peekTopPad + cardHeight / 2 - inputs.peekScroll * (stride / world.dock.stride) + inputs.scrollerY * k;
  const gazeY = centerY + (peek - centerY) * pan;
  const y = centerY - scale * gazeY - (scale - 1) * inputs.scrollerY;
  return { x, y, scale };
}
