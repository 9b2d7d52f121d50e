// What the turn operations need from their surroundings: the controller wires the item list, the
// stores, the conversation, the chat client, the page and the composer text; views to come
// implement the optional view port.
import type { ChatOutcome, RequestChatReplyOptions } from "../connections/chatClient";
import type { ChatTransport } from "../connections/chatTransport";
import type { Persona } from "../personas/persona";
import type { BoardItem } from "../records/boardItem";
import type { CapabilityProfile } from "../records/capabilityProfiles";
import type { ChatRequest } from "../records/chatTypes";
import type { MediaReference } from "../records/mediaReference";
import type { Workspace } from "../records/workspace";
import type { LocalStore } from "../store/localStore";
import {
  consoleDiagnostics,
  systemClock,
  systemFrames,
  systemPage,
  systemTimers,
  type Clock,
  type Diagnostics,
  type FrameScheduler,
  type PagePort,
  type Timers,
} from "./ports";
import type { FlightTiming } from "./sendFlight";
import type { TurnTools } from "./turnTools";
import { wordSegmenter, type WordSegmenter } from "./wordCut";

export interface SendQueueEntry {
  workspaceId: string;
  content: string;
  attachments: MediaReference[];
  modelId: string;
}

export interface EntryOrigin {
  type: "composer_promote";
  x: number;
  y: number;
  width: number;
  height: number;
  scrollTop: number;
}

/** The controller's item list: read the latest, replace it whole. */
export interface ItemHost {
  get(): readonly BoardItem[];
  set(items: BoardItem[]): void;
}

export interface ConversationPort {
  currentWorkspaceId(): string;
  /** A conversation of the conversation list, the incognito one included. */
  workspace(workspaceId: string): Workspace | null;
  /** The conversation's chosen model. */
  modelFor(workspaceId: string): string;
  /** The mounted profile, with redaction forced on in the doctor experience. */
  profile(): CapabilityProfile;
  experience(): string | null;
  activePersona(): Persona | undefined;
  personaForModel(modelId: string): Persona | undefined;
}

export interface ChatPort {
  transport(): ChatTransport;
  requestChatReply(request: ChatRequest, options: RequestChatReplyOptions): Promise<ChatOutcome>;
}

/** The composer text the controller keeps for the current conversation. */
export interface ComposerTextPort {
  clearText(workspaceId: string): void;
}

/**
 * What the views do for a send or a change of a turn: the import stage, the conversation deck,
 * the turn view's text metrics, the composer rail, the conversation view and the media plane's
 * undo chip. A view that is not there leaves its callbacks out, and the operation goes on
 * without it.
 */
export interface SendViewPort {
  /** The reduced-motion setting as the composer reads it; without it the flight moves. */
  reducedMotion?(): boolean;
  importPending?(workspaceId: string): boolean;
  switchAnimating?(): boolean;
  splitViewOpen?(): boolean;
  textMetricsWaiting?(): boolean;
  clearDraftAttachments?(workspaceId: string): void;
  /** The lane's composer reserve while the flight runs, given the conversation's queued messages. */
  reserveComposerHeight?(workspaceId: string, queued: readonly SendQueueEntry[]): void;
  followConversation?(workspaceId: string): void;
  composerOrigin?(): Omit<EntryOrigin, "type"> | null;
  attachmentOrigin?(attachment: MediaReference): Omit<EntryOrigin, "type"> | null;
  /** Drops the composer and springs it back after the delay; calls settled when it arrives. */
  dropComposer?(delaySeconds: number, settled: () => void): void;
  /** Springs the composer back at once (Stop); calls settled when it arrives. */
  returnComposer?(settled: () => void): void;
  stopScrollAnimation?(workspaceId: string): void;
  /** The undo chip of a part moved to recovery, shown by the media plane. */
  announceRecovery?(recovery: RecoveryAnnouncement): void;
  /** Gives the keyboard to an item's card without scrolling, as a restore does. */
  focusItemCard?(itemId: string): void;
}

export interface RecoveryAnnouncement {
  objectId: string;
  label: string;
  onUndo(): void;
}

export interface TurnEnvironment {
  items: ItemHost;
  storeFor(workspaceId: string): LocalStore;
  /** The memory store of the incognito and ephemeral conversations. */
  incognitoStore: LocalStore;
  conversation: ConversationPort;
  chat: ChatPort;
  page: PagePort;
  composer: ComposerTextPort;
  /** The request and reply helpers; the real ones by default. */
  tools?: TurnTools;
  view?: SendViewPort;
  clock: Clock;
  timers: Timers;
  frames: FrameScheduler;
  segmenter: WordSegmenter | null;
  diagnostics: Diagnostics;
  randomUUID(): string;
  /** The flight's timings; the motion tokens by default. */
  timing?: FlightTiming;
  /** Called after every change of the memory-only state, so the controller re-renders. */
  onChange?(): void;
}

/** The parts every caller wires itself; the rest defaults to the page's own ports. */
export type TurnEnvironmentParts = Pick<TurnEnvironment, "items" | "storeFor" | "incognitoStore" | "conversation" | "chat" | "composer"> &
  Partial<TurnEnvironment>;

export function createTurnEnvironment(parts: TurnEnvironmentParts): TurnEnvironment {
  return {
    page: systemPage,
    clock: systemClock,
    timers: systemTimers,
    frames: systemFrames,
    segmenter: wordSegmenter,
    diagnostics: consoleDiagnostics,
    randomUUID: () => crypto.randomUUID(),
    ...parts,
  };
}
