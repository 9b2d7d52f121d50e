// The persistent store over the on-device database, with the board snapshot channel between windows.
import { emptySnapshot, readBoardSnapshot, type BoardSnapshot } from "../records/boardSnapshot";
import { isPlainObject } from "../lib/guards";
import { defaultConversationColor, type Participant, type Workspace } from "../records/workspace";
import { defaultModelId, normalizeModelId } from "../records/modelCatalog";
import type { Generation, Turn, TurnLifecycle } from "../records/turn";
import { completeDraftForSave, emptyComposerDraft, normalizeStoredDraft, type ComposerDraft } from "../composer/composerDraft";
import { guardSnapshotLoad } from "./crashLoopGuard";
import { activeBoardKey } from "../lib/storedKeys";
import { holdExitConnection, onResult, runInTransaction, runStoreTransaction, writeOnExit, type ObjectStoreName } from "./database";
import {
  coerceAuditEvent,
  conversationWorkspaceId,
  filterAuditEvents,
  newestFirst,
  persistentActiveWorkspaceId,
  recordsWithId,
  type AuditEvent,
  type AuditQuery,
  type LocalStore,
  type SaveResult,
  type StorageStatus,
  type StoredLibraryEntry,
  type StoredSkill,
  type StoredToolRun,
  type WorkspaceLoad,
} from "./localStore";
import { persistentSnapshotState as state, unreadBoardReason } from "./persistentSnapshotState";
import { closingSave, completeClosingSaves, otherWindowBoardReason, writeBoard } from "./boardWrites";
import { coerceStoredTurn, mergeConversationTurns, snapshotTurns } from "./turnRecords";
import { listenForSnapshots, post, tellListeners } from "./snapshotChannel";
export { receiveSnapshotMessage, snapshotChannel } from "./snapshotChannel";

export { otherWindowBoardReason, unreadBoardReason };
export const partlyReadBoardReason = "set aside before a save, because this page could read only part of it";

let storageStatus: StorageStatus = "initializing";
const statusListeners = new Set<(status: StorageStatus) => void>();
const draftCache = new Map<string, unknown>();

function setStatus(next: StorageStatus): void {
  if (next === storageStatus) return;
  storageStatus = next;
  for (const listener of [...statusListeners]) listener(next);
}

export function readStorageStatus(): StorageStatus {
  return storageStatus;
}

export function watchStorageStatus(listener: (status: StorageStatus) => void): () => void {
  statusListeners.add(listener);
  listener(storageStatus);
  return () => {
    statusListeners.delete(listener);
  };
}


/** Marks the status "error" and passes the failure on. */
async function reportingErrors<T>(work: () => Promise<T>): Promise<T> {
  try {
    return await work();
  } catch (error) {
    setStatus("error");
    throw error;
  }
}

const put = (storeName: ObjectStoreName, value: unknown, key?: IDBValidKey) =>
  runStoreTransaction(storeName, "readwrite", (store) => (key === undefined ? store.put(value) : store.put(value, key)));

const readAll = (storeName: ObjectStoreName) =>
  runStoreTransaction<unknown[]>(storeName, "readonly", (store) => store.getAll());

/** Changes one field of a stored turn within one transaction; false when the turn is not stored. */
function rewriteTurn(turnId: string, change: (turn: Record<string, unknown>) => Record<string, unknown>): Promise<boolean> {
  return runInTransaction<boolean>("outbox", "readwrite", (store, finish, fail) => {
    onResult(store.get(turnId), fail, (stored: unknown) => {
      if (!isPlainObject(stored)) {
        finish(false);
        return;
      }
      onResult(store.put(change(stored)), fail, () => finish(true));
    });
  });
}

function completedDraft(workspaceId: string, draft: ComposerDraft): ComposerDraft {
  const cached = draftCache.get(workspaceId);
  const previous = cached === undefined ? undefined : normalizeStoredDraft(cached, workspaceId);
  const completed = completeDraftForSave(workspaceId, draft, previous);
  draftCache.set(workspaceId, completed);
  return completed;
}

export class IndexedDbStore implements LocalStore {
  readonly adapter = "indexeddb-development" as const;

