// A fake main store for the workspace session: records saves, lets a test answer them and
// deliver snapshots "from another window".
import { vi } from "vitest";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import type { BoardItem } from "../records/boardItem";
import type { MediaReference } from "../records/mediaReference";
import type { OverlayBlockers } from "./spatialFocusState";
import type { BoardSnapshot } from "../records/boardSnapshot";
import type { SaveResult } from "../store/localStore";
import { systemTimers } from "../turns/ports";
import { createWorkspaceSession, type SnapshotPort, type WorkspaceSessionOptions } from "./workspaceSession";

export function fakeSnapshotPort() {
  const saves: BoardSnapshot[] = [];
  const listeners = new Set<(snapshot: BoardSnapshot) => void>();
  let nextResult: SaveResult | Error = { ok: true, version: 1 };
  let duringSave: (() => void) | null = null;
  let exitWrite: () => Promise<void> = async () => undefined;
  const port: SnapshotPort = {
    save: vi.fn(async (snapshot: BoardSnapshot) => {
      saves.push(structuredClone(snapshot));
      duringSave?.();
      if (nextResult instanceof Error) throw nextResult;
      return nextResult;
    }),
    saveOnExit: vi.fn((snapshot: BoardSnapshot) => {
      saves.push(structuredClone(snapshot));
      return exitWrite();
    }),
    subscribe: vi.fn((listener: (snapshot: BoardSnapshot) => void) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    }),
    updateTurnLifecycle: vi.fn(async () => undefined),
  };
  return {
    port,
    saves,
    listeners,
    answerSaves(result: SaveResult | Error, whileSaving: (() => void) | null = null) {
      nextResult = result;
      duringSave = whileSaving;
    },
    /** How the next exit saves settle: at once by default. */
    answerExitSaves(write: () => Promise<void>) {
      exitWrite = write;
    },
    receive(snapshot: BoardSnapshot) {
      for (const listener of [...listeners]) listener(snapshot);
    },
  };
}

export function sessionWith(initialItems: BoardItem[], options: Partial<WorkspaceSessionOptions> = {}) {
  const store = fakeSnapshotPort();
  const session = createWorkspaceSession({
    initialItems,
    cached: null,
    port: store.port,
    timers: systemTimers,
    ...options,
  });
  return { session, store };
}

/** A laid-out card of a conversation: a message, or a picture of the given intrinsic size. */
export function laidOut(id: string, y: number, fields: Partial<LayoutEntry> & { picture?: { width: number; height: number } } = {}): LayoutEntry {
  const { picture, ...rest } = fields;
  const media: MediaReference | null = picture
    ? { id: `${id}-media`, type: "image", url: `/${id}.png`, name: `${id}.png`, detail: "PNG", origin: "local", kind: "image", intrinsicWidth: picture.width, intrinsicHeight: picture.height }
    : null;
  return {
    id,
    turnId: id,
    type: "text",
    workspaceId: "chat-a",
    name: id,
    blocks: media ? [{ id: `${id}-block`, type: "media", media }] : [{ id: `${id}-text`, type: "text", text: `Message ${id}` }],
    ...(media ? { conversationMediaProjection: true } : {}),
    x: 40,
    y,
    width: 300,
    height: 100,
    zIndex: 100,
    rotate: 0,
    scale: 1,
    opacity: 1,
    borderRadius: 22,
    ...rest,
  } as LayoutEntry;
}

/** Nothing holds the conversation against a focus or the media strip. */
export const freeOverlays: OverlayBlockers = {
  sending: false,
  importPending: false,
  switching: false,
  searchActive: false,
  mediaMenuOpen: false,
  composerSurfaceOpen: false,
};
