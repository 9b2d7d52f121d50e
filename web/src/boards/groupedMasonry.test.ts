import { describe, expect, it } from "vitest";
import { boardItem } from "../records/testSupport";
import type { BoardItem } from "../records/boardItem";
import { boardColumns, boardItemHeight, columnKeyOf, groupedMasonry, type GroupedMasonryInput } from "./groupedMasonry";

const now = new Date(2026, 4, 12, 10, 0);
const layoutOf = (items: BoardItem[], fields: Partial<GroupedMasonryInput> = {}) =>
  groupedMasonry({ items, groupingMode: "status", containerWidth: 1001, containerHeight: 800, isSelectMode: false, selectedIds: new Set(), now, ...fields });
const daysAgo = (n: number) => new Date(2026, 4, 12 - n, 9, 0).toISOString();

describe("grid of the grouped masonry", () => {
  it.each([
    { width: 1001, columns: 4, columnWidth: 219.25, first: 32 },
    { width: 1000, columns: 3, columnWidth: (1000 - 64 - 40) / 3, first: 32 },
    { width: 600, columns: 2, columnWidth: (600 - 32 - 12) / 2, first: 16 },
  ])("$width px wide has $columns columns of $columnWidth px", ({ width, columns, columnWidth, first }) => {
    const { columnMeta } = layoutOf([], { containerWidth: width });
    expect(new Set(columnMeta.map((column) => column.x)).size).toBe(columns);
    expect(columnMeta[0]).toMatchObject({ x: first, width: columnWidth });
  });

  it("lays out nothing without a size", () => {
    expect(layoutOf([boardItem("a")], { containerHeight: 0 })).toEqual({ layout: [], totalHeight: 0, columnMeta: [] });
  });

  it("starts the cards under the header and the padding", () => {
    expect(layoutOf([boardItem("a")]).layout[0]).toMatchObject({ x: 32, y: 32 + 140, borderRadius: 32, colIndex: 0 });
    expect(layoutOf([boardItem("a")], { containerWidth: 500 }).layout[0]).toMatchObject({ x: 16, y: 16 + 100 });
  });
});

describe("card heights", () => {
  it.each([
    { case: "thinking with six thoughts", item: boardItem("w", { type: "widget", widgetKind: "thinking", thoughts: ["a", "b", "c", "d", "e", "f"] }), height: 364 },
    { case: "thinking with none", item: boardItem("w", { type: "widget", widgetKind: "thinking", thoughts: [] }), height: 200 },
    { case: "thinking without the field", item: boardItem("w", { type: "widget", widgetKind: "thinking" }), height: 226 },
    { case: "widget without a kind", item: boardItem("w", { type: "widget" }), height: 210 },
    { case: "mood widget", item: boardItem("w", { type: "widget", widgetKind: "mood" }), height: 290 },
    { case: "picture sized by its address", item: boardItem("i", { type: "image", content: "https://pictures.example/1600/900" }), height: 169 },
    { case: "picture of unknown size", item: boardItem("i", { type: "image", content: "blob:x" }), height: 300 },
    { case: "file", item: boardItem("f", { type: "file" }), height: 80 },
    { case: "video", item: boardItem("v", { type: "video" }), height: 169 + 70 },
    { case: "short note", item: boardItem("t", { content: "hi" }), height: 180 },
    { case: "long note with status and tags", item: boardItem("t", { content: "x".repeat(400), status: "tracking", tags: ["mood"] }), height: 140 + 18 * 6 + 32 },
    { case: "link", item: boardItem("l", { type: "link" }), height: 200 },
  ])("$case is $height px", ({ item, height }) => {
    expect(boardItemHeight(item, 300)).toBe(height);
  });
});

describe("columns of a grouping", () => {
  it("puts an unknown status in the first column, NOTED", () => {
    const { layout, columnMeta } = layoutOf([boardItem("a", { status: "someday" })]);
    expect(columnMeta.map((column) => column.label)).toEqual(["NOTED", "TO DISCUSS", "TRACKING", "RESOLVED"]);
    expect(columnMeta[0]).toMatchObject({ status: "noted", count: 1 });
    expect(layout[0].x).toBe(columnMeta[0].x);
  });

  it.each([
    { type: "file", key: "type:text" },
    { type: "widget", key: "type:text" },
    { type: "video", key: "type:video" },
  ] as const)("type grouping shows a $type in $key", ({ type, key }) => {
    expect(columnKeyOf(boardItem("a", { type }), "type")).toBe(key);
  });

  it("shows the seven newest of nine days, today first, and older cards in today's column", () => {
    const items = Array.from({ length: 9 }, (_, n) => boardItem(`d${n}`, { createdAt: daysAgo(n) }));
    const columns = boardColumns("date", items, now);
    expect(columns.map((column) => column.label)).toEqual(["TODAY", "YESTERDAY", "MAY 10", "MAY 9", "MAY 8", "MAY 7", "MAY 6"]);
    expect(columns[0].id).toBe("date:2026-05-12");
    const { columnMeta } = layoutOf(items, { groupingMode: "date" });
    expect(columnMeta.map((column) => column.count)).toEqual([3, 1, 1, 1, 1, 1, 1]);
  });

  it("continues later groups below earlier ones in the same grid column", () => {
    const items = Array.from({ length: 5 }, (_, n) => boardItem(`d${n}`, { createdAt: daysAgo(n) }));
    const { layout, columnMeta } = layoutOf(items, { groupingMode: "date" });
    expect(columnMeta[4].x).toBe(columnMeta[0].x);
    expect(layout[4]).toMatchObject({ x: 32, y: 172 + 180 + 20, colIndex: 0 });
  });
});

describe("select mode and stacks", () => {
  const items = [boardItem("a"), boardItem("b"), boardItem("c")];

  it("raises the selected card and fans the others 50 px apart", () => {
    const { layout } = layoutOf(items, { isSelectMode: true, selectedIds: new Set(["b"]) });
    expect(layout.map(({ y, scale, zIndex }) => ({ y, scale, zIndex }))).toEqual([
      { y: 172, scale: 0.92, zIndex: 0 },
      { y: 222, scale: 1.05, zIndex: 500 },
      { y: 222 + 0.85 * 180, scale: 0.92, zIndex: 2 },
    ]);
  });

  it("lays earlier cards over later ones outside select mode", () => {
    expect(layoutOf(items).layout.map(({ y, zIndex }) => [y, zIndex])).toEqual([[172, 100], [372, 99], [572, 98]]);
  });

  it("fans stacked cards under their top and skips idle cards and templates", () => {
    const stack = [
      boardItem("top", { stackParentId: "top" }),
      boardItem("idle", { isIdle: true }),
      boardItem("s1", { stackParentId: "top" }),
      boardItem("tpl", { isTemplate: true }),
      boardItem("s2", { stackParentId: "top" }),
    ];
    const { layout, totalHeight } = layoutOf(stack);
    expect(layout.map(({ id, x, y, zIndex, rotate }) => ({ id, x, y, zIndex, rotate }))).toEqual([
      { id: "top", x: 32, y: 172, zIndex: 100, rotate: 0 },
      { id: "s1", x: 38, y: 178, zIndex: 99, rotate: 2 },
      { id: "s2", x: 44, y: 184, zIndex: 98, rotate: -4 },
    ]);
    expect(totalHeight).toBe(172 + 180 + 20 + 32);
  });
});
