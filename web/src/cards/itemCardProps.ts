// What the workspace hands the item card, and the rule that keeps a card still while others
// change: the layout engines make new pose objects on every change, so poses are compared by
// their fields; items are replaced, never changed in place, so they are compared by identity.
import type { MouseEvent } from "react";
import type { PanInfo } from "motion/react";
import type { BoardItem } from "../records/boardItem";
import type { RetryResult } from "../records/conversationItem";
import type { MediaReference } from "../records/mediaReference";
import type { Participant } from "../records/workspace";
import type { SpatialFocusPhase } from "../ui/spatialFocus";
import type { ViewerMode } from "../widgets/WidgetCard";
import type { InquiryCardDecision } from "./aura/inquiryRules";
import type { ComposerRailSlot } from "./turn/ConversationComposerCard";
import type { SavedMessageEntry } from "./turn/turnDerivations";
import type { ReelDrive } from "./reelSeatPose";
import type { HeightFollow, HeightTarget } from "./useFollowedHeight";

export type CardPose = {
  x?: number;
  y?: number;
  width?: number;
  height?: number;
  scale?: number;
  opacity?: number;
  rotate?: number;
  zIndex?: number;
  borderRadius?: number;
};

export type ReelSeat = { slot: number; x: number; y: number; width: number; height: number; scale: number; opacity: number };
export type SearchMatchState = "current" | "match";
export type CardDragEvent = globalThis.PointerEvent | globalThis.MouseEvent | TouchEvent;

export interface ItemCardProps {
  item: BoardItem;
  animate: CardPose;
  initial?: CardPose | false;
  exit?: CardPose;
  transition?: Record<string, unknown>;
  /** While given, the height follows the pose's this way instead of through the transition, as a streaming reply's must. */
  heightFollow?: HeightFollow;
  /** While the height follows, a target that moves between renders, standing for the pose's. */
  heightTarget?: HeightTarget;
  /** While the height follows, hears the height drawn each time it moves. */
  onHeightDrawn?: (height: number) => void;
  sendFlight?: boolean;
  reelStripActive?: boolean;
  reelDrive?: ReelDrive;
  reelSeat?: ReelSeat;

  isSelected?: boolean;
  searchMatchState?: SearchMatchState;
  isFocused?: boolean;
  isComposer?: boolean;
  isDragTarget?: boolean;
  isMentioned?: boolean;
  isEnriching?: boolean;
  isIdle?: boolean;
  selectModeActive?: boolean;
  interactionDisabled?: boolean;
  spatialFocusPhase?: SpatialFocusPhase;
  spatialFocusRole?: "subject" | "background";
  suppressAttachmentVisual?: boolean;
  playingVideoId?: string | null;
  viewerMode?: ViewerMode;

  onClick?: (event: MouseEvent<HTMLElement>) => void;
  onDoubleClick?: (event: MouseEvent<HTMLElement>) => void;
  onSpatialOpen?: () => void;
  onToggleSelect?: () => void;
  onDragStart?: () => void;
  onDrag?: (event: CardDragEvent, info: PanInfo) => void;
  onDragEnd?: (event: CardDragEvent, info: PanInfo) => void;
  onMouseEnter?: (event: MouseEvent<HTMLElement>) => void;
  onMouseLeave?: (event: MouseEvent<HTMLElement>) => void;

  onUpdateContent?: (id: string, text: string) => void;
  onStatusChange?: (id: string, status: string) => void;
  onTagsChange?: (id: string, tags: string[]) => void;
  onPriorityChange?: (id: string, priority: string) => void;
  onAssigneeChange?: (id: string, key: string | null) => void;
  onReEnrich?: (id: string) => void;
  onDelete?: (id: string) => void;
  onPlayVideo?: (id: string) => void;

  onSaveToLibrary?: (entry: SavedMessageEntry) => void;
  onEvidenceOpen?: (sourceId: string, locatorId: string) => void;
  /** "Try again" may be refused; the card then says why. */
  onRetryMessage?: (turnId: string) => RetryResult | void;
  /** Opens Settings on the connections tab, where a fault about the clinician's key is mended. */
  onOpenConnectionSettings?: () => void;
  onEditTurn?: (turnId: string, text: string) => void;
  onRegenerateTurn?: (turnId: string) => void;
  onToolDecision?: (turnId: string, decision: "approve" | "cancel") => void;
  onInquiryDecide?: (inquiryId: string, decision: InquiryCardDecision) => void;
  onRestoreConversationObject?: (...args: unknown[]) => void;
  participants?: Participant[];

