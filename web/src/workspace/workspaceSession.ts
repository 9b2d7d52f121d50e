// The controller's persisted state for the life of the page: one list of items and workspaces,
// saved 700 ms after the last change, flushed when the page goes away, and replaced by what
// other windows save. Timers and the store are injected, so none of this needs a page.
import { homeConversationId, type Workspace } from "../records/workspace";
import { type BoardItem } from "../records/boardItem";
import { type BoardSnapshot } from "../records/boardSnapshot";
import type { SaveResult } from "../store/localStore";
import type { Timers } from "../turns/ports";
import type { TurnLifecycle } from "../records/turn";
import {
  activeConversationId,
  applyExternalSnapshot,
  applyWidgetUpdate,
  freshIncognitoWorkspace,
  initialGroupingMode,
  initialWorkspaces,
  latestSnapshotOf,
  mergeDefaultWorkspaces,
  readWidgetUpdate,
  withoutDuplicateTemplates,
  type WorkspaceSnapshotState,
} from "./workspaceState";

export const snapshotSaveDelayMs = 700;

/** The store side of the session: the policy's main store through the facade. */
export interface SnapshotPort {
  save(snapshot: BoardSnapshot): Promise<SaveResult>;
  /** The save of a page that is closing: issued at once; settles once written or failed. */
  saveOnExit(snapshot: BoardSnapshot): Promise<void>;
  subscribe(listener: (snapshot: BoardSnapshot) => void): () => void;
  updateTurnLifecycle(turnId: string, lifecycle: TurnLifecycle): Promise<void>;
}

export interface WorkspaceSessionOptions {
  initialItems: readonly BoardItem[];
  /** The facade's cached snapshot of the main store, read once at mount. */
  cached: BoardSnapshot | null;
  port: SnapshotPort;
  timers: Timers;
  /** User turns cancelled before their request; the save leaves their lifecycle alone. */
  cancelledTurnIds?: () => ReadonlySet<string>;
  onSaveError?: (error: unknown) => void;
}

export interface WorkspaceSessionState extends WorkspaceSnapshotState {
  /** The private conversation, held beside the list and never saved. */
  incognito: Workspace;
}

type Change = Partial<WorkspaceSessionState> | ((state: WorkspaceSessionState) => Partial<WorkspaceSessionState>);

export interface WorkspaceSession {
  getState(): WorkspaceSessionState;
  subscribe(listener: () => void): () => void;
  /** Any change of the persisted fields schedules the debounced save. */
  update(change: Change): void;
  setItems(next: BoardItem[] | ((items: BoardItem[]) => BoardItem[])): void;
  /** Adds the missing built-in workspaces and re-homes orphaned items. */
  mergeDefaultWorkspaces(defaults: readonly Workspace[]): void;
  applyExternalSnapshot(snapshot: BoardSnapshot): void;
  /** The "prattlewick:widget-update" detail; anything without an id and a patch is ignored. */
  applyWidgetUpdate(detail: unknown): void;
  latestSnapshot(): WorkspaceSnapshotState;
  /** True while a change waits for its save. */
  savePending(): boolean;
  /** Saves at once when a change waits for its save; otherwise does nothing. A page that is
   *  closing (`leavingPage`) saves through the port's exit save, which a closing page can finish.
   *  Settles once the save has been written or has failed; it never rejects. */
  flushSnapshotSave(leavingPage?: boolean): Promise<void>;
  /** Subscribes to other windows' snapshots; returns the disconnection (which flushes). */
  connect(): () => void;
}

const sweptLifecycles = new Set<TurnLifecycle | undefined>(["queued", "sending"]);
// A streaming reply's text is not in the snapshot until its run writes it and marks the reply
// stored itself: the save must not call it stored before, nor render the workspace to say so.
const ownsLifecycle = (item: BoardItem) => item.generation?.status === "streaming";

