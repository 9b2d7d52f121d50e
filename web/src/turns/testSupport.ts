// The turn environment of unit tests, browser tests and benches, and a controller stand-in for
// exercising the turn operations: an item list, two stores, a scripted chat client, manual
// animation frames and a recording composer.
import { homeConversationWorkspace, incognitoWorkspaceId, type Workspace } from "../records/workspace";
import { type BoardItem } from "../records/boardItem";
import type { ChatOutcome, RequestChatReplyOptions } from "../connections/chatClient";
import type { ChatRequest } from "../records/chatTypes";
import { storedTurn, textBlock, turnItem } from "../records/testSupport";
import type { Turn } from "../records/turn";
import type { ReplyDoneEvent } from "../connections/replyStream";
import { personaForModel } from "../personas/persona";
import { doctorCapabilityProfile } from "../records/capabilityProfiles";
import type { LocalStore } from "../store/localStore";
import { MemoryStore } from "../store/memoryStore";
import type { Diagnostics, FrameScheduler } from "./ports";
import { createTurnOperations, type TurnOperations } from "./turnOperations";
import { createTurnEnvironment, type ConversationPort, type SendViewPort, type TurnEnvironment, type TurnEnvironmentParts } from "./turnEnvironment";

export const homeConversation: Workspace = homeConversationWorkspace;

// The controller's incognito conversation is not built yet; this is its shape for tests.
export const incognitoConversation: Workspace = {
  id: incognitoWorkspaceId,
  name: "Incognito",
  kind: "conversation",
  ephemeral: true,
  participants: [{ id: "incognito-participant", canonicalName: "Incognito participant", nickname: "Guest", role: "patient", safeIdentifier: "" }],
};

/** One reply the scripted chat client is giving; the test pushes its events. */
export interface ScriptedReply {
  request: ChatRequest;
  options: RequestChatReplyOptions;
  delta(text: string): void;
  finish(outcome: Partial<ChatOutcome> & { status: ChatOutcome["status"] }): void;
  done(event?: Partial<ReplyDoneEvent>): void;
  readonly text: string;
}

export function scriptedChat() {
  const replies: ScriptedReply[] = [];
  const requestChatReply = (request: ChatRequest, options: RequestChatReplyOptions) =>
    new Promise<ChatOutcome>((resolve) => {
      let text = "";
      let ended = false;
      const end = (outcome: ChatOutcome) => {
        if (ended) return;
        ended = true;
        resolve(outcome);
      };
      options.signal?.addEventListener("abort", () => end({ status: "stopped", text, reason: "Stopped by user" }));
      replies.push({
        request,
        options,
        get text() {
          return text;
        },
        delta(piece) {
          text += piece;
          options.onDelta?.(piece, text);
        },
        finish(outcome) {
          end({ text, reason: "", ...outcome } as ChatOutcome);
        },
        done(event = {}) {
          end({ status: "complete", text, done: { type: "done", servedModel: "", provider: "", ...event } });
        },
      });
    });
  return { replies, requestChatReply };
}

export function manualFrames(): FrameScheduler & { run(): number; readonly pending: number } {
  let queue: { id: number; callback: () => void }[] = [];
  let nextId = 1;
  return {
    request(callback) {
      const id = nextId++;
      queue.push({ id, callback });
      return id;
    },
    cancel(handle) {
      queue = queue.filter((entry) => entry.id !== handle);
    },
    run() {
      const due = queue;
      queue = [];
      for (const entry of due) entry.callback();
      return due.length;
    },
    get pending() {
      return queue.length;
    },
  };
}

export function recordingDiagnostics(): Diagnostics & { warnings: string[]; errors: string[] } {
  const warnings: string[] = [];
  const errors: string[] = [];
  return {
    warnings,
    errors,
    warn: (message) => warnings.push(message),
    error: (message) => errors.push(message),
  };
}

export interface TestConversationOptions {
  workspaces?: readonly Workspace[];
  current?: () => string;
  modelId?: string;
  personaForModel?: ConversationPort["personaForModel"];
}

