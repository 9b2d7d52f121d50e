// The room an aura card takes under its bubble; the layout reserves it before the card is drawn.
import { wrapLineCount } from "./textMetrics";

export const auraSideOverhang = 26;
export const auraTopPadding = 18;
export const auraBottomPadding = 52;
export const auraLineHeight = 17;
export const auraKeyHeight = 40;
export const auraStageKeyHeight = 56;
export const auraKeyGap = 8;
export const auraContentMaxWidth = 440;
export const auraEntryOffset = 220;

// A notice's headline is set at 12.5 px semibold beside its icon and retry key; the text metrics
// measure the 15 px bubble font, so the line is given at that font's scale.
const auraHeadlineWidth = auraContentMaxWidth - 14 - 20 - 2 * 6;
const headlineToBubbleFont = 15 / (12.5 * 1.04);

/** How many lines a notice's headline wraps to, estimated before the notice is drawn. */
export function auraHeadlineLines(text: string): number {
  return wrapLineCount(text, auraHeadlineWidth * headlineToBubbleFont);
}

export function auraAllowance(lines: number, hasActions: boolean): number {
  return auraTopPadding + auraLineHeight * Math.max(1, lines) + (hasActions ? auraKeyGap + auraKeyHeight : 0) + auraBottomPadding;
}

/** What hangs under a bubble, as far as the room it needs goes. */
export type AuraNoticeRoom =
  | { kind: "fault" }
  | { kind: "approval" }
  | { kind: "inquiry"; inquiryKind: "permission" | "question-set" }
  | { kind: "settled"; answerCount: number };

/** A pending question set has two rows of keys, a permission one. */
export function auraNoticeAllowance(notice: AuraNoticeRoom): number {
  switch (notice.kind) {
    case "fault":
      return auraAllowance(1, false);
    case "approval":
      return auraAllowance(1, true);
    case "inquiry": {
      const rows = notice.inquiryKind === "permission" ? 1 : 2;
      return auraAllowance(1, true) + (rows - 1) * (auraKeyHeight + auraKeyGap);
    }
    case "settled":
      return auraAllowance(1 + notice.answerCount, false);
  }
}
