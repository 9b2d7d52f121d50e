// Keeps each conversation's unsent composer text, model and attachments in its store.
import { normalizeModelId } from "../records/modelCatalog";
import type { ComposerDraft } from "../composer/composerDraft";
import type { LocalStore } from "../store/localStore";
import type { Timers } from "./ports";

export const composerDraftSaveDelayMs = 240;

export type DraftFields = Pick<ComposerDraft, "text" | "modelId" | "attachments">;

type DraftStore = Pick<LocalStore, "loadComposerDraft" | "saveComposerDraft" | "saveComposerDraftOnExit">;

export interface ComposerSnapshot extends DraftFields {
  workspaceId: string;
}

export interface ComposerDraftPort {
  /** A stored draft was read; the port sets the conversation's model and draft attachments. */
  applyLoadedDraft(workspaceId: string, draft: DraftFields): void;
  /** The current conversation's composer text, to decide whether a loaded text goes in. */
  composerText(): string;
  setComposerText(text: string): void;
  currentWorkspaceId(): string;
}

export interface ComposerDraftKeeper {
  readonly draftTexts: ReadonlyMap<string, string>;
  readonly loadedDrafts: ReadonlySet<string>;
  /** Reads the drafts of conversations not yet loaded; the incognito one should come first. */
  loadDrafts(conversationIds: readonly string[]): Promise<void>;
  /** Every change of the composer's text, attachments, model or workspace. */
  noteChange(snapshot: ComposerSnapshot): void;
  /** Saves the current conversation's draft at once, as a closing page can ("pagehide", "beforeunload");
   *  settles once it is written or failed. */
  flush(): Promise<void>;
  /** Saves the draft of a conversation being left at once. */
  saveNow(snapshot: ComposerSnapshot): void;
  /** A conversation whose draft is known without reading it (a new one, a cleared one). */
  setLoadedText(workspaceId: string, text: string): void;
  /** Counter raised after each load, so a controller can re-run its save step. */
  readonly loadCounter: number;
  dispose(): void;
}

export interface ComposerDraftKeeperOptions {
  storeFor(workspaceId: string): DraftStore;
  timers: Timers;
  port: ComposerDraftPort;
  onLoaded?(): void;
}

function draftOf(snapshot: ComposerSnapshot): DraftFields {
  return { text: snapshot.text, modelId: snapshot.modelId, attachments: [...snapshot.attachments] };
}

export function createComposerDraftKeeper(options: ComposerDraftKeeperOptions): ComposerDraftKeeper {
  const draftTexts = new Map<string, string>();
  const loadedDrafts = new Set<string>();
  const loading = new Set<string>();
  let loadCounter = 0;
  let timer: unknown = null;
  let latest: ComposerSnapshot | null = null;

  const write = (snapshot: ComposerSnapshot, leavingPage = false): Promise<void> => {
    const store = options.storeFor(snapshot.workspaceId);
    const written = leavingPage
      ? store.saveComposerDraftOnExit(snapshot.workspaceId, draftOf(snapshot))
      : store.saveComposerDraft(snapshot.workspaceId, draftOf(snapshot));
    // Draft save failures are not shown; the next change tries again.
    return written.catch(() => undefined);
  };

  const cancelTimer = () => {
    if (timer !== null) options.timers.clearTimeout(timer);
    timer = null;
  };

  const loadOne = async (workspaceId: string) => {
    loading.add(workspaceId);
    try {
      const draft = await options.storeFor(workspaceId).loadComposerDraft(workspaceId);
      const text = typeof draft?.text === "string" ? draft.text : "";
      const attachments = Array.isArray(draft?.attachments) ? [...draft.attachments] : [];
      draftTexts.set(workspaceId, text);
      options.port.applyLoadedDraft(workspaceId, { text, modelId: normalizeModelId(draft?.modelId), attachments });
      if (options.port.currentWorkspaceId() === workspaceId && options.port.composerText() === "" && text !== "") {
        options.port.setComposerText(text);
      }
    } catch {
      // A draft that cannot be read counts as loaded and empty.
    } finally {
      loading.delete(workspaceId);
      loadedDrafts.add(workspaceId);
      loadCounter += 1;
      options.onLoaded?.();
    }
  };

  const keeper: ComposerDraftKeeper = {
    draftTexts,
    loadedDrafts,
    get loadCounter() {
      return loadCounter;
    },
    async loadDrafts(conversationIds) {
      const pending = conversationIds.filter((id) => !loadedDrafts.has(id) && !loading.has(id));
      await Promise.all(pending.map((id) => loadOne(id)));
    },
    noteChange(snapshot) {
      if (!loadedDrafts.has(snapshot.workspaceId)) return;
      draftTexts.set(snapshot.workspaceId, snapshot.text);
      latest = { ...snapshot, attachments: [...snapshot.attachments] };
      cancelTimer();
      timer = options.timers.setTimeout(() => {
        timer = null;
        if (latest) void write(latest);
      }, composerDraftSaveDelayMs);
    },
    async flush() {
      const current = latest;
      if (!current || current.workspaceId !== options.port.currentWorkspaceId()) return;
      if (!loadedDrafts.has(current.workspaceId)) return;
      cancelTimer();
      await write({ ...current, text: draftTexts.get(current.workspaceId) ?? current.text }, true);
    },
    saveNow(snapshot) {
      if (!loadedDrafts.has(snapshot.workspaceId)) return;
      if (latest?.workspaceId === snapshot.workspaceId) cancelTimer();
      draftTexts.set(snapshot.workspaceId, snapshot.text);
      void write(snapshot);
    },
    setLoadedText(workspaceId, text) {
      draftTexts.set(workspaceId, text);
      loadedDrafts.add(workspaceId);
    },
    dispose: cancelTimer,
  };
  return keeper;
}
