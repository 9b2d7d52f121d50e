// What each conversation keeps while the clinician moves between conversations: its composer
// model, its draft attachments and its reading mode and place. Memory only; it ends with the page.
import { undoWindowMs } from "../composer/intakeRules";
import { createExternalStore } from "../lib/externalStore";
import type { MediaReference } from "../records/mediaReference";
import type { Timers } from "../turns/ports";

export type ReadingMode = "following" | "held";

/** The card that was at the top of the lane when it was left, and how far below the top it sat. */
export interface ReadingAnchor {
  objectId: string;
  viewportOffset: number;
}

export interface ConversationViewMaps {
  conversationModels: ReadonlyMap<string, string>;
  draftAttachments: ReadonlyMap<string, readonly MediaReference[]>;
  readingModes: ReadonlyMap<string, ReadingMode>;
  readingPositions: ReadonlyMap<string, number>;
  readingAnchors: ReadonlyMap<string, ReadingAnchor>;
}

export interface ReadingPlace {
  mode: ReadingMode;
  position: number;
  anchor: ReadingAnchor | null;
}

export interface ConversationViewState {
  getState(): ConversationViewMaps;
  subscribe(listener: () => void): () => void;
  setModel(workspaceId: string, modelId: string): void;
  /** Replaces the list; a picked file's object URL left out is revoked once its undo window has passed. */
  setDraftAttachments(workspaceId: string, attachments: readonly MediaReference[]): void;
  /** Empties the list after a send: the attachments live on in the message, so nothing is revoked. */
  clearDraftAttachments(workspaceId: string): void;
  setReadingMode(workspaceId: string, mode: ReadingMode): void;
  /** Saves where a conversation being left was read. */
  rememberReadingPlace(workspaceId: string, place: ReadingPlace): void;
  /** A cleared conversation starts over: following its newest turn, with no place kept. */
  forgetReadingPlace(workspaceId: string): void;
  dispose(): void;
}

export interface ConversationViewStateOptions {
  timers: Timers;
  revokeObjectUrl(url: string): void;
}

export const noDraftAttachments: readonly MediaReference[] = [];

const emptyMaps: ConversationViewMaps = {
  conversationModels: new Map(),
  draftAttachments: new Map(),
  readingModes: new Map(),
  readingPositions: new Map(),
  readingAnchors: new Map(),
};

function withEntry<V>(map: ReadonlyMap<string, V>, key: string, value: V): ReadonlyMap<string, V> {
  return new Map(map).set(key, value);
}

export function createConversationViewState(options: ConversationViewStateOptions): ConversationViewState {
  let maps = emptyMaps;
  const store = createExternalStore<ConversationViewMaps>(() => maps);
  const revokeTimers = new Set<unknown>();
  const update = (change: (current: ConversationViewMaps) => Partial<ConversationViewMaps>) => {
    maps = { ...maps, ...change(maps) };
    store.changed();
  };

  // The import stage's Undo may put a removed attachment back within its window; its picture
  // must still show then, so the URL is given up only when the window has passed without it.
  const revokeUnlessBack = (workspaceId: string, url: string) => {
    const handle = options.timers.setTimeout(() => {
      revokeTimers.delete(handle);
      const current = maps.draftAttachments.get(workspaceId) ?? noDraftAttachments;
      if (!current.some((attachment) => attachment.url === url)) options.revokeObjectUrl(url);
    }, undoWindowMs);
    revokeTimers.add(handle);
  };

  return {
    getState: store.getSnapshot,
    subscribe: store.subscribe,
    setModel(workspaceId, modelId) {
      if (maps.conversationModels.get(workspaceId) === modelId) return;
      update((current) => ({ conversationModels: withEntry(current.conversationModels, workspaceId, modelId) }));
    },
    setDraftAttachments(workspaceId, attachments) {
      const previous = maps.draftAttachments.get(workspaceId) ?? noDraftAttachments;
      const kept = new Set(attachments.map((attachment) => attachment.url));
      for (const attachment of previous) {
        if (attachment.url.startsWith("blob:") && !kept.has(attachment.url)) revokeUnlessBack(workspaceId, attachment.url);
      }
      update((current) => ({ draftAttachments: withEntry(current.draftAttachments, workspaceId, [...attachments]) }));
    },
    clearDraftAttachments(workspaceId) {
      if ((maps.draftAttachments.get(workspaceId) ?? noDraftAttachments).length === 0) return;
      update((current) => ({ draftAttachments: withEntry(current.draftAttachments, workspaceId, noDraftAttachments) }));
    },
    setReadingMode(workspaceId, mode) {
      if (maps.readingModes.get(workspaceId) === mode) return;
      update((current) => ({ readingModes: withEntry(current.readingModes, workspaceId, mode) }));
    },
    rememberReadingPlace(workspaceId, place) {
      update((current) => {
        const readingAnchors = new Map(current.readingAnchors);
        if (place.anchor) readingAnchors.set(workspaceId, place.anchor);
        else readingAnchors.delete(workspaceId);
        return {
          readingModes: withEntry(current.readingModes, workspaceId, place.mode),
          readingPositions: withEntry(current.readingPositions, workspaceId, place.position),
          readingAnchors,
        };
      });
    },
    forgetReadingPlace(workspaceId) {
      update((current) => {
        const readingAnchors = new Map(current.readingAnchors);
        const readingPositions = new Map(current.readingPositions);
        readingAnchors.delete(workspaceId);
        readingPositions.delete(workspaceId);
        return { readingAnchors, readingPositions, readingModes: withEntry(current.readingModes, workspaceId, "following") };
      });
    },
    dispose() {
      for (const handle of revokeTimers) options.timers.clearTimeout(handle);
      revokeTimers.clear();
    },
  };
}

/** A laid-out item as the reading place needs it: its id and its top in the lane. */
export interface PlacedItem {
  id: string;
  y: number;
}

/**
 * The scroll offset at which a conversation is shown again: its end while it follows the newest
 * turn, else the card it was left at, else the offset it was left at, else its end.
 */
export function restoreReadingPosition(
  maps: Pick<ConversationViewMaps, "readingModes" | "readingPositions" | "readingAnchors">,
  workspaceId: string,
  maxScroll: number,
  laidOutItems: readonly PlacedItem[],
): number {
  const maximum = Math.max(0, maxScroll);
  const clampToLane = (offset: number) => Math.min(maximum, Math.max(0, offset));
  if ((maps.readingModes.get(workspaceId) ?? "following") === "following") return maximum;
  const anchor = maps.readingAnchors.get(workspaceId);
  const anchored = anchor ? laidOutItems.find((item) => item.id === anchor.objectId) : undefined;
  if (anchor && anchored) return clampToLane(anchored.y - anchor.viewportOffset);
  return clampToLane(maps.readingPositions.get(workspaceId) ?? maximum);
}
