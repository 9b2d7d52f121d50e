// Where every item of the flat list is drawn. Conversations are laid out one workspace at a
// time and each result is cached on its inputs; item groups keep their identity while their
// members do not change, so a keystroke or a streamed token lays out only its own workspace, and
// there moves only the cards after the one that changed.
import type { Workspace } from "../records/workspace";
import type { ConversationViewItem } from "../turns/turnProjection";
import type { ConversationViewPreferences } from "../ui/theme/conversationView";
import { zLayers } from "../ui/zLayers";
import { boardGrid } from "./conversationLanes";
import { focusZoom } from "./focusZoom";
import { placedWorkspace, sameMembers, type BoardLayoutCache } from "./boardLayoutCache";
import { conversationHeaderRoom, defaultBottomReserve, type ColumnMeta, type LayoutEntry, type WorkspaceLayout } from "./layoutWorkspace";

export interface Point {
  x: number;
  y: number;
}

export interface ZoomTransform {
  scale: number;
  x: number;
  y: number;
}

export interface BoardLayout {
  layout: LayoutEntry[];
  totalHeight: number;
  activeWorkspaceHeight: number;
  columnMeta: ColumnMeta[];
  wsCenters: Record<string, Point>;
  zoomTransform?: ZoomTransform;
}

export interface BoardLayoutInput {
  items: readonly ConversationViewItem[];
  activeWorkspaceId: string;
  width: number;
  height: number;
  scrollTop: number;
  workspaces: readonly Pick<Workspace, "id">[];
  zoomTargetId: string | null;
  bottomReserves: Readonly<Record<string, number>>;
  conversationLeftInset: number;
  sendHeldShellId: string | null;
  remeasureTick: number;
  view: ConversationViewPreferences;
}

export const emptyBoardLayout: Readonly<BoardLayout> = Object.freeze({
  layout: [],
  totalHeight: 0,
  activeWorkspaceHeight: 0,
  columnMeta: [],
  wsCenters: {},
});

const noItems: readonly ConversationViewItem[] = [];
const workspaceCellHeight = 400;
const hiddenCard = { width: 300, height: 400 } as const;

/** Items by workspace in input order, reusing the previous group object when its members are unchanged. */
function groupByWorkspace(items: readonly ConversationViewItem[], previous: ReadonlyMap<string, readonly ConversationViewItem[]>) {
  const fresh = new Map<string, ConversationViewItem[]>();
  for (const item of items) {
    const group = fresh.get(item.workspaceId);
    if (group) group.push(item);
    else fresh.set(item.workspaceId, [item]);
  }
  const groups = new Map<string, readonly ConversationViewItem[]>();
  for (const [id, group] of fresh) {
    const before = previous.get(id);
    groups.set(id, before && sameMembers(before, group) ? before : group);
  }
  return groups;
}

/** Centres of the workspace cells, row by row, each row centred across the width. */
export function workspaceCenters(count: number, width: number, height: number): Point[] {
  const n = Math.max(1, count);
  const centreLine = height / 2;
  const columns = Math.min(n, Math.max(2, Math.min(4, Math.floor(width / 240))));
  const rows = Math.ceil(n / columns);
  const cellWidth = Math.min(350, width * 0.3);
  return Array.from({ length: count }, (_, k) => {
    const row = Math.floor(k / columns);
    const column = k % columns;
    const cellsInRow = Math.min(columns, n - row * columns);
    return {
      x: (width - cellsInRow * cellWidth) / 2 + cellWidth / 2 + column * cellWidth,
      y: centreLine + (row - (rows - 1) / 2) * workspaceCellHeight,
    };
  });
}

function hiddenEntry(item: ConversationViewItem, centre: Point): LayoutEntry {
  return {
    ...item,
    x: centre.x - hiddenCard.width / 2,
    y: centre.y - hiddenCard.height / 2,
    width: hiddenCard.width,
    height: hiddenCard.height,
    zIndex: 0,
    rotate: 0,
    scale: 0.5,
    opacity: 0,
    borderRadius: 32,
  };
}

