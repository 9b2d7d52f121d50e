// The board between this page's windows: a snapshot one window saves is posted to the others,
// which take it when it is newer than what they hold, and this page's listeners hear both.
import { coerceBoardSnapshot, type BoardSnapshot } from "../records/boardSnapshot";
import { isPlainObject } from "../lib/guards";
import { databaseName } from "../lib/storedKeys";
import { persistentActiveWorkspaceId } from "./localStore";
import { persistentSnapshotState as state } from "./persistentSnapshotState";

const snapshotListeners = new Set<(snapshot: BoardSnapshot) => void>();

export function listenForSnapshots(listener: (snapshot: BoardSnapshot) => void): () => void {
  snapshotListeners.add(listener);
  return () => {
    snapshotListeners.delete(listener);
  };
}

/** Takes a snapshot another window saved, when it is newer than anything this page holds. */
export function receiveSnapshotMessage(data: unknown): boolean {
  if (!isPlainObject(data) || typeof data.version !== "number" || Number.isNaN(data.version)) return false;
  if (!(data.version > (state.cache?.version ?? 0))) return false;
  const snapshot = coerceBoardSnapshot(data);
  if (!snapshot) return false;
  snapshot.activeWorkspaceId = persistentActiveWorkspaceId(snapshot);
  state.cache = snapshot;
  state.cacheReceived = true;
  state.stored = { read: true, version: snapshot.version };
  tellListeners(snapshot);
  return true;
}

export function tellListeners(snapshot: BoardSnapshot): void {
  for (const listener of [...snapshotListeners]) {
    try {
      listener(snapshot);
    } catch (error) {
      console.error("[prattlewick] A board listener failed on a snapshot from another window", error);
    }
  }
}

function openSnapshotChannel(): BroadcastChannel | null {
  if (typeof BroadcastChannel !== "function") return null;
  try {
    const channel = new BroadcastChannel(databaseName);
    channel.onmessage = (event: MessageEvent<unknown>) => {
      receiveSnapshotMessage(event.data);
    };
    // Outside a page (tests, tools) an open channel must not keep the process alive.
    (channel as unknown as { unref?: () => void }).unref?.();
    return channel;
  } catch {
    return null;
  }
}

export const snapshotChannel: BroadcastChannel | null = openSnapshotChannel();

export function post(snapshot: BoardSnapshot): void {
  try {
    snapshotChannel?.postMessage(snapshot);
  } catch (error) {
    console.error("[prattlewick] Could not tell other windows about the saved board", error);
  }
}
