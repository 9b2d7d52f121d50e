import { canvasWorld, workspaceCollapseZoom, workspaceDockZoom, type Viewport } from "./geometry";

export type Density = "compact" | "roomy";

/** Narrowest lane text column, in pixels, that still counts as roomy. */
export const roomyLaneTextWidth = 216;

/** Width of the text column of a deck lane beside the dock. */
export function laneTextWidth(viewport: Viewport, headerPad = 0): number {
  const wide = viewport.width > 600;
  const margin = wide ? 32 : 16;
  const gap = wide ? 20 : 12;
  const dock = canvasWorld({
    viewport,
    dockZoom: workspaceDockZoom,
    collapseZoom: workspaceCollapseZoom,
    headerPad,
  }).dockWidth;
  const available = viewport.width - 2 * margin - dock;
  const column = (available - gap) / 2;
  return Math.min(Math.max(1, available - 96), Math.max(1, Math.round(1.22 * column))) - 38;
}

export function viewportDensity(viewport: Viewport, headerPad = 0): Density {
  return laneTextWidth(viewport, headerPad) < roomyLaneTextWidth ? "compact" : "roomy";
}
