// The mosaic of a board thumbnail and the rows of the library boards rail.
import type { PreviewTile } from "../layout/workspacePreviewTiles";
import { cardAspect, dockPadding } from "../ui/geometry";
import { clamp } from "../ui/motion";

export type ThumbnailSize = "rail" | "bubble";

export const thumbnailSizes = {
  rail: { columns: 4, padding: 14, radiusClass: "rounded-card-lg", gap: 6, titleClass: "text-micro", countPx: 10 },
  bubble: { columns: 3, padding: 10, radiusClass: "rounded-card", gap: 4, titleClass: "text-[10px]", countPx: 9 },
} as const satisfies Record<ThumbnailSize, { columns: number; padding: number; radiusClass: string; gap: number; titleClass: string; countPx: number }>;

export function thumbnailTileUnits(tile: Pick<PreviewTile, "kind" | "aspect" | "weight">): number {
  if (tile.kind === "media") return clamp(1.5 / tile.aspect, 0.7, 2.6);
  if (tile.kind === "document") return 1.9;
  return 0.55 + 0.9 * tile.weight;
}

/** Each tile, in order, joins the column with the fewest units so far (the first on a tie). */
export function packThumbnailColumns<T extends Pick<PreviewTile, "kind" | "aspect" | "weight">>(tiles: readonly T[], columns: number): T[][] {
  const packed = Array.from({ length: Math.max(1, columns) }, () => [] as T[]);
  const units = packed.map(() => 0);
  for (const tile of tiles) {
    const target = units.indexOf(Math.min(...units));
    packed[target].push(tile);
    units[target] += thumbnailTileUnits(tile);
  }
  return packed;
}

/** Each tile's height share of its column in percent, against the fullest column. */
export function thumbnailTileShares<T extends Pick<PreviewTile, "kind" | "aspect" | "weight">>(columns: readonly T[][]): number[][] {
  const fullest = Math.max(0.001, ...columns.map((column) => column.reduce((sum, tile) => sum + thumbnailTileUnits(tile), 0)));
  return columns.map((column) => column.map((tile) => (thumbnailTileUnits(tile) / fullest) * 100));
}

export function thumbnailTextBar(share: number, weight: number): { heightPercent: number; widthPercent: number } {
  return { heightPercent: clamp(share, 3, 8), widthPercent: Math.max(35, Math.round(30 + 70 * weight)) };
}

export function railRowGeometry(panelWidth: number): { width: number; height: number; stride: number } {
  const width = Math.max(0, panelWidth - 2 * dockPadding);
  const height = Math.max(64, Math.round(width / cardAspect));
  return { width, height, stride: height + 14 };
}

export const railTopPad = 8;
export const newBoardButtonHeight = 58;

export function railContentHeight(panelWidth: number, count: number, bottomPad: number): number {
  return railTopPad + count * railRowGeometry(panelWidth).stride + newBoardButtonHeight + bottomPad;
}

/** The rail fades away as the deck opens, gone at 0.18 of its progress. */
export function railOpacity(visibility: number, progress: number): number {
  return visibility * Math.max(0, 1 - progress / 0.18);
}
