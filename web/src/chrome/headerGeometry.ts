// How the conversation header sits in the reading panel and folds as the conversation scrolls.
import { clamp } from "../ui/motion";

export const headerInset = { side: 18, top: 22 } as const;
export const headerBand = 104;
export const scrimHeight = headerBand + 56;
/** Scroll past which pressing a header module wakes the header instead. */
export const headerWakeScroll = 8;
export const titleRestScale = 0.62;
export const titleRestOpacity = 0.45;

export function scrimWidth(panelWidth: number, nameLength: number, hasTrailing: boolean): number {
  return Math.min(panelWidth, Math.max(250, Math.min(520, 84 + nameLength * (hasTrailing ? 11 : 18))));
}

/** The scrim's inner layer fades in over the first 48 px of scroll. */
export function scrimOpacity(scroll: number): number {
  return clamp(scroll / 48, 0, 1);
}

/** The title shrinks and pales over 220 px of scroll; under reduced motion it steps there at once. */
export function titlePose(scroll: number, reducedMotion: boolean): { scale: number; opacity: number } {
  const p = reducedMotion ? (scroll > 0 ? 1 : 0) : clamp(scroll / 220, 0, 1);
  return { scale: 1 - (1 - titleRestScale) * p, opacity: 1 - (1 - titleRestOpacity) * p };
}

export function headerFold(scroll: number): number {
  return clamp((scroll - 12) / 120, 0, 1);
}

export function moduleGap(fold: number): number {
  return 7 - 4 * fold;
}

export type ModuleShape = "pill" | "circle";

export type ModuleButtonPose = { width: number; height: number; iconScale: number; textWidth: number; textOpacity: number };

export function moduleButtonPose(shape: ModuleShape, hasIcon: boolean, fold: number): ModuleButtonPose {
  const f = clamp(fold, 0, 1);
  const textOnly = shape === "pill" && !hasIcon;
  return {
    width: shape === "pill" ? 104 - 52 * f : 48 - 16 * f,
    height: 48 - 16 * f,
    iconScale: 1 - 0.14 * f,
    textWidth: textOnly ? 68 - 24 * f : shape === "pill" ? 58 * (1 - f) : 0,
    textOpacity: textOnly ? 1 - 0.28 * f : 1 - clamp(f / 0.58, 0, 1),
  };
}

export function moduleTitle(label: string, disabled: boolean): string {
  return disabled ? `${label} is unavailable in this mode` : label;
}

/** A pill showing other words than its label (the Tools pill naming the hovered action) is named by both. */
export function moduleName(label: string, text: string | undefined): string {
  return text === undefined || text === label ? label : `${label}: ${text}`;
}

export function titleButtonLabel(name: string): string {
  return `${name} — jump to the start or the end of this conversation`;
}

/** The horizontal scale that fits a label `needed` px wide into a slot `slot` px wide; never wider. */
export function fittedScale(slot: number, needed: number): number {
  return needed > slot && needed > 0 ? Math.max(0, slot) / needed : 1;
}
