// What the controller holds and what it hands the surfaces: its state, the values derived from it
// and the operations on it.
import type { BoardItem } from "../records/boardItem";
import type { MediaReference } from "../records/mediaReference";
import type { Workspace } from "../records/workspace";
import type { LocalStore, StorageStatus } from "../store/localStore";
import type { TurnOperations } from "../turns/turnOperations";
import type { Viewport } from "../ui/geometry";
import type { ViewTab, ViewTabId } from "../ui/navigation";
import type { BackupSource, RestoreResult } from "./backup";
import type { ComposerDraftKeeper } from "../turns/composerDrafts";
import type { ConversationViewMaps, ConversationViewState, ReadingAnchor, ReadingMode } from "./conversationViewState";
import type { LaneScroll } from "./laneScroll";
import type { SendViewHooks } from "./sendViewHooks";
import type { ComposerRail } from "./useComposerRail";
import type { ListTuckMotion } from "./useListTuckMotion";
import type { RailMode } from "./viewPreferences";
import type { WorkspaceSession, WorkspaceSessionState } from "./workspaceSession";
import type { WorkspaceSheet } from "./workspaceState";

/** The state the controller holds; the view, selection and focus state of later parts joins it. */
export interface WorkspaceControllerState extends WorkspaceSessionState {
  storageStatus: StorageStatus;
  sheet: WorkspaceSheet;
  navTab: ViewTabId;
  railMode: RailMode;
  listTucked: boolean;
  activeBoardId: string;
  /** The scroller's size, measured by the view; {0, 0} until it is. */
  viewport: Viewport;
  conversationView: ConversationViewMaps;
}

export interface WorkspaceControllerView extends WorkspaceControllerState, ListTuckMotion, ComposerRail {
  session: WorkspaceSession;
  turns: TurnOperations;
  /** Per-conversation view state and drafts, for the operations on whole conversations. */
  viewState: ConversationViewState;
  drafts: ComposerDraftKeeper;
  tabs: readonly ViewTab[];
  shownConversations: Workspace[];
  activeConversation: Workspace | null;
  activeParticipantId: string;
  activeItems: BoardItem[];
  modelFor(workspaceId: string): string;
  /** The composer's model change: the conversation's model, then the persona that uses it. */
  setConversationModel(modelId: string): void;
  /** The active conversation's draft attachments. */
  draftAttachments: readonly MediaReference[];
  setDraftAttachments(attachments: readonly MediaReference[]): void;
  /** What the composer and the media plane offer in the active conversation. */
  conversationMediaCatalog: MediaReference[];
  /** The media already sent in the active conversation. */
  deliveredMedia: readonly MediaReference[];
  /** The active conversation's reading mode. */
  readingMode: ReadingMode;
  setReadingMode(mode: ReadingMode): void;
  storeFor(workspaceId: string): LocalStore;
  /** What the workspace view does for a send; the view fills it in while it is mounted. */
  sendViewHooks: SendViewHooks;
  /** Each shown conversation's room at the end of its lane (the layout's bottom reserves). */
  composerReserves: Record<string, number>;
  /** The active lane's scroller: the view attaches it and reports the lane's maximum scroll. */
  laneScroll: Pick<LaneScroll, "attach" | "scrollValue" | "setLaneMaxScroll" | "stop" | "offset" | "follow">;
  /** True while the deck is not closed; the deck sets it. */
  deckShown: { current: boolean };
  /** The height the active lane keeps while the reader sits beyond its end; 0 without a hold. */
  tailHold: number;
  setViewport(viewport: Viewport): void;
  composerText: string;
  setComposerText(text: string): void;
  setNavTab(tab: ViewTabId): void;
  setRailMode(mode: RailMode): void;
  toggleListTucked(): void;
  setActiveBoardId(boardId: string): void;
  /** Makes the conversation current at once, saving where the one left was read and its draft. */
  switchQuietly(workspaceId: string, leftAt?: { position: number; anchor: ReadingAnchor | null }): void;
  openSettings(): void;
  closeSettings(): void;
  toggleSettings(): void;
  closeDetails(): void;
  toggleDetails(workspaceId: string): void;
  exportBackup(): void;
  restoreBackup(file: BackupSource): Promise<RestoreResult>;
}
