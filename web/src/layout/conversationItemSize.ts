// Estimated size of each conversation card, from text metrics and the view preferences, so the
// layout is known before any card renders. Nothing here measures the document.
import type { GrowingText } from "../lib/growingText";
import { isPlainObject } from "../lib/guards";
import type { BoardItem } from "../records/boardItem";
import type { InquiryAnswerBlock, InquiryBlock } from "../records/contentBlock";
import { mediaOf } from "../records/mediaReference";
import type { ConversationViewItem } from "../turns/turnProjection";
import { auraAllowance, auraHeadlineLines } from "../ui/auraGeometry";
import { faultOf, faultWording, markdownSource, showsStorageBadge } from "../cards/turn/turnDerivations";
import { assistantTextWidthCap, bubbleHeight, bubbleLineCount, bubblePaddingX, bubblePaddingY, bubbleWidth } from "../ui/bubbleGeometry";
import { attachmentStackHeight, mediaFrame } from "../ui/mediaSizing";
import { wrappedLineCount } from "../ui/textMetrics";
import type { ConversationViewPreferences } from "../ui/theme/conversationView";
import { widgetCardHeight } from "../widgets/widgetKinds";
import { laneOf } from "./conversationLanes";
import { markdownTextHeight } from "./markdownHeight";

const insetTypes: ReadonlySet<string> = new Set(["image", "video", "link", "widget"]);

function toolRunStatus(item: BoardItem): unknown {
  return isPlainObject(item.toolRun) ? item.toolRun.status : undefined;
}

/** A tool run the clinician no longer has to approve: it is drawn as a card of its own. */
function hasShownToolRun(item: BoardItem): boolean {
  return isPlainObject(item.toolRun) && toolRunStatus(item) !== "approval-required";
}

export function isToolProjection(item: ConversationViewItem): boolean {
  return item.conversationProjection?.kind === "tool";
}

export function isTombstoneItem(item: BoardItem): boolean {
  return (item.blocks ?? []).some((block) => block.type === "tombstone");
}

export function isInsetItem(item: BoardItem): boolean {
  return insetTypes.has(item.type);
}

export function isAssistantText(item: ConversationViewItem): boolean {
  return item.type === "text" && laneOf(item) === "conversation:prattlewick" && !isToolProjection(item);
}

// Looks for one character that is not white space, without copying a long text as trim would.
const hasText = (text: string) => /\S/.test(text);
const filled = (text: string | undefined): text is string => typeof text === "string" && hasText(text);

function distinctTitle(item: BoardItem): string | undefined {
  return filled(item.title) && item.title !== item.name ? item.title : undefined;
}

function widthText(item: BoardItem): string {
  return [item.description, item.content, distinctTitle(item)].find(filled) ?? "";
}

function heightText(item: BoardItem): string {
  return [item.content, item.description, distinctTitle(item)].find(filled) ?? "";
}

export function isMediaOnlyItem(item: BoardItem): boolean {
  return (
    mediaOf(item).length > 0 &&
    (item.blocks ?? []).every((block) => block.type === "media") &&
    widthText(item).trim() === "" &&
    !isPlainObject(item.toolRun)
  );
}

const positiveFinite = (value: number | undefined): value is number =>
  typeof value === "number" && Number.isFinite(value) && value > 0;

export function conversationItemWidth(
  item: ConversationViewItem,
  columnWidth: number,
  laneWidth: number,
  view: ConversationViewPreferences,
): number {
  if (isToolProjection(item)) return view.wideArtifacts ? Math.min(720, Math.max(1, laneWidth)) : Math.min(columnWidth, 310);
  if (isTombstoneItem(item)) return Math.min(columnWidth, 310);
  if (isMediaOnlyItem(item)) return mediaFrame(mediaOf(item)[0], "message", { maxWidth: columnWidth }).width;
  if (isInsetItem(item)) {
    const share = item.type === "widget" ? 0.96 : 0.9;
    return Math.min(laneWidth - 96, Math.max(280, Math.round(columnWidth * share)));
  }
  if (isAssistantText(item)) return Math.min(assistantTextWidthCap, Math.max(1, laneWidth));
  const width = bubbleWidth(widthText(item).length, columnWidth, laneWidth, item.generation?.status === "streaming");
  return mediaOf(item).length > 0 ? Math.max(Math.min(columnWidth, 248), width) : width;
}

const typefaceFactors: Readonly<Record<string, number>> = { mono: 1.08, editorial: 1.03 };

