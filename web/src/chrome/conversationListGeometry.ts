// The conversation list's rows: where they sit, what their miniature shows and
// how they fade and blur under the toolbar band and at the bottom edge.
import { panelInset, tuckedPanelShift } from "../ui/geometry";

/** Seconds: a new row grows out of the create tile; the row uses `shape` and `content`, the controller the rest. */
export const listBirthTiming = { shape: 0.14, content: 0.3, creator: 0.38, settle: 0.52, rest: 0.8 } as const;

export const listBottomFade = 32;

/** The mask that fades the list's last `listBottomFade` px out. */
export const listBottomMask = `linear-gradient(to bottom, #000 calc(100% - ${listBottomFade}px), transparent)`;

export type ConversationSummary = {
  id: string;
  name: string;
  turns: ReadonlyArray<{ id: string; mine: boolean; weight: number; media: boolean }>;
};

export function listShift(panel: { left: number; width: number }, state: { offscreen: boolean; hidden: boolean }): number {
  if (state.offscreen) return -(panel.left + panel.width + panelInset);
  return state.hidden ? tuckedPanelShift(panel.width) : 0;
}

export function listBodyHeight(count: number, pads: { headerPad: number; bottomPad: number }, card: { height: number; stride: number }): number {
  const rows = count > 0 ? (count - 1) * card.stride + card.height : 0;
  return pads.headerPad + rows + pads.bottomPad;
}

export function rowTop(index: number, headerPad: number, stride: number): number {
  return headerPad + index * stride;
}

export function rowMetrics(card: { width: number; height: number }) {
  const padding = Math.max(6, Math.round(0.075 * card.height));
  return {
    padding,
    nameSize: Math.max(9, Math.round(0.075 * card.height)),
    nameGap: Math.round(0.08 * card.height),
    inner: { width: card.width - 2 * padding, height: card.height - 2 * padding },
  };
}

export type MiniatureBar = { id: string; mine: boolean; media: boolean; width: number; height: number };

export function miniatureBars(turns: ConversationSummary["turns"], inner: { width: number; height: number }): MiniatureBar[] {
  const room = Math.max(0, Math.floor((0.62 * inner.height) / 10));
  return turns.slice(Math.max(0, turns.length - room)).map((turn) => ({
    id: turn.id,
    mine: turn.mine,
    media: turn.media,
    width: Math.max(12, Math.round(inner.width * turn.weight)),
    height: turn.media ? 14.4 : 6,
  }));
}

export function miniatureBarColour(bar: { mine: boolean; media: boolean }, active: boolean): { color: string; opacity: number } {
  if (active) return { color: "var(--color-surface-board)", opacity: bar.mine ? 0.62 : 0.44 };
  const color = bar.mine && !bar.media ? "var(--color-ink-page-line)" : "var(--color-ink-whisper)";
  return { color, opacity: bar.mine ? 0.9 : 0.7 };
}

export type RowEdgeInput = {
  top: number;
  scroll: number;
  headerPad: number;
  foldedFade: number;
  fold: number;
  reducedMotion: boolean;
};

/** The blur (px) and opacity of a row as it passes under the toolbar band. The bottom edge fades
 *  by the list's mask instead: dimming a whole row half past the edge would dim its name, which
 *  still sits in plain view above the edge. */
export function rowEdgeTreatment(input: RowEdgeInput): { blur: number; opacity: number } {
  if (input.reducedMotion) return { blur: 0, opacity: 1 };
  const visibleTop = input.top - input.scroll;
  const resting = input.headerPad * 0.55;
  const band = Math.max(1, resting + (input.foldedFade - resting) * input.fold);
  const s = Math.min(1, Math.max(0, band - visibleTop) / band);
  const blur = 5 * s;
  return { blur: blur < 0.15 ? 0 : blur, opacity: Math.max(0.38, 1 - (0.62 * Math.max(0, s - 0.55)) / 0.45) };
}

/** Seconds a moved row waits before springing to its new place, so moves ripple out from the change. */
export function reorderDelay(index: number, changeOrigin: number): number {
  return Math.min(0.03 * Math.abs(index - changeOrigin), 0.14);
}
