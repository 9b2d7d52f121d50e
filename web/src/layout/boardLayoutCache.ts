// What the layout keeps between calls: each workspace's placed conversation with the inputs it
// was laid out for, the measured sizes and the frozen starts. It also takes the heights that cards
// report while they grow outside the caller's render (a streaming reply): a report moves only the
// entries after the card and hands them to whoever draws them, and the caller's next render reads
// the moved entries without a layout of its own.
import type { ConversationViewItem } from "../turns/turnProjection";
import { replaceItems, resizeCard } from "./conversationShift";
import {
  placeConversation,
  type FrozenStarts,
  type HeightOverrides,
  type ItemSizeCache,
  type LayoutEntry,
  type PlacedConversation,
  type WorkspaceLayoutOptions,
} from "./layoutWorkspace";

export interface HeightUpdate {
  workspaceId: string;
  /** The entries that changed: the reported card's and those of the cards it moved. */
  moved: readonly LayoutEntry[];
  /** The conversation's new height. */
  wsHeight: number;
}

export type HeightListener = (update: HeightUpdate) => void;

export interface LayoutHeights {
  /**
   * The card of `itemId` is now `height` px tall; it keeps that height until its item object is
   * replaced. Null when the workspace or the item is not laid out, or the height is no size.
   */
  updateItemHeight(workspaceId: string, itemId: string, height: number): HeightUpdate | null;
  /** Hears every update that moved an entry; gives back the function that stops it. */
  subscribe(listener: HeightListener): () => void;
}

interface CachedWorkspace {
  group: readonly ConversationViewItem[];
  /** The other inputs the conversation was laid out for. */
  inputs: readonly unknown[];
  placed: PlacedConversation;
}

export interface BoardLayoutCache extends LayoutHeights {
  groups: Map<string, readonly ConversationViewItem[]>;
  workspaces: Map<string, CachedWorkspace>;
  frozenStarts: FrozenStarts;
  itemSizes: ItemSizeCache;
  heightOverrides: HeightOverrides;
  /** The remeasure tick the item sizes were measured under. */
  sizesTick: number;
  /** Raised by every height update that moved an entry. */
  version: number;
}

/** Past this many replaced items (a snapshot that renews every item) a whole layout costs no more and needs no check per item. */
const mostReplaced = 8;

export const sameMembers = (a: readonly unknown[], b: readonly unknown[]) =>
  a.length === b.length && a.every((value, index) => Object.is(value, b[index]));

/** The items of `group` that replace the item at their place in `before`; null when the ids differ or too many changed. */
function replacedItems(before: readonly ConversationViewItem[], group: readonly ConversationViewItem[]): ConversationViewItem[] | null {
  if (before.length !== group.length) return null;
  const replaced: ConversationViewItem[] = [];
  for (let index = 0; index < group.length; index += 1) {
    const item = group[index];
    if (item === before[index]) continue;
    if (item.id !== before[index].id || replaced.length === mostReplaced) return null;
    replaced.push(item);
  }
  return replaced;
}

/** The workspace's conversation for these inputs: the cached one, the cached one with replaced items moved, or a whole layout. */
export function placedWorkspace(cache: BoardLayoutCache, options: WorkspaceLayoutOptions, inputs: readonly unknown[]): PlacedConversation {
  const { wsId, wsItems } = options;
  const cached = cache.workspaces.get(wsId);
  let placed: PlacedConversation | null = null;
  if (cached && sameMembers(cached.inputs, inputs)) {
    const replaced = cached.group === wsItems ? [] : replacedItems(cached.group, wsItems);
    cached.placed.options = options;
    if (replaced && replaceItems(cached.placed, replaced, cache.frozenStarts)) placed = cached.placed;
  }
  placed ??= placeConversation(options, cache.frozenStarts);
  cache.workspaces.set(wsId, { group: wsItems, inputs, placed });
  return placed;
}

export function createBoardLayoutCache(): BoardLayoutCache {
  const listeners = new Set<HeightListener>();
  const cache: BoardLayoutCache = {
    groups: new Map(),
    workspaces: new Map(),
    frozenStarts: new Map(),
    itemSizes: new WeakMap(),
    heightOverrides: new WeakMap(),
    sizesTick: 0,
    version: 0,
    updateItemHeight(workspaceId, itemId, height) {
      const placed = cache.workspaces.get(workspaceId)?.placed;
      const index = placed?.indexOf.get(itemId);
      if (!placed || index === undefined || !Number.isFinite(height) || height < 0) return null;
      cache.heightOverrides.set(placed.cards[index].item, height);
      const update = { workspaceId, moved: resizeCard(placed, index, cache.frozenStarts), wsHeight: placed.layout.wsHeight };
      if (update.moved.length > 0) {
        cache.version += 1;
        for (const listener of listeners) listener(update);
      }
      return update;
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
  return cache;
}
