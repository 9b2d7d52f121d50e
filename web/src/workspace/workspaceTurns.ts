// The turn operations wired onto the workspace: the session's items and conversations, the chat
// transport, and what the composer and the view do for a send.
import { requestChatReply } from "../connections/chatClient";
import { chatTransport } from "../connections/chatTransport";
import type { ExperienceMode } from "../editions/experience";
import { activePersona, personaForModel } from "../personas/persona";
import { getPersonaStoreState } from "../personas/personaStore";
import type { CapabilityProfile } from "../records/capabilityProfiles";
import type { LocalStore } from "../store/localStore";
import { incognitoStore } from "../store/memoryStore";
import { createTurnEnvironment } from "../turns/turnEnvironment";
import { createTurnOperations, type TurnOperations } from "../turns/turnOperations";
import type { Viewport } from "../ui/geometry";
import { composerBlockHeight, lastConversationItems, queuedMessagesHeight } from "./composerReserve";
import { noDraftAttachments, type ConversationViewState } from "./conversationViewState";
import type { LaneScroll } from "./laneScroll";
import { delegatedSendView, type SendViewHooks } from "./sendViewHooks";
import type { WorkspaceSession } from "./workspaceSession";
import { shownConversations } from "./workspaceState";

/** The values of the latest render; the operations read them when they run, never a stale render's. */
export interface FreshWorkspaceValues {
  modelFor(workspaceId: string): string;
  profile: CapabilityProfile;
  activeMode: ExperienceMode | null;
  composerText: string;
  viewport: Viewport;
}

export interface WorkspaceTurnsWiring {
  session: WorkspaceSession;
  storeFor(workspaceId: string): LocalStore;
  viewState: ConversationViewState;
  fresh(): FreshWorkspaceValues;
  /** Empties the composer's text (of the conversation in view). */
  clearComposerText(): void;
  /** The reserve a send records at the start of its flight. */
  reserveFlight(reserve: { workspaceId: string; height: number }): void;
  sendViewHooks: SendViewHooks;
  laneScroll: Pick<LaneScroll, "stop">;
  onChange(): void;
}

export function createWorkspaceTurns(wiring: WorkspaceTurnsWiring): TurnOperations {
  const { session, viewState, fresh } = wiring;
  const conversationById = (id: string) => {
    const current = session.getState();
    return shownConversations(current.workspaces, current.incognito).find((workspace) => workspace.id === id) ?? null;
  };
  return createTurnOperations(
    createTurnEnvironment({
      items: { get: () => session.getState().items, set: (items) => session.setItems(items) },
      storeFor: (workspaceId) => wiring.storeFor(workspaceId),
      incognitoStore,
      conversation: {
        currentWorkspaceId: () => session.getState().activeWorkspaceId,
        workspace: conversationById,
        modelFor: (workspaceId) => fresh().modelFor(workspaceId),
        profile: () => fresh().profile,
        experience: () => fresh().activeMode,
        activePersona: () => activePersona(getPersonaStoreState()),
        personaForModel,
      },
      chat: { transport: () => chatTransport, requestChatReply },
      composer: {
        clearText: (workspaceId) => {
          if (workspaceId === session.getState().activeWorkspaceId) wiring.clearComposerText();
        },
      },
      view: {
        clearDraftAttachments: (workspaceId) => viewState.clearDraftAttachments(workspaceId),
        reserveComposerHeight: (workspaceId, queued) => {
          const { viewport, composerText } = fresh();
          const attachments = viewState.getState().draftAttachments.get(workspaceId) ?? noDraftAttachments;
          const last = lastConversationItems(session.getState().items, [workspaceId]).get(workspaceId);
          const height = composerBlockHeight(composerText, viewport.width, attachments) + queuedMessagesHeight(queued, viewport.width, last);
          wiring.reserveFlight({ workspaceId, height });
        },
        followConversation: (workspaceId) => viewState.setReadingMode(workspaceId, "following"),
        ...delegatedSendView(wiring.sendViewHooks),
        stopScrollAnimation: () => wiring.laneScroll.stop(),
      },
      onChange: wiring.onChange,
    }),
  );
}
