// Removing items the way cards, boards and the Delete key ask: a widget is parked where it stands,
// any other board item goes to the trash with the place it came from, and the items stacked on a
// removed one go with it. A conversation's messages are never trashed here: they become
// restorable tombstones inside their turn, so that the model no longer reads them. Pure, apart
// from the undo store, whose clock is injected.
import { createExternalStore, type ExternalStore } from "../lib/externalStore";
import type { BoardItem } from "../records/boardItem";
import type { ConversationViewItem } from "../records/conversationItem";
import { deletedWorkspaceId } from "../records/workspace";
import type { Timers } from "../turns/ports";

export const itemUndoMs = 8000;

/** The composer's parking cue: it turns on at the first parked widget and turns a further 60°. */
export interface ParkingCue {
  on: boolean;
  rotation: number;
}

export const restingParking: ParkingCue = { on: false, rotation: 30 };

export function parkingAfter(cue: ParkingCue, parksWidget: boolean): ParkingCue {
  if (!parksWidget || cue.on) return cue;
  return { on: true, rotation: cue.rotation + 60 };
}

const isWidget = (item: Pick<BoardItem, "type">) => item.type === "widget";

export interface StoredRemoval {
  items: BoardItem[];
  /** The removed records as they were before, for the undo. */
  before: BoardItem[];
  parkedWidget: boolean;
}

/**
 * Parks or trashes every listed item and every item stacked on a listed one. Items of the
 * conversations named in `conversationIds` are left alone: their removal is a tombstone.
 */
export function removeStoredItems(items: readonly BoardItem[], ids: ReadonlySet<string>, conversationIds: ReadonlySet<string>, nowIso: string): StoredRemoval {
  const before: BoardItem[] = [];
  let parkedWidget = false;
  const next = items.map((item) => {
    const listed = ids.has(item.id) || (item.stackParentId !== undefined && ids.has(item.stackParentId));
    if (!listed || conversationIds.has(item.workspaceId) || item.workspaceId === deletedWorkspaceId) return item;
    if (isWidget(item)) {
      if (item.isIdle === true) return item;
      before.push(item);
      parkedWidget = true;
      return { ...item, isIdle: true };
    }
    before.push(item);
    return { ...item, previousWorkspaceId: item.previousWorkspaceId ?? item.workspaceId, workspaceId: deletedWorkspaceId, deletedAt: nowIso };
  });
  return { items: next, before, parkedWidget };
}

/** Whether any listed id names a widget that would be parked. */
export function removesWidget(items: readonly BoardItem[], ids: ReadonlySet<string>): boolean {
  return items.some((item) => isWidget(item) && item.isIdle !== true && (ids.has(item.id) || (item.stackParentId !== undefined && ids.has(item.stackParentId))));
}

/** The removed records come back as they were; records gone meanwhile stay gone. */
export function restoreStoredItems(items: readonly BoardItem[], before: readonly BoardItem[]): BoardItem[] {
  const byId = new Map(before.map((item) => [item.id, item]));
  return items.map((item) => byId.get(item.id) ?? item);
}

/** The shown conversation messages among the ids, which go to recovery instead of the trash. */
export function messagesToRecover(shown: readonly ConversationViewItem[], ids: ReadonlySet<string>): ConversationViewItem[] {
  return shown.filter((item) => ids.has(item.id) && item.conversationProjection !== undefined && item.conversationProjection.kind !== "tombstone");
}

/** The toast's words for what was removed. */
export function removalLabel(before: readonly BoardItem[]): string {
  const parked = before.filter(isWidget).length;
  const trashed = before.length - parked;
  if (trashed === 0) return parked === 1 ? "Widget parked" : `${parked} widgets parked`;
  if (parked === 0) return trashed === 1 ? "Card deleted" : `${trashed} cards deleted`;
  return `${before.length} items removed`;
}

export interface ItemUndo {
  key: number;
  label: string;
  expiresAt: number;
}

export interface ItemUndoStore extends ExternalStore<ItemUndo | null> {
  /** Replaces any earlier offer; it lapses after 8,000 ms. */
  offer(label: string, restore: () => void): void;
  undo(): void;
  dispose(): void;
}

export function createItemUndo(options: { timers: Timers; now: () => number }): ItemUndoStore {
  let state: ItemUndo | null = null;
  let restore: (() => void) | null = null;
  let timer: unknown = null;
  let keys = 0;
  const store = createExternalStore(() => state);
  const clear = () => {
    if (timer !== null) options.timers.clearTimeout(timer);
    timer = null;
    restore = null;
    state = null;
    store.changed();
  };
  return {
    ...store,
    offer(label, run) {
      if (timer !== null) options.timers.clearTimeout(timer);
      keys += 1;
      const key = keys;
      state = { key, label, expiresAt: options.now() + itemUndoMs };
      restore = run;
      timer = options.timers.setTimeout(() => {
        if (state?.key === key) clear();
      }, itemUndoMs);
      store.changed();
    },
    undo() {
      const run = restore;
      if (!run) return;
      clear();
      run();
    },
    dispose() {
      if (timer !== null) options.timers.clearTimeout(timer);
      timer = null;
    },
  };
}
