// A store that lives in page memory only: the incognito conversation, and everything under the
// memory-only store policy. Nothing here fails, and nothing survives a reload.
import { defaultConversationColor, type Participant, type Workspace } from "../records/workspace";
import { emptySnapshot, type BoardSnapshot } from "../records/boardSnapshot";
import { defaultModelId, normalizeModelId } from "../records/modelCatalog";
import type { Generation, Turn, TurnLifecycle } from "../records/turn";
import { completeDraftForSave, emptyComposerDraft, normalizeStoredDraft, type ComposerDraft } from "../composer/composerDraft";
import {
  conversationWorkspaceId,
  filterAuditEvents,
  newestFirst,
  persistentActiveWorkspaceId,
  type AuditEvent,
  type AuditQuery,
  type LocalStore,
  type SaveResult,
  type StoredLibraryEntry,
  type StoredSkill,
  type StoredToolRun,
  type WorkspaceLoad,
} from "./localStore";
import { compareTurns } from "./turnRecords";

const copy = <T>(value: T): T => structuredClone(value);

export class MemoryStore implements LocalStore {
  readonly adapter = "memory-incognito" as const;
  private snapshot: BoardSnapshot | null = null;
  private turns = new Map<string, Turn>();
  private drafts = new Map<string, ComposerDraft>();
  private participants = new Map<string, Participant>();
  private tools = new Map<string, StoredToolRun>();
  private skills = new Map<string, StoredSkill>();
  private libraryEntries = new Map<string, StoredLibraryEntry>();
  private audits: AuditEvent[] = [];
  private listeners = new Set<(snapshot: BoardSnapshot) => void>();

  async loadSnapshot(): Promise<BoardSnapshot | null> {
    return this.snapshot ? copy(this.snapshot) : null;
  }

  currentSnapshot(): Promise<BoardSnapshot | null> {
    return this.loadSnapshot();
  }

  async saveSnapshot(snapshot: BoardSnapshot): Promise<SaveResult> {
    const version = (this.snapshot?.version ?? 0) + 1;
    const held: BoardSnapshot = { ...copy(snapshot), activeWorkspaceId: persistentActiveWorkspaceId(snapshot), version };
    this.snapshot = held;
    for (const listener of [...this.listeners]) listener(copy(held));
    return { ok: true, version };
  }

  saveComposerDraftOnExit(workspaceId: string, draft: ComposerDraft): Promise<void> {
    return this.saveComposerDraft(workspaceId, draft);
  }

  saveSnapshotOnExit(snapshot: BoardSnapshot): Promise<void> {
    return this.saveSnapshot(snapshot).then(() => undefined);
  }

  async loadWorkspace(workspaceId: string): Promise<WorkspaceLoad> {
    const workspace = this.snapshot?.workspaces.find((entry) => entry.id === workspaceId) ?? null;
    const turns = [...this.turns.values()].filter((turn) => turn.workspaceId === workspaceId).map(copy);
    return { workspace: workspace ? copy(workspace) : null, turns: turns.sort(compareTurns) };
  }

  async readConversationUsage(workspaceId: string): Promise<Turn[]> {
    return [...this.turns.values()].filter((turn) => turn.workspaceId === workspaceId).map(copy);
  }

  async appendTurn(turn: Turn): Promise<void> {
    this.turns.set(turn.id, copy(turn));
  }

  async updateTurn(turn: Turn): Promise<void> {
    this.turns.set(turn.id, copy(turn));
  }

  async updateTurnLifecycle(turnId: string, lifecycle: TurnLifecycle): Promise<void> {
    const stored = this.turns.get(turnId);
    if (stored) this.turns.set(turnId, { ...stored, lifecycle });
  }

  async updateTurnGeneration(turnId: string, generation: Generation): Promise<void> {
    const stored = this.turns.get(turnId);
    if (stored) this.turns.set(turnId, { ...stored, generation: copy(generation) });
  }

  async listAuditEvents(query?: AuditQuery): Promise<AuditEvent[]> {
    return filterAuditEvents(this.audits, query).map(copy);
  }

  async recordAuditEvent(event: AuditEvent): Promise<void> {
    this.audits.push(copy(event));
  }

  async updateParticipant(participant: Participant): Promise<void> {
    this.participants.set(participant.id, copy(participant));
  }

  async storeToolRun<T extends StoredToolRun>(run: T): Promise<void> {
    this.tools.set(run.id, copy(run));
  }

  async saveSkill<T extends StoredSkill>(skill: T): Promise<void> {
    this.skills.set(skill.id, copy(skill));
  }

  async listSkills(): Promise<StoredSkill[]> {
    return newestFirst([...this.skills.values()].map(copy), (skill) => String(skill.createdAt ?? ""));
  }

  async saveLibraryEntry<T extends StoredLibraryEntry>(entry: T): Promise<void> {
    this.libraryEntries.set(entry.id, copy(entry));
  }

  async listLibraryEntries(): Promise<StoredLibraryEntry[]> {
    return newestFirst([...this.libraryEntries.values()].map(copy), (entry) => String(entry.savedAt ?? ""));
  }

  async saveDraft(workspaceId: string, text: string): Promise<void> {
    await this.saveComposerDraft(workspaceId, { text, modelId: defaultModelId, attachments: [] });
  }

  async loadDraft(workspaceId: string): Promise<string> {
    return (await this.loadComposerDraft(workspaceId)).text;
  }

  async saveComposerDraft(workspaceId: string, draft: ComposerDraft): Promise<void> {
    this.drafts.set(workspaceId, completeDraftForSave(workspaceId, copy(draft), this.drafts.get(workspaceId)));
  }

  async loadComposerDraft(workspaceId: string): Promise<ComposerDraft> {
    const stored = this.drafts.get(workspaceId);
    return stored ? normalizeStoredDraft(stored, workspaceId) : emptyComposerDraft(workspaceId);
  }

  async createConversationWorkspace(name?: string, modelId?: string): Promise<{ workspace: Workspace; draft: ComposerDraft }> {
    const id = conversationWorkspaceId();
    const workspace: Workspace = { id, name: name || "New Conversation", color: defaultConversationColor, kind: "conversation" };
    const draft = emptyComposerDraft(id, 1);
    if (modelId !== undefined) draft.modelId = normalizeModelId(modelId);
    const base = this.snapshot ?? emptySnapshot(id);
    await this.saveSnapshot({ ...base, workspaces: [...base.workspaces, workspace], activeWorkspaceId: id });
    await this.saveComposerDraft(id, draft);
    return { workspace, draft: copy(draft) };
  }

  subscribe(listener: (snapshot: BoardSnapshot) => void): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  clearNow(): void {
    this.snapshot = null;
    this.turns.clear();
    this.drafts.clear();
    this.participants.clear();
    this.tools.clear();
    this.skills.clear();
    this.libraryEntries.clear();
    this.audits = [];
  }
}

export const incognitoStore = new MemoryStore();
export const profileMemoryStore = new MemoryStore();
