import { describe, expect, it } from "vitest";
import { boardItem } from "../records/testSupport";
import type { DetailDigest } from "./digests";
import { boardCards, boardDigestOf, chatDigest } from "./testSupport";
import { detailGrid, detailTileCatalog, packSection, packSections, type GridMetrics } from "./tileGrid";

const cells: GridMetrics = { width: 100, rowHeight: 100, gap: 10 };
const place = (digest: DetailDigest, columns: number, section: string) =>
  packSections(detailTileCatalog, digest, columns, cells)
    .find((entry) => entry.id === section)
    ?.rects.map(({ kind, col, row, x, y, width, height }) => ({ kind, col, row, w: (width + 10) / 110, h: (height + 10) / 110, x, y }));
const picture = { id: "m", url: "/m.png", type: "image" as const, name: "m", detail: "", origin: "local" as const, kind: "photo" };

describe("grid metrics", () => {
  it.each([
    [864, 800, 4, 191, 92],
    [1464, 1400, 4, 341, 116],
    [780, 716, 2, 352, 116],
    [784, 720, 4, 171, 92],
  ])("a %i px surface has a %i px grid of %i columns of %i px and %i px rows", (surface, gridWidth, columns, width, rowHeight) => {
    const grid = detailGrid(surface);
    expect({ gridWidth: grid.gridWidth, columns: grid.columns, width: grid.metrics.width, rowHeight: grid.metrics.rowHeight }).toEqual({ gridWidth, columns, width, rowHeight });
  });
});

describe("packing", () => {
  it("stacks a conversation's vitals on two columns", () => {
    expect(place(chatDigest(), 2, "vitals")).toEqual([
      { kind: "vitals", col: 0, row: 0, w: 2, h: 2, x: 0, y: 0 },
      { kind: "spend", col: 0, row: 2, w: 2, h: 2, x: 0, y: 220 },
      { kind: "model", col: 0, row: 4, w: 2, h: 1, x: 0, y: 440 },
      { kind: "usage", col: 0, row: 5, w: 2, h: 1, x: 0, y: 550 },
    ]);
  });

  it("pairs them on four columns", () => {
    expect(place(chatDigest(), 4, "vitals")?.map(({ kind, col, row, w, h }) => [kind, col, row, w, h])).toEqual([
      ["vitals", 0, 0, 2, 2],
      ["spend", 2, 0, 2, 2],
      ["model", 0, 2, 2, 1],
      ["usage", 2, 2, 2, 1],
    ]);
  });

  it("grows the lone media tile to the full width and a board's folder under store and records", () => {
    const board = boardDigestOf([boardItem("p", { workspaceId: "board-1", attachment: picture })]);
    expect(place(board, 4, "media")?.map(({ kind, w, h }) => [kind, w, h])).toEqual([["media", 4, 2]]);
    expect(place(board, 4, "place")?.map(({ kind, col, row, w }) => [kind, col, row, w])).toEqual([
      ["store", 0, 0, 2],
      ["records", 2, 0, 2],
      ["folder", 0, 1, 4],
    ]);
  });

  it("cuts the actions tile to two columns", () => {
    expect(place(chatDigest(), 2, "actions")?.map(({ kind, w, h }) => [kind, w, h])).toEqual([["actions", 2, 1]]);
  });

  it("fills holes left in earlier rows", () => {
    const tiles = [
      { kind: "vitals" as const, section: "vitals" as const, span: { w: 1, h: 1 }, order: 0, available: () => true },
      { kind: "spend" as const, section: "vitals" as const, span: { w: 2, h: 1 }, order: 1, available: () => true },
      { kind: "model" as const, section: "vitals" as const, span: { w: 1, h: 1 }, order: 2, available: () => true },
    ];
    expect(packSection(tiles, chatDigest(), 2, cells).map(({ kind, col, row }) => [kind, col, row])).toEqual([
      ["vitals", 0, 0],
      ["spend", 0, 1],
      ["model", 1, 0],
    ]);
  });

  it("leaves a board without tags without a tags tile, and gives 3 composition entries a short tile", () => {
    const board = boardDigestOf(boardCards(3, (index) => ({ status: ["noted", "tracking", "resolved"][index] })));
    const vitals = place(board, 2, "vitals");
    expect(vitals?.map((tile) => tile.kind)).toEqual(["vitals", "composition"]);
    expect(vitals?.find((tile) => tile.kind === "composition")).toMatchObject({ w: 2, h: 1 });
  });

  it("gives a board with four tags and four statuses tall tiles", () => {
    const board = boardDigestOf(boardCards(4, (index) => ({ status: ["noted", "tracking", "resolved", "to-discuss"][index], tags: [["mood", "sleep", "win", "meds"][index]] })));
    expect(place(board, 4, "vitals")?.map(({ kind, h }) => [kind, h])).toEqual([
      ["vitals", 1],
      ["composition", 2],
      ["tags", 2],
    ]);
  });

  it("leaves out sections without tiles", () => {
    expect(packSections(detailTileCatalog, chatDigest(), 4, cells).map((section) => [section.id, section.height])).toEqual([
      ["vitals", 320],
      ["place", 210],
      ["actions", 100],
    ]);
  });
});
