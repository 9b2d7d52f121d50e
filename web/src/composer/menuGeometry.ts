// Where the composer's two menus stand on the conversation stage, and the circle through which the
// persona carousel's field opens. Everything is in viewport pixels; none of it touches the page.
import type { StageFrame } from "../ui/geometry";
import { clamp } from "../ui/motion";

export interface MenuGeometry {
  /** The attach menu's distance from the window's bottom edge. */
  bottom: number;
  /** x of the attach menu's centre. */
  left: number;
  width: number;
  composerLeft: number;
  composerTop: number;
  frameX: number;
  frameY: number;
  frameWidth: number;
  frameHeight: number;
  frameRadius: number;
  modelCenterY: number;
}

export interface GeometryInputs {
  /** The conversation stage; none: the whole window. */
  stage: StageFrame | null;
  composer: { left: number; top: number; width: number };
  window: { width: number; height: number };
}

/** The carousel keeps 176 px clear of the stage's top and bottom, else stands in its middle. */
export function modelCenterY(frame: Pick<StageFrame, "y" | "height">): number {
  return frame.y + Math.max(176, Math.min(frame.height - 176, frame.height / 2));
}

export function menuGeometry({ stage, composer, window }: GeometryInputs): MenuGeometry {
  const frame = stage ?? { x: 0, y: 0, width: window.width, height: window.height, radius: 0 };
  const width = Math.min(frame.width - 24, Math.max(360, Math.min(composer.width + 120, 720)));
  const half = width / 2;
  return {
    bottom: Math.max(72, window.height - composer.top - 18),
    left: clamp(composer.left + composer.width / 2, frame.x + 12 + half, frame.x + frame.width - 12 - half),
    width,
    composerLeft: composer.left,
    composerTop: composer.top,
    frameX: frame.x,
    frameY: frame.y,
    frameWidth: frame.width,
    frameHeight: frame.height,
    frameRadius: frame.radius,
    modelCenterY: modelCenterY(frame),
  };
}

export function sameGeometry(a: MenuGeometry | null, b: MenuGeometry | null): boolean {
  if (a === null || b === null) return a === b;
  return (Object.keys(a) as (keyof MenuGeometry)[]).every((key) => a[key] === b[key]);
}

/** The opening progress as the glyph's flight and swell follow it: slow out, slow in. */
export function easedProgress(p: number): number {
  return p * p * (3 - 2 * p);
}

export interface FieldCircle {
  x: number;
  y: number;
  radius: number;
}

/**
 * The model field's clip, relative to the frame: it grows from the persona button towards the
 * carousel's centre until it covers the farthest corner of the stage with room to spare.
 */
export function fieldCircle(p: number, geometry: MenuGeometry, buttonCentre: { x: number; y: number } | null): FieldCircle {
  const { frameWidth: width, frameHeight: height } = geometry;
  const centre = { x: width / 2, y: geometry.modelCenterY - geometry.frameY };
  const from = buttonCentre ? { x: buttonCentre.x - geometry.frameX, y: buttonCentre.y - geometry.frameY } : { x: width / 2, y: height };
  const corners = [
    [0, 0],
    [width, 0],
    [0, height],
    [width, height],
  ];
  const reach = Math.max(...corners.map(([x, y]) => Math.hypot(x - centre.x, y - centre.y))) + 56;
  return {
    x: from.x + (centre.x - from.x) * p,
    y: from.y + (centre.y - from.y) * p,
    radius: 30 + 62 * p + Math.max(0, reach - 92) * p ** 2.35,
  };
}

/** The plane offset: from the persona button's centre to the carousel's centre. */
export function planeOffset(geometry: MenuGeometry, button: { x: number; y: number; width: number; height: number }): { x: number; y: number } {
  return {
    x: geometry.frameX + geometry.frameWidth / 2 - (button.x + button.width / 2),
    y: geometry.modelCenterY - (button.y + button.height / 2),
  };
}

/** How tall the attach menu's wash rises from the bottom of the stage. */
export const washHeight = 360;
