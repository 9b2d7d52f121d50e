// The controller's persisted state and the pure rules that keep it whole: the initial merge,
// the built-in workspaces, the active conversation and what a received snapshot replaces.
import { isPlainObject } from "../lib/guards";
import { defaultBoardWorkspace, deletedWorkspace, deletedWorkspaceId, homeConversationId, homeConversationWorkspace, incognitoWorkspaceId, isConversationWorkspace, videoLibraryId, videoLibraryWorkspace, type Workspace } from "../records/workspace";
import { ensureDefaultBoard } from "../boards/boardList";
import { type BoardItem } from "../records/boardItem";
import { type BoardSnapshot } from "../records/boardSnapshot";
import type { CapabilityProfile } from "../records/capabilityProfiles";
import { isEphemeralWorkspace, sanitizeSnapshot } from "../store/storePolicy";

/** The part of the controller's state that the board snapshot keeps. */
export interface WorkspaceSnapshotState {
  items: BoardItem[];
  workspaces: Workspace[];
  activeWorkspaceId: string;
  groupingMode: string;
}

export type WorkspaceSheet = { kind: "none" } | { kind: "settings" } | { kind: "chart"; workspaceId: string };

export const defaultGroupingMode = "status";
export const localParticipantId = "local-development-user";

export const incognitoWorkspace: Workspace = Object.freeze({
  id: incognitoWorkspaceId,
  name: "Incognito",
  description: "Not saved",
  color: "#64748b",
  kind: "conversation",
  ephemeral: true,
  patientContext: {
    patientId: "incognito-session",
    encounterId: "incognito-session",
    patientParticipantId: "incognito-participant",
    synthetic: true,
  },
  participants: [
    {
      id: "incognito-participant",
      workspaceId: incognitoWorkspaceId,
      canonicalName: "Incognito participant",
      nickname: "Guest",
      role: "patient",
      // The record carries no safe identifier of its own; an empty one keeps the type whole.
      safeIdentifier: "",
    },
  ],
}) as Workspace;

export function freshIncognitoWorkspace(): Workspace {
  return structuredClone(incognitoWorkspace);
}

