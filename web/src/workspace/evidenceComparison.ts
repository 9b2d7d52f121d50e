// The evidence comparison's rules: which selected cards may be compared and where the compared
// cards stand side by side (the pill's and the bar's texts are the chrome's).
import type { CardPose } from "../cards/itemCardProps";
import type { BoardItem } from "../records/boardItem";
import { isPlainObject } from "../lib/guards";
import type { Viewport } from "../ui/geometry";

export const comparisonLimit = 4;

function evidenceOf(item: BoardItem): Record<string, unknown> | null {
  return isPlainObject(item.evidenceSource) ? item.evidenceSource : null;
}

function isReady(item: BoardItem): boolean {
  return evidenceOf(item)?.lifecycle === "ready";
}

/** The selected cards of the conversation whose evidence is ready, at most the first four. */
export function comparableIds(shown: readonly BoardItem[], activeId: string, selection: ReadonlySet<string>): string[] {
  return shown
    .filter((item) => item.workspaceId === activeId && selection.has(item.id) && isReady(item))
    .slice(0, comparisonLimit)
    .map((item) => item.id);
}

/** Cards left out of a comparison step back, nearly gone. */
export const comparedAwayPose: CardPose = { opacity: 0.035, scale: 0.96 };

/**
 * Where the k-th of n compared cards stands: side by side across the top of the reading panel,
 * which begins right of the conversation list in the dock layout (the list would hide the first).
 */
export function comparedPose(k: number, n: number, viewport: Viewport, panelLeft: number, scrollTop: number): CardPose {
  const W = Math.max(1, viewport.width - panelLeft);
  const margin = W >= 768 ? 108 : 76;
  const column = Math.min(420, (Math.max(320, W - margin - 56) - 14 * (n - 1)) / n);
  return {
    x: panelLeft + margin + 24 + k * (column + 14),
    y: scrollTop + 96,
    width: column,
    height: Math.max(260, viewport.height - 158),
    rotate: 0,
    scale: 1,
    opacity: 1,
    zIndex: 6100 + k,
  };
}
