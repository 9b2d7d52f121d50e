// The operations on a whole conversation: copy and export it as Markdown, start a new one, delete
// one with an undo, and clear the private one. The list's motion marks (a row being born, the
// create tile it leaves, the rows that move after a change) live in a small store of their own
// that the chrome reads. Timers, the clock and the page are injected.
import { createExternalStore } from "../lib/externalStore";
import { mediaOf } from "../records/mediaReference";
import { incognitoWorkspaceId, type Workspace } from "../records/workspace";
import { resetLibraryEntries } from "../store/libraryEntries";
import type { MemoryStore } from "../store/memoryStore";
import type { WorkingFolderWriteResult } from "../store/workingFolder";
import { resetSkillCache } from "../personas/skills";
import type { Clock, Timers } from "../turns/ports";
import type { ComposerDraftKeeper } from "../turns/composerDrafts";
import { exportConversationMarkdown } from "../turns/conversationText/markdownExport";
import type { RecoveryAnnouncement } from "../turns/turnEnvironment";
import type { TurnOperations } from "../turns/turnOperations";
import { listBirthTiming } from "../chrome/conversationListGeometry";
import type { ListBirth } from "../chrome/ConversationList";
import { cardArrival } from "../ui/motion";
import { deletable, listedConversations, newConversationWorkspace, trashedItems, untrashedItems } from "./conversationRecords";
import { noDraftAttachments, type ConversationViewState } from "./conversationViewState";
import type { WorkspaceSession } from "./workspaceSession";
import { freshIncognitoWorkspace } from "./workspaceState";

export const markdownMediaType = "text/markdown;charset=utf-8";

/** How the list shows a change: where reordering starts, a row growing out of the create tile. */
export interface ListMotion {
  changeOrigin: number;
  birth: ListBirth | null;
  /** The toolbar tile whose place the new row took. */
  vacated: string | null;
  /** The new row is passing over the toolbar. */
  passing: boolean;
}

/** What the chrome does for these operations while it is mounted. */
export interface ConversationListHooks {
  /** Glides the list to its top and calls `done` there. */
  scrollListToTop?(done: () => void): void;
  /** The create tile's rectangle on the page, when the toolbar shows it. */
  createTileRect?(): ListBirth["from"] | null;
}

export interface ConversationOperationPorts {
  session: WorkspaceSession;
  turns: TurnOperations;
  viewState: ConversationViewState;
  drafts: Pick<ComposerDraftKeeper, "setLoadedText">;
  incognitoStore: MemoryStore;
  timers: Timers;
  clock: Clock;
  reducedMotion(): boolean;
  /** An open deck goes to its first slot, where a conversation being created arrives. */
  showDeckStart(): void;
  /** Opens a conversation just created, or the one that takes a deleted conversation's place. */
  openConversation(workspaceId: string, reason: "created" | "neighbour"): void;
  clearComposerText(): void;
  announceRecovery(recovery: RecoveryAnnouncement): void;
  listHooks: ConversationListHooks;
  writeClipboard(text: string): Promise<void> | void;
  writeToWorkingFolder(fileName: string, text: string): Promise<WorkingFolderWriteResult>;
  download(fileName: string, text: string, mediaType: string): void;
  revokeObjectUrl(url: string): void;
}

export interface ConversationOperations {
  copyConversationMarkdown(workspaceId: string): void;
  exportConversationFile(workspaceId: string): Promise<void>;
  newConversation(): void;
  deleteConversation(workspaceId: string): void;
  clearIncognito(): void;
  /** A reordered list's rows start moving from the row at `index`. */
  markListChange(index: number): void;
  listMotion(): ListMotion;
  subscribeListMotion(listener: () => void): () => void;
  dispose(): void;
}

const restingList: ListMotion = { changeOrigin: 0, birth: null, vacated: null, passing: false };

