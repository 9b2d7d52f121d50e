// The rules of moving between conversations: how far apart the lanes stand for the list camera,
// how long an animated switch runs, and which card a conversation is left at.
import type { LayoutEntry } from "../layout/layoutWorkspace";
import type { ReadingAnchor } from "./conversationViewState";

/** The list camera's distance between two conversation lanes. */
export function listCameraStride(viewportHeight: number): number {
  return Math.max(640, viewportHeight + 120);
}

/** Seconds of the animated switch between list positions `from` and `to`. */
export function switchSeconds(from: number, to: number): number {
  return Math.min(0.78, 0.38 + 0.1 * Math.abs(to - from));
}

/** Cards whose bottom lies less than this below the scroller's top are passed over. */
const anchorMinBottomPx = 80;
/** The card whose top is nearest this far below the scroller's top is the one being read. */
const anchorLinePx = 120;

/** The card the reader is at in a lane scrolled to `scrollTop`, with its distance below the top. */
export function readingAnchorOf(
  entries: readonly Pick<LayoutEntry, "id" | "workspaceId" | "y" | "height" | "isIdle" | "isTemplate">[],
  workspaceId: string,
  scrollTop: number,
): ReadingAnchor | null {
  let best: ReadingAnchor | null = null;
  for (const entry of entries) {
    if (entry.workspaceId !== workspaceId || entry.isIdle === true || entry.isTemplate === true) continue;
    const top = entry.y - scrollTop;
    if (top + entry.height <= anchorMinBottomPx) continue;
    if (!best || Math.abs(top - anchorLinePx) < Math.abs(best.viewportOffset - anchorLinePx)) best = { objectId: entry.id, viewportOffset: top };
  }
  return best;
}
