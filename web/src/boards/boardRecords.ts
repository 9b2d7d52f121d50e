// Board items, workspaces and the fixed vocabulary of boards.
import type { ContentBlock } from "../cards/contentBlock";
import type { MediaReference } from "../composer/mediaReference";
import type { AuthorRole, Generation, ServedModel, TurnLifecycle } from "../turns/turn";
import { moveInList } from "../ui/motion";
import { productDisplayName } from "../ui/productName";

export type BoardItemType = "text" | "image" | "video" | "link" | "file" | "widget";
export const boardItemTypes: readonly BoardItemType[] = ["text", "image", "video", "link", "file", "widget"];

export type StatusKey = "noted" | "to-discuss" | "tracking" | "resolved";
export type PriorityKey = "gentle" | "notable" | "pressing" | "urgent";
export type TagKey = "mood" | "energy" | "focus" | "meds" | "sleep" | "sensory" | "win" | "question";
export type GroupingMode = "status" | "type" | "date" | "feeling";
export const groupingModes: readonly GroupingMode[] = ["status", "type", "date", "feeling"];
export type ViewerMode = "orrin" | "dr";
export type TemplateKind = "note" | "list" | "link" | "image" | "quote";
export type ItemSource = "manual" | "support-link";

export interface TimedValue { ts: string; value: number }
export interface DatedValue { date: string; value: number }
export interface HourlyValue { date: string; hour: number; value: number }
export interface SinceEntry { label: string; lastDate: string }
export interface SinceHistoryEntry { label: string; dates: string[] }
export interface Milestone { id: string; label: string; targetDate: string; color: string; emoji: string; note: string }
export interface NotepadStroke { id: string; color: string; width: number; d: string }
export interface NotepadText { id: string; x: number; y: number; color: string; size: number; content: string }

export interface BoardItem {
  id: string;
  type: BoardItemType;
  workspaceId: string;
  name?: string;
  title?: string;
  content?: string;
  description?: string;
  tags?: string[];
  status?: string;
  priority?: string;
  source?: string;
  assignedTo?: string | null;
  reportedBy?: string;
  feeling?: number;
  createdAt?: string;
  color?: string;
  attachment?: MediaReference;
  width?: number;
  height?: number;
  url?: string;
  linkTitle?: string;
  linkSiteName?: string;
  linkImage?: string;
  linkFavicon?: string;
  videoId?: string;
  videoTitle?: string;
  channel?: string;
  views?: string;
  publishedAt?: string;
  duration?: string;
  thumbnailUrl?: string;
  colIndex?: number;
  zIndex?: number;
  rotate?: number;
  scale?: number;
  opacity?: number;
  isTemplate?: boolean;
  templateKind?: string;
  isIdle?: boolean;
  stackParentId?: string;
  deletedAt?: string;
  previousWorkspaceId?: string;
  // Conversation turns shown as items.
  turnId?: string;
  sequence?: number;
  parentTurnId?: string | null;
  lifecycle?: TurnLifecycle;
  generation?: Generation;
  actorId?: string;
  authorRole?: AuthorRole;
  blocks?: ContentBlock[];
  requestedModelId?: string;
  servedModel?: ServedModel;
  editedAt?: string;
  toolRun?: Record<string, unknown>;
  approval?: Record<string, unknown>;
  evidenceSource?: Record<string, unknown>;
  // Widget state.
  widgetKind?: string;
  screenTimeMinutes?: { social: number; productivity: number; entertainment: number; other: number };
  notepadStrokes?: NotepadStroke[];
  notepadTexts?: NotepadText[];
  moodValue?: number;
  moodLog?: TimedValue[];
  moodHistory?: DatedValue[];
  quoteText?: string;
  quoteAttribution?: string;
  appointmentAt?: string;
  appointmentWith?: string;
  appointmentLocation?: string;
  appointmentLatenessLog?: { ts: string; mins: number }[];
  thoughts?: string[];
  thoughtsChecked?: boolean[];
  thoughtsCreatedAt?: string[];
  problems?: string[];
  problemsChecked?: boolean[];
  problemsCreatedAt?: string[];
  sinceItems?: SinceEntry[];
  sinceHistory?: SinceHistoryEntry[];
  sensoryLevel?: number;
  sensoryLog?: TimedValue[];
  sensoryHistory?: HourlyValue[];
  spoonsTotal?: number;
  spoonsUsed?: number;
  spoonsHistory?: { date: string; total: number; used: number }[];
  heartRateAvg?: number;
  heartRateLog?: { ts: string; bpm: number }[];
  heartRateDaily?: { date: string; avg: number; min: number; max: number }[];
  stepsToday?: number;
  stepsGoal?: number;
  stepsHistory?: { date: string; count: number }[];
  milestones?: Milestone[];
}