export function createConversationOperations(ports: ConversationOperationPorts): ConversationOperations {
  const { session, turns, timers } = ports;
  let motion = restingList;
  const motionStore = createExternalStore(() => motion);
  const setMotion = (change: Partial<ListMotion>) => {
    motion = { ...motion, ...change };
    motionStore.changed();
  };
  const pending = new Set<unknown>();
  const after = (seconds: number, run: () => void) => {
    const handle = timers.setTimeout(() => {
      pending.delete(handle);
      run();
    }, seconds * 1000);
    pending.add(handle);
  };
  let creating = false;
  let leaving: string | null = null;
  const exporting = new Set<string>();

  // The listed workspaces only: the private conversation has nothing to copy or export.
  const listedExport = (workspaceId: string) => {
    const { workspaces, items } = session.getState();
    const workspace = workspaces.find((entry) => entry.id === workspaceId);
    if (!workspace) return null;
    return exportConversationMarkdown(workspace, items.filter((item) => item.workspaceId === workspaceId), new Date(ports.clock.now()));
  };

  const newConversation = () => {
    if (turns.flight.sendPromotion !== null || creating) return;
    creating = true;
    setMotion({ changeOrigin: 0 });
    const workspace = newConversationWorkspace(ports.clock.now(), listedConversations(session.getState().workspaces).length);
    ports.drafts.setLoadedText(workspace.id, "");
    const arrive = () => {
      const reduced = ports.reducedMotion();
      const from = reduced ? null : (ports.listHooks.createTileRect?.() ?? null);
      if (!reduced) setMotion({ birth: from ? { id: workspace.id, from } : null, vacated: "create", passing: true });
      session.update((state) => ({ workspaces: [workspace, ...state.workspaces] }));
      ports.showDeckStart();
      const settle = () => {
        creating = false;
        ports.openConversation(workspace.id, "created");
      };
      if (reduced) return settle();
      after(listBirthTiming.creator, () => setMotion({ vacated: null, passing: false }));
      after(listBirthTiming.settle, settle);
      after(listBirthTiming.rest, () => setMotion({ birth: null }));
    };
    if (ports.listHooks.scrollListToTop && !ports.reducedMotion()) ports.listHooks.scrollListToTop(arrive);
    else arrive();
  };

  const deleteConversation = (workspaceId: string) => {
    const state = session.getState();
    if (leaving !== null || !deletable(state.workspaces, workspaceId)) return;
    const order = listedConversations(state.workspaces);
    const index = order.findIndex((workspace) => workspace.id === workspaceId);
    const workspace = order[index];
    setMotion({ changeOrigin: index });
    if (state.activeWorkspaceId === workspaceId) ports.openConversation((order[index + 1] ?? order[index - 1]).id, "neighbour");
    leaving = workspaceId;
    const reduced = ports.reducedMotion();
    after(reduced ? 0 : cardArrival.leaveSeconds + cardArrival.holdSeconds, () => {
      leaving = null;
      const before = session.getState();
      const at = before.workspaces.findIndex((entry) => entry.id === workspaceId);
      if (at < 0) return;
      const trashed = trashedItems(before.items, workspaceId, new Date(ports.clock.now()).toISOString());
      session.update({ workspaces: before.workspaces.filter((entry) => entry.id !== workspaceId), items: trashed.items });
      const first = listedConversations(session.getState().workspaces)[0];
      if (before.activeWorkspaceId === workspaceId && first) ports.openConversation(first.id, "neighbour");
      ports.announceRecovery({
        objectId: `conversation-${workspaceId}`,
        label: workspace.name ?? "",
        onUndo: () => restoreConversation(workspace, at, trashed.moved),
      });
    });
  };

  const restoreConversation = (workspace: Workspace, at: number, moved: ReadonlySet<string>) => {
    session.update((state) => {
      const present = state.workspaces.some((entry) => entry.id === workspace.id);
      const workspaces = present ? state.workspaces : [...state.workspaces.slice(0, at), workspace, ...state.workspaces.slice(at)];
      return { workspaces, items: untrashedItems(state.items, moved, workspace.id) };
    });
  };

  const clearIncognito = () => {
    turns.raiseIncognitoEpoch();
    for (const id of turns.state.incognitoReplies) turns.state.runningReplies.get(id)?.abort();
    const state = session.getState();
    const attachments = ports.viewState.getState().draftAttachments.get(incognitoWorkspaceId) ?? noDraftAttachments;
    const privateItems = state.items.filter((item) => item.workspaceId === incognitoWorkspaceId);
    const urls = new Set([...attachments, ...privateItems.flatMap((item) => mediaOf(item))].map((media) => media.url).filter((url): url is string => typeof url === "string" && url.startsWith("blob:")));
    for (const url of urls) ports.revokeObjectUrl(url);
    ports.incognitoStore.clearNow();
    resetSkillCache(ports.incognitoStore);
    resetLibraryEntries(ports.incognitoStore);
    turns.flight.abandonSendFlight();
    turns.state.threadTips.delete(incognitoWorkspaceId);
    turns.state.lastSequences.delete(incognitoWorkspaceId);
    ports.drafts.setLoadedText(incognitoWorkspaceId, "");
    ports.viewState.forgetReadingPlace(incognitoWorkspaceId);
    ports.viewState.clearDraftAttachments(incognitoWorkspaceId);
    if (state.activeWorkspaceId === incognitoWorkspaceId) ports.clearComposerText();
    session.update((current) => ({
      items: current.items.filter((item) => item.workspaceId !== incognitoWorkspaceId),
      incognito: freshIncognitoWorkspace(),
    }));
  };

  return {
    copyConversationMarkdown(workspaceId) {
      const exported = listedExport(workspaceId);
      if (!exported) return;
      try {
        void Promise.resolve(ports.writeClipboard(exported.markdown)).catch(() => undefined);
      } catch {
        // The page has no clipboard: nothing to tell.
      }
    },
    async exportConversationFile(workspaceId) {
      // A burst of presses exports the conversation once.
      if (exporting.has(workspaceId)) return;
      const exported = listedExport(workspaceId);
      if (!exported) return;
      exporting.add(workspaceId);
      try {
        const written = await ports.writeToWorkingFolder(exported.filename, exported.markdown).catch(() => null);
        if (!written?.ok) ports.download(exported.filename, exported.markdown, markdownMediaType);
      } finally {
        exporting.delete(workspaceId);
      }
    },
    newConversation,
    deleteConversation,
    clearIncognito,
    markListChange: (index) => setMotion({ changeOrigin: index }),
    listMotion: motionStore.getSnapshot,
    subscribeListMotion: motionStore.subscribe,
    dispose() {
      for (const handle of pending) timers.clearTimeout(handle);
      pending.clear();
    },
  };
}