/** Of the template items, only the first per workspace and template kind stays; order is kept. */
export function withoutDuplicateTemplates(items: readonly BoardItem[]): BoardItem[] {
  const seen = new Set<string>();
  return items.filter((item) => {
    if (item.isTemplate !== true || !item.templateKind) return true;
    const key = JSON.stringify([item.workspaceId, item.templateKind]);
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}

/** The built-in home conversation first and the trash last; stored copies of either are dropped. */
export function pinBuiltInWorkspaces(list: readonly Workspace[]): Workspace[] {
  const rest = list.filter((workspace) => workspace.id !== deletedWorkspaceId && workspace.id !== homeConversationId);
  return [homeConversationWorkspace, ...rest, deletedWorkspace];
}

export function initialWorkspaces(cached: BoardSnapshot | null, items: readonly BoardItem[]): Workspace[] {
  if (cached && cached.workspaces.length > 0) return ensureDefaultBoard(pinBuiltInWorkspaces(cached.workspaces)).workspaces;
  const base = [defaultBoardWorkspace];
  if (items.some((item) => item.workspaceId === videoLibraryId)) base.push(videoLibraryWorkspace);
  return ensureDefaultBoard(pinBuiltInWorkspaces(base)).workspaces;
}

export function initialGroupingMode(cached: BoardSnapshot | null): string {
  const mode = cached?.groupingMode;
  return typeof mode === "string" && mode.trim() !== "" ? mode : defaultGroupingMode;
}

/**
 * Appends the built-ins that are missing, then moves items whose workspace is not listed into the
 * trash, remembering where they were: never into another conversation, where one patient's
 * messages would mix with another's. Null when nothing had to change.
 */
export function mergeDefaultWorkspaces(
  state: Pick<WorkspaceSnapshotState, "items" | "workspaces">,
  defaults: readonly Workspace[],
  now: Date = new Date(),
): Pick<WorkspaceSnapshotState, "items" | "workspaces"> | null {
  const listed = new Set(state.workspaces.map((workspace) => workspace.id));
  const missing = defaults.filter((workspace) => !listed.has(workspace.id));
  const workspaces = missing.length > 0 ? [...state.workspaces, ...missing] : state.workspaces;
  const ids = new Set(workspaces.map((workspace) => workspace.id));
  const trashed = ids.has(deletedWorkspaceId);
  const deletedAt = now.toISOString();
  let moved = false;
  const items = state.items.map((item) => {
    if (!trashed || ids.has(item.workspaceId) || isEphemeralWorkspace(item.workspaceId, workspaces)) return item;
    moved = true;
    return { ...item, workspaceId: deletedWorkspaceId, previousWorkspaceId: item.workspaceId, deletedAt };
  });
  if (missing.length === 0 && !moved) return null;
  return { items, workspaces };
}

/** The workspace view always shows a conversation: anything else gives the home conversation. */
export function activeConversationId(activeWorkspaceId: string, workspaces: readonly Workspace[]): string {
  if (activeWorkspaceId === incognitoWorkspaceId) return activeWorkspaceId;
  const listed = workspaces.some((workspace) => workspace.id === activeWorkspaceId);
  return listed && isConversationWorkspace(activeWorkspaceId) ? activeWorkspaceId : homeConversationId;
}

export function latestSnapshotOf(state: WorkspaceSnapshotState): WorkspaceSnapshotState {
  const sanitized = sanitizeSnapshot({ ...state, version: 0 });
  return {
    items: sanitized.items,
    workspaces: sanitized.workspaces,
    activeWorkspaceId: sanitized.activeWorkspaceId,
    groupingMode: sanitized.groupingMode,
  };
}

/** The conversations of the list, the deck and the canvas: the incognito one first. */
export function shownConversations(workspaces: readonly Workspace[], incognito: Workspace): Workspace[] {
  return [incognito, ...workspaces.filter((workspace) => workspace.ephemeral !== true && isConversationWorkspace(workspace.id))];
}

export function activeParticipantId(conversation: Workspace | null | undefined): string {
  return conversation?.participants?.find((participant) => participant.role === "patient")?.id ?? localParticipantId;
}

export function effectiveProfile(profile: CapabilityProfile, experience: string | null): CapabilityProfile {
  return experience === "doctor" ? { ...profile, redaction: { required: true, redactNicknames: true } } : profile;
}

/** What another window saved: its items and workspaces, with this page's private conversation kept. */
export function applyExternalSnapshot(
  state: WorkspaceSnapshotState,
  snapshot: BoardSnapshot,
  incognito: Workspace,
): WorkspaceSnapshotState {
  const received = sanitizeSnapshot(snapshot);
  const known = [...state.workspaces, incognito];
  const privateItems = state.items.filter((item) => isEphemeralWorkspace(item.workspaceId, known));
  return {
    ...state,
    items: [...received.items, ...privateItems],
    workspaces: received.workspaces.length > 0 ? pinBuiltInWorkspaces(received.workspaces) : state.workspaces,
  };
}

export interface WidgetUpdate {
  id: string;
  patch: Record<string, unknown>;
}

export function readWidgetUpdate(detail: unknown): WidgetUpdate | null {
  if (!isPlainObject(detail)) return null;
  const { id, patch } = detail;
  if (typeof id !== "string" || id === "" || !isPlainObject(patch)) return null;
  return { id, patch };
}

/** The item list with one item's fields replaced by the patch's; a new list even when no id matches. */
export function applyWidgetUpdate(items: readonly BoardItem[], update: WidgetUpdate): BoardItem[] {
  return items.map((item) => {
    if (item.id !== update.id) return item;
    const merged = { ...item, ...update.patch, id: item.id } as BoardItem;
    // A patch cannot leave an item without an owner; the list would lose it at the next load.
    if (typeof merged.workspaceId !== "string" || merged.workspaceId === "") merged.workspaceId = item.workspaceId;
    return merged;
  });
}

export function openSettings(): WorkspaceSheet {
  return { kind: "settings" };
}

export function closeSettings(sheet: WorkspaceSheet): WorkspaceSheet {
  return sheet.kind === "settings" ? { kind: "none" } : sheet;
}

export function toggleSettings(sheet: WorkspaceSheet): WorkspaceSheet {
  return sheet.kind === "settings" ? { kind: "none" } : { kind: "settings" };
}

export function closeDetails(sheet: WorkspaceSheet): WorkspaceSheet {
  return sheet.kind === "chart" ? { kind: "none" } : sheet;
}

export function toggleDetails(sheet: WorkspaceSheet, workspaceId: string): WorkspaceSheet {
  return sheet.kind === "chart" ? { kind: "none" } : { kind: "chart", workspaceId };
}
