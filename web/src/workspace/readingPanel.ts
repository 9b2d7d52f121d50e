// The reading panel is the part of the viewport right of the conversation list. The list's
// width, its tucked state and the media menu (which takes the whole width) move its left edge;
// cards, the composer and the sheets all line up on it.
import { canvasWorld, panelRect, surfaceRadius, tuckedListInset, workspaceCollapseZoom, workspaceDockZoom, type CanvasWorld, type StageFrame, type Viewport } from "../ui/geometry";
import { viewportDensity, type Density } from "../ui/density";
import type { RailMode } from "./viewPreferences";

/** The dock's width when there is no canvas world to measure it from. */
export const fallbackDockWidth = 144;

export interface WorkspaceLayout {
  density: Density;
  compact: boolean;
  column: boolean;
  dock: boolean;
  world: CanvasWorld | null;
}

export function workspaceLayout(input: {
  viewport: Viewport;
  railMode: RailMode;
  activeIsConversation: boolean;
  splitViewOpen: boolean;
  /** The height of the expanded toolbar, which the world keeps free above the dock cards. */
  headerPad: number;
}): WorkspaceLayout {
  const { viewport } = input;
  const density = viewportDensity(viewport);
  const compact = viewport.width > 0 && density === "compact";
  const column = input.railMode === "column" || compact;
  const dock = input.activeIsConversation && !input.splitViewOpen && viewport.width > 0 && !column;
  const world =
    viewport.width > 0 && viewport.height > 0
      ? canvasWorld({ viewport, dockZoom: workspaceDockZoom, collapseZoom: workspaceCollapseZoom, headerPad: input.headerPad })
      : null;
  return { density, compact, column, dock, world };
}

export function readingPanelLeft(input: { dock: boolean; world: CanvasWorld | null; listTuckedSettled: boolean; mediaMenuOpen: boolean }): number {
  if (input.mediaMenuOpen || !input.dock) return 0;
  if (input.listTuckedSettled) return tuckedListInset;
  return input.world?.dockWidth ?? fallbackDockWidth;
}

export type { StageFrame };

export function stageFrame(viewport: Viewport, dock: boolean, left: number): StageFrame | null {
  if (!dock || viewport.width <= 0 || viewport.height <= 0) return null;
  return { ...panelRect(viewport, left), radius: surfaceRadius };
}

/**
 * Where a lane's cards are cut at the sides: what hangs outside a card, a notice's glow above all,
 * ends at the reading panel's sides instead of spreading under the conversation list and the
 * sheets beside it; nothing is cut outside the dock layout. Only the sides: a streaming reply
 * reaches past the lane's end until the next layout makes room. An overflow clip rather than a
 * clip path, which WebKitGTK repaints whole whenever it changes and, while it stays, leaves the
 * part a growing card adds below the lane's end unpainted.
 */
export function laneSides(stage: StageFrame | null): { left: number; width: number } | null {
  return stage ? { left: stage.x, width: stage.width } : null;
}