/** The home conversation in the doctor experience, redaction on, with the given model. */
export function doctorConversation(options: TestConversationOptions = {}): ConversationPort {
  const workspaces = options.workspaces ?? [homeConversation, incognitoConversation];
  const modelId = options.modelId ?? "gemini_eu";
  return {
    currentWorkspaceId: options.current ?? (() => homeConversation.id),
    workspace: (workspaceId) => workspaces.find((entry) => entry.id === workspaceId) ?? null,
    modelFor: () => modelId,
    profile: () => doctorCapabilityProfile,
    experience: () => "doctor",
    activePersona: () => undefined,
    personaForModel: options.personaForModel ?? personaForModel,
  };
}

/** The page's own ports and a doctor conversation, with whatever the caller wires itself. */
export function testTurnEnvironment(
  parts: Pick<TurnEnvironment, "items" | "storeFor" | "chat"> & Partial<TurnEnvironmentParts>,
): TurnEnvironment {
  return createTurnEnvironment({
    incognitoStore: new MemoryStore(),
    conversation: doctorConversation(),
    composer: { clearText: () => undefined },
    ...parts,
  });
}

export interface HarnessOptions {
  items?: BoardItem[];
  db?: LocalStore;
  incognito?: LocalStore;
  workspaces?: Workspace[];
  current?: string;
  view?: SendViewPort;
  chat?: TurnEnvironment["chat"];
  tools?: TurnEnvironment["tools"];
  frames?: FrameScheduler;
}

export function turnHarness(options: HarnessOptions = {}) {
  let items: BoardItem[] = options.items ?? [];
  let itemWrites = 0;
  const db = options.db ?? new MemoryStore();
  const incognito = options.incognito ?? new MemoryStore();
  const workspaces = options.workspaces ?? [homeConversation, incognitoConversation];
  const conversation = { current: options.current ?? homeConversation.id };
  const chat = scriptedChat();
  const frames = manualFrames();
  const diagnostics = recordingDiagnostics();
  const composerCleared: string[] = [];
  const ops: TurnOperations = createTurnOperations(
    testTurnEnvironment({
      items: {
        get: () => items,
        set: (next) => {
          itemWrites += 1;
          items = next;
        },
      },
      storeFor: (workspaceId) => (workspaceId === incognitoWorkspaceId ? incognito : db),
      incognitoStore: incognito,
      conversation: doctorConversation({ workspaces, current: () => conversation.current }),
      chat: options.chat ?? { transport: () => ({ endpoint: "https://127.0.0.1:8443/api/chat" }), requestChatReply: chat.requestChatReply },
      composer: { clearText: (workspaceId) => composerCleared.push(workspaceId) },
      tools: options.tools,
      view: options.view,
      frames: options.frames ?? frames,
      diagnostics,
    }),
  );
  return {
    ops,
    db,
    incognito,
    chat,
    frames,
    diagnostics,
    composerCleared,
    conversation,
    get items() {
      return items;
    },
    get itemWrites() {
      return itemWrites;
    },
    item(id: string) {
      return items.find((entry) => entry.id === id);
    },
    ofRole(role: "patient" | "assistant") {
      return items.filter((entry) => entry.authorRole === role);
    },
  };
}

/** Lets every pending promise chain of the in-memory stores run. */
export async function settle(rounds = 30): Promise<void> {
  for (let round = 0; round < rounds; round += 1) await Promise.resolve();
}

/** A stored turn of the home conversation, one second after the last; a reply is complete. */
export function conversationTurn(id: string, sequence: number, role: "patient" | "assistant", text: string, extra: Partial<Turn> = {}): Turn {
  return storedTurn(id, {
    authorId: role === "assistant" ? "assistant" : "participant-tessaly",
    authorRole: role,
    sequence,
    createdAt: new Date(Date.UTC(2026, 0, 1, 0, 0, sequence)).toISOString(),
    blocks: [textBlock(`${id}-text-0`, text)],
    ...(role === "assistant" ? { generation: { status: "complete", startedAt: "2026-01-01T00:00:00.000Z" } } : {}),
    ...extra,
  });
}

/** Stores the turns and gives their item copies, as a reload finds them. */
export async function seedTurns(store: LocalStore, turns: Turn[]): Promise<BoardItem[]> {
  for (const turn of turns) await store.appendTurn(turn);
  return turns.map(turnItem);
}