  onSubmit?: (text: string, fromDrag: boolean, options?: { modelId?: string; attachments?: MediaReference[] }) => void;
  onComposerFocusChange?: (focused: boolean) => void;
  onTextChange?: (text: string) => void;
  onMentionChange?: (query: string | null, itemId: string | null) => void;
  allItems?: BoardItem[];
  composerText?: string;
  isSearchMode?: boolean;
  isConversationComposer?: boolean;
  /** Whether the composer shows its rail; without it the composer is also disabled. */
  showActionButtons?: boolean;
  /** The composer rail, composed by the workspace and bound to what the composer card owns. */
  renderComposerRail?: ComposerRailSlot;
  conversationStageFrame?: { x: number; y: number; width: number; height: number };
  conversationModelId?: string;
  onConversationModelChange?: (modelId: string) => void;
  conversationAttachments?: MediaReference[];
  onConversationAttachmentsChange?: (attachments: MediaReference[]) => void;
  onConversationFilesChosen?: (files: File[]) => void;
  conversationAttachmentPending?: boolean;
  conversationSending?: boolean;
  conversationGenerating?: boolean;
  onConversationStop?: () => void;
  onConversationSurfaceChange?: (surface: unknown) => void;
  onConversationSearchOpen?: () => void;
  onConversationSearchExit?: () => void;
  onConversationSearchSubmit?: (direction: 1 | -1) => void;
  conversationMediaCatalog?: MediaReference[];
  conversationMediaMenuState?: unknown;
  onConversationMediaMenuStateChange?: (state: unknown) => void;
}

const poseFields = ["x", "y", "width", "height", "opacity", "scale", "rotate", "zIndex", "borderRadius"] as const;
const idlePoseFields = ["x", "y", "scale", "opacity", "width", "height"] as const;
const itemFields = [
  "id",
  "content",
  "name",
  "status",
  "title",
  "description",
  "lifecycle",
  "generation",
  "blocks",
  "toolRun",
  "approval",
  "attachment",
  "videoId",
  "videoTitle",
  "linkImage",
  "priority",
  "assignedTo",
] as const satisfies readonly (keyof BoardItem)[];
const flagProps = [
  "heightFollow",
  "heightTarget",
  "suppressAttachmentVisual",
  "isSelected",
  "searchMatchState",
  "isFocused",
  "selectModeActive",
  "interactionDisabled",
  "spatialFocusPhase",
  "spatialFocusRole",
  "isMentioned",
  "isComposer",
  "isSearchMode",
  "onConversationSearchSubmit",
  "isConversationComposer",
  "showActionButtons",
  "composerText",
  "conversationModelId",
  "conversationAttachments",
  "conversationMediaCatalog",
  "conversationMediaMenuState",
  "conversationAttachmentPending",
  "conversationSending",
  "conversationGenerating",
  "sendFlight",
  "participants",
  "isEnriching",
  "isDragTarget",
  "reelStripActive",
  "reelDrive",
] as const satisfies readonly (keyof ItemCardProps)[];
const seatFields = ["slot", "x", "y", "width", "height", "scale", "opacity"] as const;

function sameFields<T extends object>(a: T, b: T, fields: readonly (keyof T)[]): boolean {
  return fields.every((field) => Object.is(a[field], b[field]));
}

function sameTags(a: readonly string[] | undefined, b: readonly string[] | undefined): boolean {
  if (a === b) return true;
  if (!a || !b || a.length !== b.length) return false;
  return a.every((tag, i) => tag === b[i]);
}

function sameSeat(a: ReelSeat | undefined, b: ReelSeat | undefined): boolean {
  if (a === b) return true;
  return a !== undefined && b !== undefined && sameFields(a, b, seatFields);
}

/** True when the card need not render again; callbacks other than the search submit never count. */
export function itemCardPropsEqual(a: ItemCardProps, b: ItemCardProps): boolean {
  if (a.isIdle !== b.isIdle) return false;
  if (a.item.type === "widget" || b.item.type === "widget") {
    if (a.item !== b.item || a.viewerMode !== b.viewerMode) return false;
    if (a.isIdle || b.isIdle) return sameFields(a.animate, b.animate, idlePoseFields);
  }
  const own = a.item.id;
  const playingSame = a.playingVideoId === b.playingVideoId || (a.playingVideoId !== own && b.playingVideoId !== own);
  return (
    sameFields(a.item, b.item, itemFields) &&
    sameTags(a.item.tags, b.item.tags) &&
    sameFields(a, b, flagProps) &&
    playingSame &&
    sameFields(a.animate, b.animate, poseFields) &&
    sameSeat(a.reelSeat, b.reelSeat)
  );
}