  async loadSnapshot(): Promise<BoardSnapshot | null> {
    try {
      await guardSnapshotLoad();
      await completeClosingSaves();
      await holdExitConnection();
      const stored = await runStoreTransaction<unknown>("snapshots", "readonly", (store) => store.get(activeBoardKey));
      const reading = stored === undefined ? null : readBoardSnapshot(stored);
      const snapshot = reading?.snapshot ?? null;
      if (stored !== undefined && reading === null) {
        console.warn("[prattlewick] The stored board could not be read; it will be set aside before the next save");
        state.stored = { read: false, reason: unreadBoardReason };
      } else if (reading && reading.lostRecords > 0) {
        console.warn(
          `[prattlewick] Part of the stored board could not be read (${reading.lostRecords} of its records); it will be set aside before the next save`,
        );
        state.stored = { read: false, reason: partlyReadBoardReason };
      } else if (!state.loadFailed) {
        state.stored = { read: true, version: snapshot?.version ?? null };
      }
      if (snapshot) snapshot.activeWorkspaceId = persistentActiveWorkspaceId(snapshot);
      state.cache = snapshot;
      state.cacheReceived = false;
      state.lastSavedVersion = snapshot?.version ?? 0;
      setStatus("development");
      return snapshot;
    } catch (error) {
      console.warn("[prattlewick] IndexedDB unavailable; using memory-only development storage", error);
      state.loadFailed = true;
      setStatus("memory");
      return state.cache;
    }
  }

  async currentSnapshot(): Promise<BoardSnapshot | null> {
    return state.cache ?? (await this.loadSnapshot());
  }

  async saveSnapshot(snapshot: BoardSnapshot): Promise<SaveResult> {
    const version = Math.max(state.lastSavedVersion, state.cache?.version ?? 0) + 1;
    const record: BoardSnapshot = { ...snapshot, activeWorkspaceId: persistentActiveWorkspaceId(snapshot), version };
    const basedOn = state.stored;
    state.cache = record;
    state.cacheReceived = false;
    state.lastSavedVersion = version;
    try {
      const written = await writeBoard(record, basedOn);
      const saved = written.version === version ? record : { ...record, version: written.version };
      state.lastSavedVersion = Math.max(state.lastSavedVersion, written.version);
      if (written.setAside) {
        console.warn(`[prattlewick] The stored board was ${written.setAside.reason}; it is kept under "${written.setAside.key}"`);
      }
      setStatus("development");
      post(saved);
      if (state.cache === record) {
        state.cache = saved;
      } else if (state.cacheReceived && state.cache !== null && state.cache.version < saved.version) {
        // Another window's board arrived while this write was under way and was set aside by it:
        // this page shows the stored board again, as the other window will.
        state.cache = saved;
        state.cacheReceived = false;
        tellListeners(saved);
      }
      return { ok: true, version: written.version };
    } catch (error) {
      console.error("[prattlewick] Local development save failed", error);
      setStatus("error");
      return { ok: false, version };
    }
  }

  /**
   * The save of a page that is closing: written at once beside the board, with what this page knew
   * of the stored board, for the next start to complete as `saveSnapshot` would have. Falls back
   * to `saveSnapshot` when no connection is held.
   */
  saveSnapshotOnExit(snapshot: BoardSnapshot): Promise<void> {
    const version = Math.max(state.lastSavedVersion, state.cache?.version ?? 0) + 1;
    const record: BoardSnapshot = { ...snapshot, activeWorkspaceId: persistentActiveWorkspaceId(snapshot), version };
    const value = { ...record, closingBasis: state.stored };
    const written = writeOnExit("snapshots", [{ key: closingSave.key, value }]);
    if (!written) return this.saveSnapshot(snapshot).then(() => undefined);
    closingSave.written = true;
    state.cache = record;
    state.cacheReceived = false;
    state.lastSavedVersion = version;
    return written.catch((error: unknown) => {
      console.error("[prattlewick] Local development save failed", error);
      setStatus("error");
    });
  }

  async loadWorkspace(workspaceId: string): Promise<WorkspaceLoad> {
    const snapshot = state.cache ?? (await this.loadSnapshot());
    const workspace = snapshot?.workspaces.find((entry) => entry.id === workspaceId) ?? null;
    const outbox = (await readAll("outbox")).map(coerceStoredTurn).filter((turn): turn is Turn => turn !== null);
    return { workspace, turns: mergeConversationTurns(snapshotTurns(snapshot?.items ?? [], workspaceId), outbox, workspaceId) };
  }

  readConversationUsage(workspaceId: string): Promise<Turn[]> {
    return reportingErrors(async () =>
      (await readAll("outbox"))
        .map(coerceStoredTurn)
        .filter((turn): turn is Turn => turn !== null && turn.workspaceId === workspaceId),
    );
  }

  appendTurn(turn: Turn): Promise<void> {
    return reportingErrors(() => put("outbox", turn).then(() => undefined));
  }

  updateTurn(turn: Turn): Promise<void> {
    return reportingErrors(() => put("outbox", structuredClone(turn)).then(() => undefined));
  }

  async updateTurnLifecycle(turnId: string, lifecycle: TurnLifecycle): Promise<void> {
    await rewriteTurn(turnId, (turn) => ({ ...turn, lifecycle }));
  }

