// The grouped masonry of a library board: labelled columns by status, type, date or feeling,
// each packed top to bottom. Pure arithmetic over the list; nothing on the page is measured.
import { isStackTop, statusOrder, statusStyles, type BoardItem } from "../records/boardItem";
import type { GroupingMode } from "../records/workspace";
import { boardGrid } from "../layout/conversationLanes";
import { boardCardHeight } from "../layout/conversationItemSize";
import type { ColumnMeta, LayoutPlacement } from "../layout/layoutWorkspace";

export interface BoardColumn {
  id: string;
  label: string;
  status?: string;
}

/** A card of the board with its place, as the card frame animates to it. */
export type BoardLayoutRecord = BoardItem & LayoutPlacement & { colIndex: number };

export interface GroupedMasonry {
  layout: BoardLayoutRecord[];
  totalHeight: number;
  columnMeta: ColumnMeta[];
}

export interface GroupedMasonryInput {
  items: readonly BoardItem[];
  groupingMode: GroupingMode;
  containerWidth: number;
  containerHeight: number;
  isSelectMode: boolean;
  selectedIds: ReadonlySet<string>;
  headerHeight?: number;
  now?: Date;
}

const monthNames = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"];
const maxDateColumns = 7;
const cardRadius = 32;

const pad2 = (value: number) => String(value).padStart(2, "0");
export function localDayKey(date: Date): string {
  return `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}

function dayOf(createdAt: string | undefined): string | null {
  if (createdAt === undefined) return null;
  const date = new Date(createdAt);
  return Number.isNaN(date.getTime()) ? null : localDayKey(date);
}

function dateLabel(day: string, now: Date): string {
  if (day === localDayKey(now)) return "TODAY";
  const yesterday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1);
  if (day === localDayKey(yesterday)) return "YESTERDAY";
  const [, month, date] = day.split("-").map(Number);
  return `${monthNames[month - 1]} ${date}`;
}

export function boardColumns(groupingMode: GroupingMode, items: readonly BoardItem[], now: Date = new Date()): BoardColumn[] {
  switch (groupingMode) {
    case "type":
      return [
        { id: "type:text", label: "NOTES" },
        { id: "type:image", label: "IMAGES" },
        { id: "type:video", label: "VIDEOS" },
        { id: "type:link", label: "LINKS" },
      ];
    case "feeling":
      return [1, 2, 3, 4].map((feeling) => ({ id: `feeling:${feeling}`, label: String(feeling) }));
    case "date": {
      const days = new Set<string>([localDayKey(now)]);
      for (const item of items) {
        const day = dayOf(item.createdAt);
        if (day) days.add(day);
      }
      // Day keys sort as text in calendar order.
      return [...days]
        .sort()
        .reverse()
        .slice(0, maxDateColumns)
        .map((day) => ({ id: `date:${day}`, label: dateLabel(day, now) }));
    }
    default:
      return statusOrder.map((status) => ({ id: `status:${status}`, label: statusStyles[status].label, status }));
  }
}

export function columnKeyOf(item: BoardItem, groupingMode: GroupingMode, now: Date = new Date()): string {
  switch (groupingMode) {
    case "type":
      return `type:${item.type === "file" || item.type === "widget" ? "text" : item.type}`;
    case "feeling":
      return `feeling:${item.feeling ?? 2}`;
    case "date":
      return `date:${dayOf(item.createdAt) ?? localDayKey(now)}`;
    default:
      return `status:${item.status ?? "noted"}`;
  }
}

const positive = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value) && value > 0;

function imageSize(item: BoardItem): { width: number; height: number } | null {
  if (positive(item.width) && positive(item.height)) return { width: item.width, height: item.height };
  const match = /\/(\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)$/.exec(item.content ?? "");
  if (!match) return null;
  const width = Number(match[1]);
  const height = Number(match[2]);
  return width > 0 && height > 0 ? { width, height } : null;
}

function textCardHeight(item: BoardItem, columnWidth: number): number {
  const text = item.content ? item.content : (item.description ?? "");
  const perLine = Math.max(20, Math.floor(columnWidth / 8));
  const lines = Math.min(6, Math.ceil(text.length / perLine));
  const attachment = item.attachment ? (item.attachment.type === "image" ? 190 : 28) : 0;
  const tags = item.tags && item.tags.length > 0 ? 32 : 26;
  return Math.max(180, (item.status !== undefined ? 140 : 120) + 18 * lines + attachment + tags);
}

export function boardItemHeight(item: BoardItem, columnWidth: number): number {
  switch (item.type) {
    case "widget":
      return boardCardHeight(item);
    case "file":
      return 80;
    case "video":
      return Math.round((columnWidth * 9) / 16) + 70;
    case "image": {
      const size = imageSize(item);
      return size ? Math.round((columnWidth / size.width) * size.height) : columnWidth;
    }
    case "text":
      return textCardHeight(item, columnWidth);
    default:
      return 200;
  }
}

const isShown = (item: BoardItem) => item.isIdle !== true && item.isTemplate !== true;

export function groupedMasonry(input: GroupedMasonryInput): GroupedMasonry {
  const { items, groupingMode, containerWidth: width, containerHeight: height, isSelectMode, selectedIds } = input;
  if (width <= 0 || height <= 0) return { layout: [], totalHeight: 0, columnMeta: [] };
  const now = input.now ?? new Date();
  const grid = boardGrid(width);
  const header = input.headerHeight ?? (width > 600 ? 140 : 100);
  const tops = items.filter((item) => isShown(item) && isStackTop(item));
  const stacked = new Map<string, BoardItem[]>();
  for (const item of items) {
    if (!isShown(item) || isStackTop(item)) continue;
    const list = stacked.get(item.stackParentId as string);
    if (list) list.push(item);
    else stacked.set(item.stackParentId as string, [item]);
  }

  const columns = boardColumns(groupingMode, tops, now);
  const buckets = columns.map(() => [] as BoardItem[]);
  const indexOfColumn = new Map(columns.map((column, index) => [column.id, index]));
  for (const item of tops) buckets[indexOfColumn.get(columnKeyOf(item, groupingMode, now)) ?? 0].push(item);

  const columnX = (gridColumn: number) => grid.pad + gridColumn * (grid.colW + grid.gap);
  const columnMeta: ColumnMeta[] = columns.map((column, k) => ({
    id: column.id,
    label: column.label,
    ...(column.status !== undefined ? { status: column.status } : {}),
    x: columnX(k % grid.cols),
    width: grid.colW,
    count: buckets[k].length,
  }));

  const bottoms = Array.from({ length: grid.cols }, () => grid.pad + header);
  const records = new Map<string, BoardLayoutRecord>();
  buckets.forEach((bucket, k) => {
    const gridColumn = k % grid.cols;
    bucket.forEach((item, position) => {
      const cardHeight = boardItemHeight(item, grid.colW);
      const selected = selectedIds.has(item.id);
      const y = bottoms[gridColumn];
      bottoms[gridColumn] += isSelectMode ? (selected ? 0.85 * cardHeight : 50) : cardHeight + grid.gap;
      const zIndex = isSelectMode ? (selected ? 500 : position) : 100 - position;
      const record: BoardLayoutRecord = {
        ...item,
        x: columnX(gridColumn),
        y,
        width: grid.colW,
        height: cardHeight,
        zIndex,
        rotate: 0,
        scale: isSelectMode ? (selected ? 1.05 : 0.92) : 1,
        opacity: 1,
        borderRadius: cardRadius,
        colIndex: gridColumn,
      };
      records.set(item.id, record);
      (stacked.get(item.id) ?? []).forEach((child, j) => {
        records.set(child.id, {
          ...child,
          x: record.x + 6 * (j + 1),
          y: record.y + 6 * (j + 1),
          width: record.width,
          height: record.height,
          zIndex: zIndex - (j + 1),
          rotate: 2 * (j + 1) * (j % 2 === 0 ? 1 : -1),
          scale: isSelectMode ? 0.92 : 1,
          opacity: 1,
          borderRadius: cardRadius,
          colIndex: gridColumn,
        });
      });
    });
  });

  const layout = items.flatMap((item) => records.get(item.id) ?? []);
  return { layout, totalHeight: Math.max(grid.pad + header, Math.max(...bottoms) + grid.pad), columnMeta };
}
