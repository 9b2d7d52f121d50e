// A board item: a card of a board, a conversation turn shown as a card, or a widget; with the
// fixed vocabulary of cards and the reader for items that come from storage or another window.
import type { ContentBlock } from "./contentBlock";
import type { MediaReference } from "./mediaReference";
import { isPlainObject } from "../lib/guards";
import {
  bodyField,
  booleanField,
  coerceFields,
  coerceJsonValue,
  fieldReaders,
  coerceOneOf,
  coerceTextList,
  idField,
  keyField,
  labelField,
  numberField,
  objectField,
  textOrNullField,
} from "./coercion";
import { coerceBlocks } from "./contentBlock";
import { authorRoles, coerceGeneration, turnLifecycles, type AuthorRole, type Generation, type ServedModel, type TurnLifecycle } from "./turn";
import { widgetStateFields, type WidgetState } from "../widgets/widgetState";
import { defaultBoardId } from "./workspace";

export const boardItemTypes = ["text", "image", "video", "link", "file", "widget"] as const;
export type BoardItemType = (typeof boardItemTypes)[number];

export const statusOrder = ["noted", "to-discuss", "tracking", "resolved"] as const;
export type StatusKey = (typeof statusOrder)[number];
export type PriorityKey = "gentle" | "notable" | "pressing" | "urgent";
export type TagKey = "mood" | "energy" | "focus" | "meds" | "sleep" | "sensory" | "win" | "question";
export type TemplateKind = "note" | "list" | "link" | "image" | "quote";
export type ItemSource = "manual" | "support-link";

export interface BoardItem extends WidgetState {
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
  notes?: string;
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
  // The kind of a widget item; its state fields come from the widget registry.
  widgetKind?: string;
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

const itemFields = fieldReaders({
  ...widgetStateFields,
  workspaceId: idField,
  stackParentId: idField,
  previousWorkspaceId: idField,
  turnId: idField,
  actorId: idField,
  requestedModelId: idField,
  videoId: idField,
  status: keyField,
  priority: keyField,
  source: keyField,
  templateKind: keyField,
  widgetKind: keyField,
  lifecycle: (value) => coerceOneOf(value, turnLifecycles),
  authorRole: (value) => coerceOneOf(value, authorRoles),
  name: labelField,
  title: labelField,
  linkTitle: labelField,
  linkSiteName: labelField,
  videoTitle: labelField,
  channel: labelField,
  views: labelField,
  publishedAt: labelField,
  duration: labelField,
  createdAt: labelField,
  deletedAt: labelField,
  editedAt: labelField,
  color: labelField,
  reportedBy: labelField,
  content: bodyField,
  description: bodyField,
  notes: bodyField,
  url: bodyField,
  linkImage: bodyField,
  linkFavicon: bodyField,
  thumbnailUrl: bodyField,
  feeling: numberField,
  width: numberField,
  height: numberField,
  colIndex: numberField,
  zIndex: numberField,
  rotate: numberField,
  scale: numberField,
  opacity: numberField,
  sequence: numberField,
  isTemplate: booleanField,
  isIdle: booleanField,
  tags: coerceTextList,
  assignedTo: textOrNullField,
  parentTurnId: textOrNullField,
  attachment: (value) => (isPlainObject(value) && typeof value.url === "string" ? coerceJsonValue(value, 1) : undefined),
  generation: coerceGeneration,
  servedModel: objectField,
  toolRun: objectField,
  approval: objectField,
  evidenceSource: objectField,
  blocks: coerceBlocks,
});

/**
 * One stored item, or null when it has no usable id. An unknown type reads as a text card and a
 * missing owner as the default board, so the clinician's content stays visible rather than lost.
 */
export function coerceBoardItem(value: unknown): BoardItem | null {
  if (!isPlainObject(value)) return null;
  const item = coerceFields(value, itemFields, ["type"]);
  if (!item) return null;
  item.type = coerceOneOf(value.type, boardItemTypes) ?? "text";
  if (typeof item.workspaceId !== "string") item.workspaceId = defaultBoardId;
  return item as unknown as BoardItem;
}