export function createWorkspaceSession(options: WorkspaceSessionOptions): WorkspaceSession {
  const { port, timers } = options;
  const cancelled = options.cancelledTurnIds ?? (() => new Set<string>());
  const reportSaveError = options.onSaveError ?? (() => undefined);
  const items = withoutDuplicateTemplates(options.initialItems);
  let state: WorkspaceSessionState = {
    items,
    workspaces: initialWorkspaces(options.cached, items),
    activeWorkspaceId: homeConversationId,
    groupingMode: initialGroupingMode(options.cached),
    incognito: freshIncognitoWorkspace(),
  };
  const listeners = new Set<() => void>();
  let pending = false;
  let skipNext = false;
  let timer: unknown = null;

  const cancelTimer = () => {
    if (timer !== null) timers.clearTimeout(timer);
    timer = null;
  };

  const snapshotFields = (value: WorkspaceSessionState): WorkspaceSnapshotState => ({
    items: value.items,
    workspaces: value.workspaces,
    activeWorkspaceId: value.activeWorkspaceId,
    groupingMode: value.groupingMode,
  });

  const latestSnapshot = () => latestSnapshotOf(snapshotFields(state));

  const save = (snapshot: WorkspaceSnapshotState): Promise<SaveResult> =>
    port.save({ ...snapshot, version: 0 }).catch((error: unknown) => {
      reportSaveError(error);
      return { ok: false, version: 0 };
    });

  const scheduleSnapshotSave = () => {
    if (skipNext) {
      // A received snapshot is never written back; a change it replaced stays pending for a flush.
      skipNext = false;
      cancelTimer();
      return;
    }
    pending = true;
    cancelTimer();
    timer = timers.setTimeout(() => void runSave(), snapshotSaveDelayMs);
  };

  const setLifecycles = (ids: ReadonlySet<string>, lifecycle: TurnLifecycle) => {
    if (ids.size === 0) return;
    setItems((current) => current.map((item) => (ids.has(item.id) ? { ...item, lifecycle } : item)));
  };

  const runSave = async () => {
    timer = null;
    pending = false;
    const snapshot = latestSnapshot();
    const collected = new Set(snapshot.items.filter((item) => sweptLifecycles.has(item.lifecycle) && !ownsLifecycle(item)).map((item) => item.id));
    setLifecycles(collected, "sending");
    const result = await save(snapshot);
    const lifecycle: TurnLifecycle = result.ok ? "stored" : "failed";
    const skipped = cancelled();
    const streaming = new Set(state.items.filter(ownsLifecycle).map((item) => item.id));
    const settled = new Set([...collected].filter((id) => !skipped.has(id) && !streaming.has(id)));
    setLifecycles(settled, lifecycle);
    for (const id of settled) port.updateTurnLifecycle(id, lifecycle).catch(() => undefined);
  };

  const notify = () => {
    for (const listener of [...listeners]) listener();
  };

  const update = (change: Change) => {
    const patch = typeof change === "function" ? change(state) : change;
    const next = { ...state, ...patch };
    next.activeWorkspaceId = activeConversationId(next.activeWorkspaceId, next.workspaces);
    const persistedChanged =
      next.items !== state.items ||
      next.workspaces !== state.workspaces ||
      next.activeWorkspaceId !== state.activeWorkspaceId ||
      next.groupingMode !== state.groupingMode;
    state = next;
    notify();
    if (persistedChanged) scheduleSnapshotSave();
  };

  const setItems = (next: BoardItem[] | ((items: BoardItem[]) => BoardItem[])) =>
    update((current) => ({ items: typeof next === "function" ? next(current.items) : next }));

  const flushSnapshotSave = async (leavingPage = false): Promise<void> => {
    if (!pending) return;
    pending = false;
    cancelTimer();
    if (!leavingPage) {
      await save(latestSnapshot());
      return;
    }
    try {
      await port.saveOnExit({ ...latestSnapshot(), version: 0 });
    } catch (error) {
      reportSaveError(error);
    }
  };

  const applyExternal = (snapshot: BoardSnapshot) => {
    skipNext = true;
    update((current) => applyExternalSnapshot(snapshotFields(current), snapshot, current.incognito));
    // Consumed by the update above; never left to swallow a later local change.
    skipNext = false;
  };

  return {
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    update,
    setItems,
    mergeDefaultWorkspaces(defaults) {
      const merged = mergeDefaultWorkspaces(state, defaults);
      if (merged) update(merged);
    },
    applyExternalSnapshot: applyExternal,
    applyWidgetUpdate(detail) {
      const widgetUpdate = readWidgetUpdate(detail);
      if (widgetUpdate) setItems((current) => applyWidgetUpdate(current, widgetUpdate));
    },
    latestSnapshot,
    savePending: () => pending,
    flushSnapshotSave,
    connect() {
      const unsubscribe = port.subscribe(applyExternal);
      return () => {
        void flushSnapshotSave();
        unsubscribe();
        cancelTimer();
      };
    },
  };
}
