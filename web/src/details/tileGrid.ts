// Which tiles the details surface offers, in which section and at what size, and the small grid
// packer that places each section's tiles: first free row, then first free column, then every
// tile widened into the free columns on its right.
import { compositionEntries, showsActivity, type DetailDigest } from "./digests";

export type DetailSectionId = "vitals" | "media" | "place" | "actions";

export interface DetailSection {
  id: DetailSectionId;
  title: string;
}

export const detailSections: readonly DetailSection[] = [
  { id: "vitals", title: "activity" },
  { id: "media", title: "content" },
  { id: "place", title: "storage & AI sharing" },
  { id: "actions", title: "manage" },
];

export type DetailTileKind = "vitals" | "spend" | "composition" | "tags" | "model" | "usage" | "media" | "store" | "records" | "egress" | "folder" | "actions";

export interface TileSpan {
  w: number;
  h: number;
}

export interface DetailTile {
  kind: DetailTileKind;
  section: DetailSectionId;
  span: TileSpan | ((digest: DetailDigest) => TileSpan);
  order: number;
  available: (digest: DetailDigest) => boolean;
}

const always = () => true;
const isConversation = (digest: DetailDigest) => digest.scope === "conversation";
const activityOf = (digest: DetailDigest) => (digest.scope === "board" ? digest.activity : digest.turns.activity);

export const detailTileCatalog: readonly DetailTile[] = [
  { kind: "vitals", section: "vitals", span: (digest) => ({ w: 2, h: showsActivity(activityOf(digest)) ? 2 : 1 }), order: 0, available: always },
  { kind: "spend", section: "vitals", span: { w: 2, h: 2 }, order: 1, available: (digest) => digest.scope === "conversation" && digest.turns.total > 0 },
  {
    kind: "composition",
    section: "vitals",
    span: (digest) => ({ w: 2, h: digest.scope === "board" && compositionEntries(digest).length >= 4 ? 2 : 1 }),
    order: 1,
    available: (digest) => digest.scope === "board",
  },
  {
    kind: "tags",
    section: "vitals",
    span: (digest) => ({ w: 2, h: digest.scope === "board" && digest.cards.byTag.size >= 4 ? 2 : 1 }),
    order: 2,
    available: (digest) => digest.scope === "board" && digest.cards.byTag.size > 0,
  },
  { kind: "model", section: "vitals", span: { w: 2, h: 1 }, order: 3, available: isConversation },
  {
    kind: "usage",
    section: "vitals",
    span: { w: 2, h: 1 },
    order: 4,
    available: (digest) => digest.scope === "conversation" && digest.usage.measuredTurns + digest.usage.unmeasuredTurns > 0,
  },
  { kind: "media", section: "media", span: { w: 2, h: 2 }, order: 0, available: (digest) => digest.media.count > 0 },
  { kind: "store", section: "place", span: { w: 2, h: 1 }, order: 0, available: always },
  { kind: "records", section: "place", span: { w: 2, h: 1 }, order: 1, available: always },
  { kind: "egress", section: "place", span: { w: 2, h: 1 }, order: 2, available: isConversation },
  { kind: "folder", section: "place", span: { w: 2, h: 1 }, order: 3, available: always },
  { kind: "actions", section: "actions", span: { w: 4, h: 1 }, order: 0, available: always },
];

export const detailGridGap = 12;
export const detailSidePadding = 32;

export interface GridMetrics {
  width: number;
  rowHeight: number;
  gap: number;
}

export interface PackedTile {
  kind: DetailTileKind;
  col: number;
  row: number;
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface PackedSection {
  id: DetailSectionId;
  title: string;
  rects: PackedTile[];
  height: number;
}

export function detailColumnWidth(width: number, columns: number, gap: number): number {
  return Math.max(0, (width - (columns - 1) * gap) / columns);
}

export function detailRowHeight(columnWidth: number): number {
  return Math.round(Math.min(116, Math.max(92, columnWidth * 0.38)));
}

/** The grid of a surface this wide: four columns from a 720 px grid, else two. */
export function detailGrid(surfaceWidth: number): { gridWidth: number; columns: number; metrics: GridMetrics } {
  const gridWidth = Math.max(0, surfaceWidth - 2 * detailSidePadding);
  const columns = gridWidth >= 720 ? 4 : 2;
  const width = detailColumnWidth(gridWidth, columns, detailGridGap);
  return { gridWidth, columns, metrics: { width, rowHeight: detailRowHeight(width), gap: detailGridGap } };
}

export function packSection(tiles: readonly DetailTile[], digest: DetailDigest, columns: number, metrics: GridMetrics): PackedTile[] {
  const shown = tiles.filter((tile) => tile.available(digest)).sort((a, b) => a.order - b.order);
  const taken: boolean[][] = [];
  const free = (row: number, col: number) => !taken[row]?.[col];
  const mark = (row: number, col: number) => {
    while (taken.length <= row) taken.push(new Array<boolean>(columns).fill(false));
    taken[row][col] = true;
  };
  const fits = (row: number, col: number, w: number, h: number) => {
    for (let r = row; r < row + h; r += 1) for (let c = col; c < col + w; c += 1) if (!free(r, c)) return false;
    return true;
  };
  const placed: { kind: DetailTileKind; col: number; row: number; w: number; h: number }[] = [];
  for (const tile of shown) {
    const span = typeof tile.span === "function" ? tile.span(digest) : tile.span;
    const w = Math.min(span.w, columns);
    const h = span.h;
    let spot: { row: number; col: number } | null = null;
    for (let row = 0; spot === null; row += 1) {
      for (let col = 0; col <= columns - w; col += 1) {
        if (fits(row, col, w, h)) {
          spot = { row, col };
          break;
        }
      }
    }
    for (let r = spot.row; r < spot.row + h; r += 1) for (let c = spot.col; c < spot.col + w; c += 1) mark(r, c);
    placed.push({ kind: tile.kind, ...spot, w, h });
  }
  for (const tile of placed) {
    for (;;) {
      const next = tile.col + tile.w;
      if (next >= columns) break;
      let open = true;
      for (let r = tile.row; r < tile.row + tile.h; r += 1) if (!free(r, next)) open = false;
      if (!open) break;
      for (let r = tile.row; r < tile.row + tile.h; r += 1) mark(r, next);
      tile.w += 1;
    }
  }
  const { width, rowHeight, gap } = metrics;
  return placed.map(({ kind, col, row, w, h }) => ({
    kind,
    col,
    row,
    x: col * (width + gap),
    y: row * (rowHeight + gap),
    width: w * width + (w - 1) * gap,
    height: h * rowHeight + (h - 1) * gap,
  }));
}

export function packSections(catalogue: readonly DetailTile[], digest: DetailDigest, columns: number, metrics: GridMetrics): PackedSection[] {
  const packed: PackedSection[] = [];
  for (const section of detailSections) {
    const rects = packSection(catalogue.filter((tile) => tile.section === section.id), digest, columns, metrics);
    if (rects.length === 0) continue;
    packed.push({ ...section, rects, height: Math.max(...rects.map((rect) => rect.y + rect.height)) });
  }
  return packed;
}
