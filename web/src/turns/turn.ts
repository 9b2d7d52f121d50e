// The stored conversation message and its reply state.
import type { ContentBlock } from "../cards/contentBlock";

export type TurnLifecycle = "queued" | "sending" | "stored" | "failed" | "cancelled" | "draft";
export type GenerationStatus = "pending" | "streaming" | "complete" | "failed" | "refused" | "stopped";
export type AuthorRole = "patient" | "assistant" | "system";

export interface Generation {
  status: GenerationStatus;
  startedAt: string;
  completedAt?: string;
  reason?: string;
}

export interface ServedModel {
  modelId: string;
  servedModel: string;
  provider: string;
  requestId: string;
  credentialSource: string;
  receivedAt: string;
}

export interface Turn {
  id: string;
  workspaceId: string;
  authorId: string;
  authorRole: AuthorRole;
  parentTurnId: string | null;
  sequence: number;
  lifecycle: TurnLifecycle;
  generation?: Generation;
  createdAt: string;
  editedAt?: string;
  requestedModelId?: string;
  blocks: ContentBlock[];
  servedModel?: ServedModel;
  usage?: Record<string, unknown>;
}