/** `growing`: the text of a streaming reply that is one text block, read there instead of from the item. */
export function conversationTextHeight(item: ConversationViewItem, width: number, view: ConversationViewPreferences, growing?: GrowingText): number {
  const onAssistantLane = laneOf(item) === "conversation:prattlewick";
  const size = onAssistantLane ? view.assistantSize : view.userSize;
  const typeface = onAssistantLane ? view.assistantTypeface : view.userTypeface;
  const scale = (size / 15) * (typefaceFactors[typeface] ?? 1);
  const assistantText = isAssistantText(item);
  const text = heightText(item);
  const unfinished = item.generation !== undefined && item.generation.status !== "complete";
  // Counted only for text not drawn as Markdown: a streaming reply is measured every frame.
  const lineCount = () => {
    if (text === "") return unfinished ? 1 : 0;
    return assistantText ? wrappedLineCount(text, width / scale) : bubbleLineCount(text, width / scale);
  };
  const lineHeight = Math.ceil(size * (view.relaxedLineHeight ? 1.55 : 1.4));
  // A bare reply has no bubble, so no padding around its text.
  const padding = assistantText && text !== "" ? 0 : 2 * bubblePaddingY;
  const markdown = text !== "" ? markdownSource(item) : null;
  const textHeight =
    markdown !== null && hasText(markdown)
      ? Math.max(lineHeight, markdownTextHeight(growing ?? markdown, width / scale - (assistantText ? 0 : 2 * bubblePaddingX), lineHeight))
      : lineHeight * Math.max(1, lineCount());
  const textBlock = text !== "" || unfinished ? textHeight + padding : 0;
  const media = mediaOf(item);
  const attachments = media.length > 0 ? attachmentStackHeight(media, width - 28) : 0;
  const toolCard = hasShownToolRun(item) ? 104 : 0;
  const parts = [textBlock, attachments, toolCard].filter((part) => part > 0);
  let height = parts.reduce((sum, part) => sum + part, 0) + 8 * Math.max(0, parts.length - 1);
  if (media.length > 0 || toolCard > 0) height += 18;
  if (!assistantText && textBlock > 0 && (attachments > 0 || toolCard > 0)) height += 18;
  if (showsStorageBadge(item)) height += 16;
  if (assistantText) height += 42;
  return Math.max(bubbleHeight(1), height);
}

function listLength(list: unknown, missing: number): number {
  return Array.isArray(list) ? list.length : missing;
}

/** Height of a widget card placed in a conversation; list widgets grow with their entries. */
export function boardCardHeight(item: BoardItem): number {
  switch (item.widgetKind) {
    case "thinking":
      return Math.max(200, 88 + 46 * listLength(item.thoughts, 3));
    case "problems":
      return Math.max(200, 88 + 46 * listLength(item.problems, 3));
    case "milestones":
      return Math.max(160, 51 + 62 * listLength(item.milestones, 0) + 44 + 12);
    case "since":
      return Math.max(220, 88 + 58 * listLength(item.sinceItems, 3));
    default:
      return widgetCardHeight(item);
  }
}

export function conversationItemHeight(item: ConversationViewItem, width: number, view: ConversationViewPreferences, growing?: GrowingText): number {
  if (isToolProjection(item)) return hasShownToolRun(item) ? 122 : 0;
  if (isTombstoneItem(item)) return 54;
  if (isMediaOnlyItem(item)) return mediaFrame(mediaOf(item)[0], "message", { maxWidth: width }).height;
  if (item.type === "widget") return boardCardHeight(item);
  if (item.type === "file") return 80;
  if (item.type === "video" || item.type === "link") return Math.round((width * 9) / 16) + 70;
  if (item.type === "image") {
    // A stored size of 0 (or garbage) must not give an endless card that pushes the lane away.
    const ratio = positiveFinite(item.width) && positiveFinite(item.height) ? item.height / item.width : 0.72;
    return Math.round(width * ratio);
  }
  return conversationTextHeight(item, width, view, growing);
}

/** Room kept free under an item for its aura card (a fault, an approval or a question). */
export function auraRoom(item: ConversationViewItem): number {
  const fault = faultOf(item);
  if (fault) {
    // A fault told in the service's own sentence can wrap, and may carry a key under it.
    const wording = faultWording(fault);
    return auraAllowance(auraHeadlineLines(wording.text), wording.opensConnections);
  }
  if (item.approval !== undefined && toolRunStatus(item) === "approval-required") return auraAllowance(1, true);
  const blocks = item.blocks ?? [];
  const inquiry = blocks.find((block): block is InquiryBlock => block.type === "inquiry");
  // Blocks come from storage with only their id and type checked.
  if (inquiry?.inquiry?.state === "pending") {
    return auraAllowance(1, true) + (inquiry.inquiry.kind !== "permission" ? 48 : 0);
  }
  const answer = blocks.find((block): block is InquiryAnswerBlock => block.type === "inquiry-answer");
  if (inquiry || answer) return auraAllowance(1 + listLength(answer?.answer?.answers, 0), false);
  return 0;
}