export interface BoardChrome {
  groupingMode: GroupingMode;
  labelOverrides: Record<string, string>;
  viewerMode: ViewerMode;
}

export interface PatientContext {
  patientId: string;
  encounterId: string;
  patientParticipantId: string;
  synthetic: boolean;
}

export type ParticipantRole = "patient" | "clinician" | "care-team";

export interface Participant {
  id: string;
  workspaceId?: string;
  canonicalName: string;
  nickname?: string;
  role: ParticipantRole;
  safeIdentifier: string;
}

export type WorkspaceKind = "board" | "conversation";

export interface Workspace {
  id: string;
  name?: string;
  description?: string;
  color?: string;
  kind?: WorkspaceKind;
  ephemeral?: boolean;
  library?: BoardChrome;
  patientContext?: PatientContext;
  participants?: Participant[];
}

export interface BoardSnapshot {
  items: BoardItem[];
  workspaces: Workspace[];
  activeWorkspaceId: string;
  groupingMode: string;
  version: number;
}

export const defaultBoardName = "Library";
export const defaultConversationColor = "#7f3843";
export const newBoardColor = "#64748b";

export const defaultBoardId = "ws-default";
export const videoLibraryId = "ws-zirurizi";
export const deletedWorkspaceId = "ws-deleted";
export const homeConversationId = "ws-prattlewick";
export const supportWorkspace = "ws-support";
export const incognitoWorkspaceId = "chat-incognito";
export const incognitoWorkspaceIds: readonly string[] = [incognitoWorkspaceId, "incognito", "incognito-temp"];

export function isIncognitoWorkspace(id: string | null | undefined): boolean {
  return typeof id === "string" && incognitoWorkspaceIds.includes(id);
}

export function isConversationWorkspace(id: string | null | undefined): boolean {
  if (typeof id !== "string") return false;
  return id === homeConversationId || isIncognitoWorkspace(id) || id.startsWith("chat-");
}

export function isBoardWorkspace(workspace: Workspace | null | undefined): boolean {
  return workspace?.kind === "board";
}

export const tagColors: Record<TagKey, string> = {
  mood: "#fda4af",
  energy: "#fcd34d",
  focus: "#818cf8",
  meds: "#6ee7b7",
  sleep: "#c4b5fd",
  sensory: "#67e8f9",
  win: "#fdba74",
  question: "#94a3b8",
};

export interface StatusStyle { label: string; color: string; background: string }

export const statusStyles: Record<StatusKey, StatusStyle> = {
  noted: { label: "NOTED", color: "#a1a1aa", background: "#f4f4f5" },
  "to-discuss": { label: "TO DISCUSS", color: "#6366f1", background: "#e0e7ff" },
  tracking: { label: "TRACKING", color: "#f59e0b", background: "#fef3c7" },
  resolved: { label: "RESOLVED", color: "#10b981", background: "#d1fae5" },
};

export const statusOrder: readonly StatusKey[] = ["noted", "to-discuss", "tracking", "resolved"];
export const defaultStatus: StatusKey = "noted";

export const priorityColors: Record<PriorityKey, string> = {
  gentle: "#cbd5e1",
  notable: "#fcd34d",
  pressing: "#fb923c",
  urgent: "#f43f5e",
};
export const defaultPriority: PriorityKey = "gentle";

