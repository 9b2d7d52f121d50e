// The one way the interface reaches a store: picks it from the edition's store policy, loads and
// corrects the first board of the page, saves, caches and passes on snapshots.
import { ensureDefaultBoard } from "../boards/boardList";
import { isIncognitoWorkspace, type Workspace } from "../records/workspace";
import { type BoardItem } from "../records/boardItem";
import { type BoardSnapshot } from "../records/boardSnapshot";
import type { StorePolicy } from "../records/capabilityProfiles";
import { indexedDbStore, readStorageStatus, watchStorageStatus } from "./indexedDbStore";
import type { LocalStore, SaveResult, StorageStatus } from "./localStore";
import { incognitoStore, profileMemoryStore } from "./memoryStore";

export type { StorePolicy };
export type StoreKind = "ephemeral-memory" | "profile-memory" | "persistent";

export function resolveStoreKind(policy: StorePolicy, ephemeral = false): StoreKind {
  if (policy !== "indexeddb-development" && policy !== "memory-incognito") {
    throw new Error(`Store policy "${String(policy)}" has no browser adapter.`);
  }
  if (ephemeral) return "ephemeral-memory";
  return policy === "memory-incognito" ? "profile-memory" : "persistent";
}

export function isEphemeralWorkspace(workspaceId: string | null | undefined, workspaces: readonly Workspace[] = []): boolean {
  if (typeof workspaceId !== "string") return false;
  return isIncognitoWorkspace(workspaceId) || workspaces.some((workspace) => workspace.id === workspaceId && workspace.ephemeral === true);
}

const storesByKind: Record<StoreKind, LocalStore> = {
  "ephemeral-memory": incognitoStore,
  "profile-memory": profileMemoryStore,
  persistent: indexedDbStore,
};

export function storeForWorkspace(policy: StorePolicy, workspaceId?: string | null, workspaces: readonly Workspace[] = []): LocalStore {
  return storesByKind[resolveStoreKind(policy, isEphemeralWorkspace(workspaceId, workspaces))];
}

const mainStore = (policy: StorePolicy): LocalStore => storeForWorkspace(policy);

const facadeCache = new Map<LocalStore, BoardSnapshot>();

export function sanitizeSnapshot(snapshot: BoardSnapshot): BoardSnapshot {
  const removed = new Set<string>();
  for (const workspace of snapshot.workspaces) {
    if (workspace.ephemeral === true || isIncognitoWorkspace(workspace.id)) removed.add(workspace.id);
  }
  if (isIncognitoWorkspace(snapshot.activeWorkspaceId)) removed.add(snapshot.activeWorkspaceId);
  const workspaces = snapshot.workspaces.filter((workspace) => !removed.has(workspace.id));
  const items = snapshot.items.filter((item) => !removed.has(item.workspaceId) && !isIncognitoWorkspace(item.workspaceId));
  const activeWorkspaceId =
    removed.has(snapshot.activeWorkspaceId) || isIncognitoWorkspace(snapshot.activeWorkspaceId)
      ? (workspaces[0]?.id ?? "default")
      : snapshot.activeWorkspaceId;
  return { ...snapshot, items, workspaces, activeWorkspaceId };
}

const isDemoWorkspace = (id: string): boolean => id.startsWith("chat-mock-");

function withoutDemoData(snapshot: BoardSnapshot): { snapshot: BoardSnapshot; changed: boolean } {
  const workspaces = snapshot.workspaces.filter((workspace) => !isDemoWorkspace(workspace.id));
  const items = snapshot.items.filter(
    (item) => !isDemoWorkspace(item.workspaceId) && !item.id.startsWith("conversation-showcase-"),
  );
  const activeWorkspaceId = isDemoWorkspace(snapshot.activeWorkspaceId) ? (workspaces[0]?.id ?? "default") : snapshot.activeWorkspaceId;
  const changed =
    workspaces.length !== snapshot.workspaces.length || items.length !== snapshot.items.length || activeWorkspaceId !== snapshot.activeWorkspaceId;
  return { snapshot: { ...snapshot, workspaces, items, activeWorkspaceId }, changed };
}

