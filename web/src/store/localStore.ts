// The persistence interface shared by the on-device store and the in-memory stores.
import { randomBase36 } from "../lib/randomText";
import { coerceJsonValue, coerceText, textLimits } from "../records/coercion";
import { isPlainObject } from "../lib/guards";
import { isIncognitoWorkspace, type Participant, type Workspace } from "../records/workspace";
import { type BoardSnapshot } from "../records/boardSnapshot";
import type { Generation, Turn, TurnLifecycle } from "../records/turn";
import type { ComposerDraft } from "../composer/composerDraft";

export type StorageStatus = "initializing" | "development" | "memory" | "error";
export type StoreAdapter = "indexeddb-development" | "memory-incognito";

export interface AuditEvent {
  id: string;
  workspaceId: string;
  actorId: string;
  action: string;
  targetId: string;
  timestamp: string;
  details?: Record<string, unknown>;
}

/** An audit entry read back from a store, or null when it lacks an id. */
export function coerceAuditEvent(value: unknown): AuditEvent | null {
  if (!isPlainObject(value)) return null;
  const id = coerceText(value.id, textLimits.id);
  if (!id) return null;
  const event: AuditEvent = {
    id,
    workspaceId: coerceText(value.workspaceId, textLimits.id) ?? "",
    actorId: coerceText(value.actorId, textLimits.id) ?? "",
    action: coerceText(value.action, textLimits.key) ?? "",
    targetId: coerceText(value.targetId, textLimits.id) ?? "",
    timestamp: coerceText(value.timestamp, textLimits.label) ?? "",
  };
  const details = coerceJsonValue(value.details, 1);
  if (isPlainObject(details)) event.details = details;
  return event;
}

/** Records kept for other modules: only those with an id come back. */
export function recordsWithId<T extends { id: string }>(values: readonly unknown[]): T[] {
  return values.filter((value): value is T => isPlainObject(value) && typeof value.id === "string" && value.id !== "");
}

export interface AuditQuery {
  workspaceId?: string;
  since?: string;
  limit?: number;
}

// The store keeps these records as their writers give them; each writer's module reads them back
// through its own coercion.
export interface StoredToolRun { id: string; workspaceId: string }
export interface StoredSkill { id: string; createdAt: string }
export interface StoredLibraryEntry { id: string; savedAt: string }

export interface SaveResult {
  ok: boolean;
  version: number;
}

export interface WorkspaceLoad {
  workspace: Workspace | null;
  turns: Turn[];
}

export interface LocalStore {
  readonly adapter: StoreAdapter;
  loadSnapshot(): Promise<BoardSnapshot | null>;
  /** The newest board this page holds (its own saves and other windows' alike), read on first use. */
  currentSnapshot(): Promise<BoardSnapshot | null>;
  saveSnapshot(snapshot: BoardSnapshot): Promise<SaveResult>;
  /** The save of a page that is closing, issued at once; settles once it is written or failed. */
  saveSnapshotOnExit(snapshot: BoardSnapshot): Promise<void>;
  loadWorkspace(workspaceId: string): Promise<WorkspaceLoad>;
  readConversationUsage(workspaceId: string): Promise<Turn[]>;
  appendTurn(turn: Turn): Promise<void>;
  updateTurn(turn: Turn): Promise<void>;
  updateTurnLifecycle(turnId: string, lifecycle: TurnLifecycle): Promise<void>;
  updateTurnGeneration(turnId: string, generation: Generation): Promise<void>;
  listAuditEvents(query?: AuditQuery): Promise<AuditEvent[]>;
  recordAuditEvent(event: AuditEvent): Promise<void>;
  updateParticipant(participant: Participant): Promise<void>;
  storeToolRun<T extends StoredToolRun>(run: T): Promise<void>;
  saveSkill<T extends StoredSkill>(skill: T): Promise<void>;
  listSkills(): Promise<StoredSkill[]>;
  saveLibraryEntry<T extends StoredLibraryEntry>(entry: T): Promise<void>;
  listLibraryEntries(): Promise<StoredLibraryEntry[]>;
  saveDraft(workspaceId: string, text: string): Promise<void>;
  loadDraft(workspaceId: string): Promise<string>;
  saveComposerDraft(workspaceId: string, draft: ComposerDraft): Promise<void>;
  /** The draft of a page that is closing, issued at once; settles once it is written or failed. */
  saveComposerDraftOnExit(workspaceId: string, draft: ComposerDraft): Promise<void>;
  loadComposerDraft(workspaceId: string): Promise<ComposerDraft>;
  createConversationWorkspace(name?: string, modelId?: string): Promise<{ workspace: Workspace; draft: ComposerDraft }>;
  subscribe(listener: (snapshot: BoardSnapshot) => void): () => void;
}

/** Newest first; `limit` of 0 or more keeps that many, a negative or missing one keeps all. */
export function filterAuditEvents(events: readonly AuditEvent[], query?: AuditQuery): AuditEvent[] {
  const kept = events.filter(
    (event) =>
      (query?.workspaceId === undefined || event.workspaceId === query.workspaceId) &&
      (query?.since === undefined || event.timestamp >= query.since),
  );
  kept.sort((a, b) => {
    if (a.timestamp !== b.timestamp) return a.timestamp < b.timestamp ? 1 : -1;
    return b.id.localeCompare(a.id);
  });
  const limit = query?.limit;
  return typeof limit === "number" && limit >= 0 ? kept.slice(0, Math.floor(limit)) : kept;
}

/** Newest first by a time field given as ISO text. */
export function newestFirst<T>(records: T[], time: (record: T) => string): T[] {
  return records.sort((a, b) => {
    const ta = time(a);
    const tb = time(b);
    return ta === tb ? 0 : ta < tb ? 1 : -1;
  });
}

export function conversationWorkspaceId(now: number = Date.now(), random: () => number = Math.random): string {
  return `ws-${now}-${randomBase36(5, random)}`;
}

/** The id an incognito active workspace is replaced by in anything stored. */
export function persistentActiveWorkspaceId(snapshot: Pick<BoardSnapshot, "activeWorkspaceId" | "workspaces">): string {
  if (!isIncognitoWorkspace(snapshot.activeWorkspaceId)) return snapshot.activeWorkspaceId;
  const persisted = snapshot.workspaces.find((workspace) => !workspace.ephemeral && !isIncognitoWorkspace(workspace.id));
  return persisted?.id ?? snapshot.workspaces[0]?.id ?? "default";
}