function zoomedOnto(layout: LayoutEntry[], target: LayoutEntry, input: BoardLayoutInput): { layout: LayoutEntry[]; zoomTransform: ZoomTransform } {
  const zoom = focusZoom({
    width: target.width,
    height: target.height,
    viewportWidth: input.width,
    viewportHeight: input.height,
    scrollTop: input.scrollTop,
  });
  const centreX = target.x + target.width / 2;
  const centreY = target.y + target.height / 2;
  return {
    zoomTransform: { scale: zoom.scale, x: input.width / 2 - centreX * zoom.scale, y: zoom.visualCenterY - centreY * zoom.scale },
    layout: layout.map((entry) =>
      entry === target ? { ...entry, scale: 1, opacity: 1, zIndex: zLayers.spatialFocus } : { ...entry, opacity: 0 },
    ),
  };
}

export function computeBoardLayout(input: BoardLayoutInput, cache: BoardLayoutCache): BoardLayout {
  const { items, activeWorkspaceId, width, height, workspaces } = input;
  if (width === 0 || height === 0) return emptyBoardLayout;

  const groups = groupByWorkspace(items, cache.groups);
  if (!groups.has(activeWorkspaceId)) groups.set(activeWorkspaceId, noItems);
  cache.groups = groups;
  if (cache.sizesTick !== input.remeasureTick) {
    // The web fonts changed the text metrics: every size is measured again.
    cache.itemSizes = new WeakMap();
    cache.sizesTick = input.remeasureTick;
  }

  const centres = workspaceCenters(workspaces.length, width, height);
  const wsCenters: Record<string, Point> = {};
  workspaces.forEach((workspace, index) => {
    wsCenters[workspace.id] = centres[index];
  });
  const fallbackCentre = centres[0] ?? { x: width / 2, y: height / 2 };

  const results = new Map<string, WorkspaceLayout>();
  for (const [wsId, wsItems] of groups) {
    const active = wsId === activeWorkspaceId;
    const options = {
      wsId,
      wsItems,
      containerWidth: width,
      containerHeight: height,
      bottomReserve: input.bottomReserves[wsId] ?? defaultBottomReserve,
      conversationLeftInset: input.conversationLeftInset,
      sendHeldShellId: active ? input.sendHeldShellId : null,
      view: input.view,
      itemSizes: cache.itemSizes,
      heightOverrides: cache.heightOverrides,
    };
    const inputs = [active, width, height, options.bottomReserve, options.conversationLeftInset, options.sendHeldShellId, input.remeasureTick, input.view];
    results.set(wsId, placedWorkspace(cache, options, inputs).layout);
  }
  for (const wsId of [...cache.workspaces.keys()]) {
    if (groups.has(wsId)) continue;
    cache.workspaces.delete(wsId);
    cache.frozenStarts.delete(wsId);
  }

  const placedEntry = (item: ConversationViewItem) => results.get(item.workspaceId)?.entries.get(item.id);
  const layout = items.map((item) => placedEntry(item) ?? hiddenEntry(item, wsCenters[item.workspaceId] ?? fallbackCentre));
  const activeLayout = results.get(activeWorkspaceId);
  const result: BoardLayout = {
    layout,
    totalHeight: Math.max(boardGrid(width).pad + conversationHeaderRoom, ...[...results.values()].map((ws) => ws.wsHeight)),
    activeWorkspaceHeight: activeLayout?.wsHeight ?? 0,
    columnMeta: activeLayout?.columnMeta ?? [],
    wsCenters,
  };
  const target = input.zoomTargetId === null ? undefined : layout.find((entry) => entry.id === input.zoomTargetId && placedEntry(entry) === entry);
  return target ? { ...result, ...zoomedOnto(layout, target, input) } : result;
}
