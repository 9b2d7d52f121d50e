// The records and timings of conversation actions: a new conversation's workspace, the list's
// scroll to its top, which conversations may be deleted, and a deleted one's items in the trash.
import type { BoardItem } from "../records/boardItem";
import { deletedWorkspaceId, homeConversationId, isConversationWorkspace, type Workspace } from "../records/workspace";

/** The conversation workspace "New chat" makes; `conversations` counts those already listed. */
export function newConversationWorkspace(nowMs: number, conversations: number): Workspace {
  const t = nowMs.toString(36);
  const id = `chat-${t}`;
  const patientParticipantId = `participant-patient-${t}`;
  return {
    id,
    name: `Conversation ${conversations + 1}`,
    description: "Local conversation",
    color: "#64748b",
    kind: "conversation",
    patientContext: { patientId: `synthetic-patient-${t}`, encounterId: `synthetic-encounter-${t}`, patientParticipantId, synthetic: true },
    participants: [
      { id: patientParticipantId, workspaceId: id, canonicalName: "New synthetic patient", role: "patient", safeIdentifier: "SYNTHETIC" },
      { id: `participant-clinician-${id}`, workspaceId: id, canonicalName: "Dr. Vasko", role: "clinician", safeIdentifier: "CARE TEAM" },
    ],
  };
}

/** The listed conversations in the order the list and the deck show them. */
export function listedConversations(workspaces: readonly Workspace[]): Workspace[] {
  return workspaces.filter((workspace) => workspace.ephemeral !== true && isConversationWorkspace(workspace.id));
}

/** Seconds the list takes to glide back to its top from this offset. */
export function listScrollSeconds(offset: number): number {
  return 0.16 + Math.min(1, Math.max(0, offset) / 1400) ** 0.85 * 0.2;
}

/**
 * Whether a conversation may be deleted: a listed one while another stays. The home conversation
 * is refused too, since every load puts it back.
 */
export function deletable(workspaces: readonly Workspace[], workspaceId: string): boolean {
  const listed = listedConversations(workspaces);
  return listed.length > 1 && workspaceId !== homeConversationId && listed.some((workspace) => workspace.id === workspaceId);
}

/** A deleted conversation's items go to the trash, remembering where they came from. */
export function trashedItems(items: readonly BoardItem[], workspaceId: string, deletedAt: string): { items: BoardItem[]; moved: Set<string> } {
  const moved = new Set<string>();
  const next = items.map((item) => {
    if (item.workspaceId !== workspaceId) return item;
    moved.add(item.id);
    return { ...item, workspaceId: deletedWorkspaceId, previousWorkspaceId: workspaceId, deletedAt };
  });
  return { items: next, moved };
}

/** Undo puts back exactly the items that deletion moved. */
export function untrashedItems(items: readonly BoardItem[], moved: ReadonlySet<string>, workspaceId: string): BoardItem[] {
  return items.map((item) => {
    if (!moved.has(item.id) || item.workspaceId !== deletedWorkspaceId || item.previousWorkspaceId !== workspaceId) return item;
    const back: BoardItem = { ...item, workspaceId };
    delete back.previousWorkspaceId;
    delete back.deletedAt;
    return back;
  });
}
