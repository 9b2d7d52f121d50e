import { describe, expect, it } from "vitest";
import type { PreviewTile } from "../layout/workspacePreviewTiles";
import { packThumbnailColumns, railContentHeight, railOpacity, railRowGeometry, thumbnailTextBar, thumbnailTileShares, thumbnailTileUnits } from "./thumbnailMosaic";

const tile = (id: string, kind: PreviewTile["kind"], aspect = 1, weight = 1): PreviewTile => ({ id, kind, aspect, weight });

describe("thumbnail mosaic", () => {
  it.each([
    { tile: tile("m", "media", 1), units: 1.5 },
    { tile: tile("wide", "media", 4), units: 0.7 },
    { tile: tile("tall", "media", 0.3), units: 2.6 },
    { tile: tile("d", "document"), units: 1.9 },
    { tile: tile("t", "text", 1, 0), units: 0.55 },
  ])("$tile.id counts $units units", ({ tile, units }) => {
    expect(thumbnailTileUnits(tile)).toBeCloseTo(units);
  });

  it("fills the emptiest column first, the first on a tie", () => {
    const tiles = [tile("m", "media"), tile("t1", "text"), tile("t2", "text"), tile("t3", "text"), tile("t4", "text")];
    const columns = packThumbnailColumns(tiles, 3);
    expect(columns.map((column) => column.map((entry) => entry.id))).toEqual([["m"], ["t1", "t3"], ["t2", "t4"]]);
    expect(thumbnailTileShares(columns)[1]).toEqual([50, 50]);
  });

  it("keeps text bars between 3 and 8 % high and at least 35 % wide", () => {
    expect(thumbnailTextBar(50, 0)).toEqual({ heightPercent: 8, widthPercent: 35 });
    expect(thumbnailTextBar(1, 1)).toEqual({ heightPercent: 3, widthPercent: 100 });
  });
});

describe("library boards rail", () => {
  it.each([
    { panel: 300, row: { width: 280, height: 187, stride: 201 } },
    { panel: 100, row: { width: 80, height: 64, stride: 78 } },
    { panel: 10, row: { width: 0, height: 64, stride: 78 } },
  ])("a $panel px rail has rows $row.width × $row.height", ({ panel, row }) => {
    expect(railRowGeometry(panel)).toEqual(row);
  });

  it("ends its content under the new board button and the bottom pad", () => {
    expect(railContentHeight(300, 2, 76)).toBe(8 + 2 * 201 + 58 + 76);
  });

  it("is gone once the deck progress reaches 0.18", () => {
    expect(railOpacity(1, 0)).toBe(1);
    expect(railOpacity(1, 0.09)).toBeCloseTo(0.5);
    expect(railOpacity(1, 0.18)).toBe(0);
    expect(railOpacity(1, 0.5)).toBe(0);
  });
});