export async function loadStartupSnapshot(policy: StorePolicy): Promise<BoardSnapshot | null> {
  const store = mainStore(policy);
  const loaded = await store.loadSnapshot();
  if (!loaded) return null;
  const sanitized = sanitizeSnapshot(loaded);
  facadeCache.set(store, sanitized);
  const sanitizeChanged =
    sanitized.items.length !== loaded.items.length ||
    sanitized.workspaces.length !== loaded.workspaces.length ||
    sanitized.activeWorkspaceId !== loaded.activeWorkspaceId;
  const completed = ensureDefaultBoard(sanitized.workspaces);
  const cleaned = withoutDemoData({ ...sanitized, workspaces: completed.workspaces });
  if (!sanitizeChanged && !completed.changed && !cleaned.changed) return sanitized;
  const corrected = cleaned.snapshot;
  const result = await store.saveSnapshot(corrected);
  const saved = { ...corrected, version: result.version };
  facadeCache.set(store, saved);
  return saved;
}

export async function saveBoardSnapshot(policy: StorePolicy, snapshot: BoardSnapshot): Promise<SaveResult> {
  const store = mainStore(policy);
  const sanitized = sanitizeSnapshot(snapshot);
  const result = await store.saveSnapshot(sanitized);
  facadeCache.set(store, { ...sanitized, version: result.version });
  return result;
}

/** The save of a closing page: written at once, completed by the next start where it must be. */
export function saveBoardSnapshotOnExit(policy: StorePolicy, snapshot: BoardSnapshot): Promise<void> {
  const store = mainStore(policy);
  const sanitized = sanitizeSnapshot(snapshot);
  const written = store.saveSnapshotOnExit(sanitized);
  facadeCache.set(store, sanitized);
  return written;
}

export function subscribeBoardSnapshot(policy: StorePolicy, listener: (snapshot: BoardSnapshot) => void): () => void {
  const store = mainStore(policy);
  return store.subscribe((snapshot) => {
    const sanitized = sanitizeSnapshot(snapshot);
    facadeCache.set(store, sanitized);
    listener(sanitized);
  });
}

export function cachedBoardSnapshot(policy: StorePolicy): BoardSnapshot | null {
  return facadeCache.get(mainStore(policy)) ?? null;
}

/**
 * Adds one item to the newest board: the store's own copy, which follows other windows' saves,
 * not this facade's cache, which a page that only appends never refreshes.
 */
export async function appendToLocalStore(policy: StorePolicy, item: BoardItem, workspace?: Workspace): Promise<void> {
  const store = mainStore(policy);
  const current = await store.currentSnapshot();
  let base: BoardSnapshot;
  if (current) base = sanitizeSnapshot(current);
  else if (workspace) base = { items: [], workspaces: [workspace], activeWorkspaceId: workspace.id, groupingMode: "status", version: 0 };
  else throw new Error("Local development store is not ready.");
  const needsWorkspace = workspace !== undefined && !base.workspaces.some((entry) => entry.id === workspace.id);
  const next = sanitizeSnapshot({
    ...base,
    // An item written by a save that failed midway is replaced, not listed twice.
    items: [...base.items.filter((entry) => entry.id !== item.id), item],
    workspaces: needsWorkspace ? [...base.workspaces, workspace] : base.workspaces,
  });
  const result = await store.saveSnapshot(next);
  if (!result.ok) throw new Error("Local development save failed.");
  facadeCache.set(store, { ...next, version: result.version });
}

export function getStorageStatus(policy: StorePolicy): StorageStatus {
  return resolveStoreKind(policy) === "profile-memory" ? "memory" : readStorageStatus();
}

export function subscribeStorageStatus(policy: StorePolicy, listener: (status: StorageStatus) => void): () => void {
  if (resolveStoreKind(policy) === "profile-memory") {
    listener("memory");
    return () => undefined;
  }
  return watchStorageStatus(listener);
}