  updateTurnGeneration(turnId: string, generation: Generation): Promise<void> {
    return reportingErrors(async () => {
      await rewriteTurn(turnId, (turn) => ({ ...turn, generation: structuredClone(generation) }));
      const snapshot = state.cache ?? (await this.loadSnapshot());
      if (!snapshot) return;
      let changed = false;
      const items = snapshot.items.map((item) => {
        if (item.turnId !== turnId && item.id !== turnId) return item;
        changed = true;
        return { ...item, generation: structuredClone(generation) };
      });
      if (changed) await this.saveSnapshot({ ...snapshot, items });
    });
  }

  listAuditEvents(query?: AuditQuery): Promise<AuditEvent[]> {
    return reportingErrors(async () => {
      const events = (await readAll("audit")).map(coerceAuditEvent).filter((event): event is AuditEvent => event !== null);
      return filterAuditEvents(events, query);
    });
  }

  recordAuditEvent(event: AuditEvent): Promise<void> {
    return reportingErrors(() => put("audit", event).then(() => undefined));
  }

  updateParticipant(participant: Participant): Promise<void> {
    return reportingErrors(() => put("participants", participant).then(() => undefined));
  }

  async storeToolRun<T extends StoredToolRun>(run: T): Promise<void> {
    await put("tools", run);
  }

  async saveSkill<T extends StoredSkill>(skill: T): Promise<void> {
    await put("skills", skill);
  }

  async listSkills(): Promise<StoredSkill[]> {
    return newestFirst(recordsWithId<StoredSkill>(await readAll("skills")), (skill) => String(skill.createdAt ?? ""));
  }

  saveLibraryEntry<T extends StoredLibraryEntry>(entry: T): Promise<void> {
    return reportingErrors(() => put("library", entry).then(() => undefined));
  }

  async listLibraryEntries(): Promise<StoredLibraryEntry[]> {
    return newestFirst(recordsWithId<StoredLibraryEntry>(await readAll("library")), (entry) => String(entry.savedAt ?? ""));
  }

  saveDraft(workspaceId: string, text: string): Promise<void> {
    const draft = { text, modelId: defaultModelId, attachments: [] };
    draftCache.set(workspaceId, draft);
    return reportingErrors(() => put("drafts", draft, workspaceId).then(() => undefined));
  }

  async loadDraft(workspaceId: string): Promise<string> {
    return (await this.loadComposerDraft(workspaceId)).text;
  }

  saveComposerDraft(workspaceId: string, draft: ComposerDraft): Promise<void> {
    const completed = completedDraft(workspaceId, draft);
    return reportingErrors(() => put("drafts", completed, workspaceId).then(() => undefined));
  }

  saveComposerDraftOnExit(workspaceId: string, draft: ComposerDraft): Promise<void> {
    const completed = completedDraft(workspaceId, draft);
    const written = writeOnExit("drafts", [{ key: workspaceId, value: completed }]) ?? put("drafts", completed, workspaceId);
    // Nothing is left to retry on a closing page.
    return written.then(
      () => undefined,
      () => undefined,
    );
  }

  async loadComposerDraft(workspaceId: string): Promise<ComposerDraft> {
    const cached = draftCache.get(workspaceId);
    if (cached !== undefined) return normalizeStoredDraft(cached, workspaceId);
    try {
      const stored = await runStoreTransaction<unknown>("drafts", "readonly", (store) => store.get(workspaceId));
      if (stored === undefined) return emptyComposerDraft(workspaceId);
      const draft = normalizeStoredDraft(stored, workspaceId);
      draftCache.set(workspaceId, draft);
      return draft;
    } catch {
      return emptyComposerDraft(workspaceId);
    }
  }

  async createConversationWorkspace(name?: string, modelId?: string): Promise<{ workspace: Workspace; draft: ComposerDraft }> {
    const id = conversationWorkspaceId();
    const workspace: Workspace = { id, name: name || "New Conversation", color: defaultConversationColor, kind: "conversation" };
    const draft = emptyComposerDraft(id, 1);
    if (modelId !== undefined) draft.modelId = normalizeModelId(modelId);
    const base = state.cache ?? (await this.loadSnapshot()) ?? emptySnapshot(id);
    await this.saveSnapshot({ ...base, workspaces: [...base.workspaces, workspace], activeWorkspaceId: id });
    await this.saveComposerDraft(id, draft);
    return { workspace, draft };
  }

  subscribe(listener: (snapshot: BoardSnapshot) => void): () => void {
    return listenForSnapshots(listener);
  }
}

export const indexedDbStore = new IndexedDbStore();
