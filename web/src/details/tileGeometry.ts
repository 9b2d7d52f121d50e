// The measures the tiles draw with: the media fan, the bars of the spend, usage, composition and
// activity tiles, and the tilt of a held face.
import { pointerTilt, type PointerTilt } from "../ui/motionFeel";

export const mediaFanSize = 148;
export const mediaFanLimit = 4;

export interface FanPose {
  x: number;
  y: number;
  rotate: number;
  scale: number;
  zIndex: number;
}

/** Medium k of n in the fan, the first on top, spread wider under the pointer. */
export function mediaFanPose(k: number, n: number, spread: boolean, reduceMotion: boolean): FanPose {
  const step = spread && !reduceMotion ? 66 : 40;
  const depth = n - 1 - k;
  return { x: (k - (n - 1) / 2) * step, y: depth * 3, rotate: reduceMotion ? 0 : Math.sin((k + 1) * 1.5) * 5, scale: 1 - depth * 0.03, zIndex: n - k };
}

/** A bar's fill against the largest value: never quite empty, so every priced model shows. */
export function spendBarFill(usd: number, largest: number): number {
  return largest > 0 ? Math.max(0.035, usd / largest) : 0.035;
}

export function inputShare(input: number, output: number): number {
  const total = input + output;
  return total > 0 ? input / total : 0.5;
}

/** Each bucket's bar height in percent of the bar area. */
export function activityBarHeights(counts: readonly number[]): number[] {
  const largest = Math.max(0, ...counts);
  return counts.map((count) => Math.max(10, largest > 0 ? (count / largest) * 100 : 0));
}

/** The tilt toward a press at (x, y) on a face of that box. */
export function faceTilt(point: { x: number; y: number }, box: { left: number; top: number; width: number; height: number }): PointerTilt {
  const nx = box.width > 0 ? ((point.x - box.left) / box.width) * 2 - 1 : 0;
  const ny = box.height > 0 ? ((point.y - box.top) / box.height) * 2 - 1 : 0;
  return pointerTilt(nx, ny);
}