/** The status an item groups and filters under: absent or unknown reads as "noted". */
export function itemStatus(item: Pick<BoardItem, "status">): StatusKey {
  return statusOrder.find((key) => key === item.status) ?? defaultStatus;
}

/** A card whose stack parent is absent or itself is the top of its stack. */
export function isStackTop(item: Pick<BoardItem, "id" | "stackParentId">): boolean {
  return !item.stackParentId || item.stackParentId === item.id;
}

export const defaultBoardChrome: BoardChrome = { groupingMode: "status", labelOverrides: {}, viewerMode: "orrin" };

export const defaultBoardWorkspace: Workspace = {
  id: defaultBoardId,
  name: productDisplayName,
  description: "Patient ↔ Doctor shared board",
  color: "#6366f1",
};

export const videoLibraryWorkspace: Workspace = {
  id: videoLibraryId,
  name: "Video library",
  description: "Video library",
  color: "#ef4444",
};

export const deletedWorkspace: Workspace = {
  id: deletedWorkspaceId,
  name: "Deleted",
  description: "Recently removed cards",
  color: "#94a3b8",
};

export const homeConversationWorkspace: Workspace = {
  id: homeConversationId,
  name: "New conversation",
  description: "Empty conversation",
  color: "#8b5cf6",
  kind: "conversation",
  patientContext: {
    patientId: "synthetic-patient-tessaly",
    encounterId: "synthetic-encounter-current",
    patientParticipantId: "participant-tessaly",
    synthetic: true,
  },
  participants: [
    {
      id: "participant-tessaly",
      workspaceId: homeConversationId,
      canonicalName: "Tessaly Brandt",
      nickname: "Tess",
      role: "patient",
      safeIdentifier: "XGO-9185",
    },
    {
      id: "participant-prattle",
      workspaceId: homeConversationId,
      canonicalName: "Prattle",
      role: "care-team",
      safeIdentifier: "AI ASSISTANT",
    },
  ],
};

export const defaultWorkspaces: readonly Workspace[] = [
  defaultBoardWorkspace,
  videoLibraryWorkspace,
  deletedWorkspace,
  homeConversationWorkspace,
];

export function emptySnapshot(activeWorkspaceId: string): BoardSnapshot {
  return { items: [], workspaces: [], activeWorkspaceId, groupingMode: "status", version: 0 };
}

export function listBoards(workspaces: readonly Workspace[]): Workspace[] {
  return workspaces.filter(isBoardWorkspace);
}

export function createBoard(name: string, now: number = Date.now()): Workspace {
  return { id: `board-${now.toString(36)}`, name, color: newBoardColor, kind: "board" };
}

export function ensureDefaultBoard(
  workspaces: readonly Workspace[],
  id: string = defaultBoardId,
): { workspaces: Workspace[]; changed: boolean } {
  const index = workspaces.findIndex((workspace) => workspace.id === id);
  if (index < 0) {
    return {
      workspaces: [...workspaces, { id, name: defaultBoardName, color: newBoardColor, kind: "board" }],
      changed: true,
    };
  }
  const found = workspaces[index];
  if (isBoardWorkspace(found)) return { workspaces: [...workspaces], changed: false };
  const next = [...workspaces];
  next[index] = { ...found, kind: "board", name: found.name ? found.name : defaultBoardName };
  return { workspaces: next, changed: true };
}

export function reorderBoards(workspaces: readonly Workspace[], boardId: string, targetIndex: number): Workspace[] {
  const positions: number[] = [];
  workspaces.forEach((workspace, index) => {
    if (isBoardWorkspace(workspace)) positions.push(index);
  });
  const ids = positions.map((position) => workspaces[position].id);
  if (!ids.includes(boardId)) return [...workspaces];
  const order = moveInList(ids, boardId, targetIndex);
  const byId = new Map(positions.map((position) => [workspaces[position].id, workspaces[position]] as const));
  const next = [...workspaces];
  positions.forEach((position, slot) => {
    const board = byId.get(order[slot]);
    if (board) next[position] = board;
  });
  return next;
}
