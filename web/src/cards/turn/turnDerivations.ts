// What a conversation bubble shows, derived from its view item on every render: its side, its
// text, its reply state and the one notice that hangs under it. Nothing here is stored.
import type { ContentBlock, InquiryAnswerBlock, InquiryBlock, TombstoneBlock } from "../../records/contentBlock";
import type { Inquiry, QuestionAnswer } from "../../records/inquiryTypes";
import { productDisplayName } from "../../lib/productName";
import { mediaOf } from "../../records/mediaReference";
import type { ReplyFaultCode } from "../../records/turn";
import {
  endedReplyFault,
  hasToolRun,
  isBlank,
  turnIdOf,
  type ConversationSendFault,
  type ConversationViewItem,
  type SendFaultStatus,
} from "../../records/conversationItem";

export type ConversationSide = "you" | "assistant";
export type ConversationNotice = "fault" | "approval" | "inquiry" | "settled";

const patientKey = "O";

export function conversationSide(item: ConversationViewItem): ConversationSide {
  if (item.authorRole !== undefined) return item.authorRole === "patient" ? "you" : "assistant";
  return item.assignedTo === patientKey ? "you" : "assistant";
}

export function isAssistantItem(item: ConversationViewItem): boolean {
  if (item.authorRole !== undefined) return item.authorRole === "assistant";
  return item.assignedTo !== patientKey;
}

/** An assistant reply drawn without a bubble, full width, its actions along its bottom edge. */
export function isBareReply(item: ConversationViewItem): boolean {
  return item.type === "text" && isAssistantItem(item) && item.conversationProjection?.kind !== "tool";
}

export function messageText(item: ConversationViewItem): string {
  if (typeof item.content === "string" && item.content !== "") return item.content;
  if (typeof item.description === "string" && item.description !== "") return item.description;
  if (typeof item.title === "string" && item.title !== "" && item.title !== item.name) return item.title;
  return "";
}

export function copyText(item: ConversationViewItem): string {
  return messageText(item).trim();
}

function blocksOf(item: ConversationViewItem): ContentBlock[] {
  return Array.isArray(item.blocks) ? item.blocks : [];
}

const contentBlockKinds: ReadonlySet<ContentBlock["type"]> = new Set(["mention", "evidence", "inquiry", "inquiry-answer"]);

export function hasContent(item: ConversationViewItem): boolean {
  if (!isBlank(messageText(item))) return true;
  return blocksOf(item).some((block) => (block.type === "text" ? !isBlank(block.text) : contentBlockKinds.has(block.type)));
}

/** Whether the text part draws anything: inquiry and answer blocks hang under the bubble instead. */
export function hasVisibleText(item: ConversationViewItem): boolean {
  const blocks = blocksOf(item);
  if (blocks.length === 0) return !isBlank(messageText(item));
  return blocks.some((block) => (block.type === "text" ? !isBlank(block.text) : block.type === "mention" || block.type === "evidence"));
}

/** Whether the text is drawn as Markdown: it is all text, with no block of another kind. */
export function drawsAsMarkdown(item: ConversationViewItem): boolean {
  return blocksOf(item).every((block) => block.type === "text");
}

/** The text to draw as Markdown, or null when the blocks are drawn one by one. */
export function markdownSource(item: ConversationViewItem): string | null {
  const blocks = blocksOf(item);
  if (blocks.length === 0) return messageText(item);
  if (!drawsAsMarkdown(item)) return null;
  return blocks.map((block) => (block.type === "text" ? block.text : "")).join("");
}

export interface ReplyState {
  awaiting: boolean;
  streaming: boolean;
  ended: boolean;
}

export function replyState(item: ConversationViewItem): ReplyState {
  const status = item.generation?.status;
  const running = status === "pending" || status === "streaming";
  const content = hasContent(item);
  return {
    awaiting: running && !content,
    streaming: running && content,
    ended: status === "failed" || status === "refused" || status === "stopped",
  };
}

/** The storage badge shows a lifecycle that is not "stored", on a turn whose reply neither runs nor ended. */
export function showsStorageBadge(item: ConversationViewItem): boolean {
  const { awaiting, streaming, ended } = replyState(item);
  return item.lifecycle !== undefined && item.lifecycle !== "stored" && !awaiting && !streaming && !ended;
}

export function isMediaOnly(item: ConversationViewItem): boolean {
  return item.type === "text" && mediaOf(item).length > 0 && !hasContent(item) && !hasToolRun(item);
}

export function tombstoneOf(item: ConversationViewItem): TombstoneBlock | null {
  return blocksOf(item).find((block): block is TombstoneBlock => block.type === "tombstone") ?? null;
}

export function inquiryOf(item: ConversationViewItem): Inquiry | null {
  const inquiries = blocksOf(item)
    .filter((block): block is InquiryBlock => block.type === "inquiry")
    .map((block) => block.inquiry);
  return inquiries.find((inquiry) => inquiry.state === "pending") ?? inquiries[0] ?? null;
}

function answerBlockOf(item: ConversationViewItem): InquiryAnswerBlock | null {
  return blocksOf(item).find((block): block is InquiryAnswerBlock => block.type === "inquiry-answer") ?? null;
}

export function answerLines(answers: readonly QuestionAnswer[]): string[] {
  return answers.map((answer) => {
    if (answer.skipped) return `${answer.prompt} — skipped`;
    const parts = answer.selected.map((choice) => choice.label);
    if (answer.freeText !== undefined && answer.freeText !== "") parts.push(`“${answer.freeText}”`);
    return parts.join(" · ");
  });
}

export interface Receipt {
  state: string;
  prompt: string;
  lines: string[];
}

function inquiryPrompt(inquiry: Inquiry | null): string {
  if (!inquiry) return "";
  if (inquiry.kind === "permission") return inquiry.prompt;
  return inquiry.title || inquiry.questions[0]?.prompt || "";
}

export function receiptOf(item: ConversationViewItem): Receipt | null {
  const answer = answerBlockOf(item);
  const inquiry = inquiryOf(item);
  const settled = inquiry !== null && inquiry.state !== "pending";
  if (!answer && !settled) return null;
  return {
    state: answer?.answer.disposition ?? inquiry?.state ?? "",
    prompt: inquiryPrompt(inquiry),
    lines: answer ? answerLines(answer.answer.answers ?? []) : [],
  };
}

export function faultOf(item: ConversationViewItem): ConversationSendFault | null {
  if (item.conversationFaultSuppressed) return null;
  if (item.conversationSendFault) return item.conversationSendFault;
  const status = item.generation?.status;
  if (status !== "failed" && status !== "refused" && status !== "stopped") return null;
  return endedReplyFault(status, item.generation, turnIdOf(item));
}

export interface ToolApproval {
  purpose: string;
  reversible: boolean;
}

function textField(record: Record<string, unknown> | undefined, field: string): string {
  const value = record?.[field];
  return typeof value === "string" ? value : "";
}

export function approvalOf(item: ConversationViewItem): ToolApproval | null {
  if (!hasToolRun(item) || item.toolRun?.status !== "approval-required" || !item.approval) return null;
  return { purpose: textField(item.approval, "purpose"), reversible: item.approval.reversible === true };
}

export interface ToolStatus {
  purpose: string;
  status: string;
  resultSummary: string;
}

/** The status box of a tool run, with its first "-" read as a blank ("approval required"). */
export function toolStatusOf(item: ConversationViewItem): ToolStatus | null {
  if (!hasToolRun(item)) return null;
  return {
    purpose: textField(item.toolRun, "purpose"),
    status: textField(item.toolRun, "status").replace("-", " "),
    resultSummary: textField(item.toolRun, "resultSummary"),
  };
}

export function noticeOf(item: ConversationViewItem): ConversationNotice | null {
  if (faultOf(item)) return "fault";
  if (approvalOf(item)) return "approval";
  if (inquiryOf(item)?.state === "pending") return "inquiry";
  if (receiptOf(item)) return "settled";
  return null;
}

/** A wrapped item's frame is transparent and its text gets a bubble of its own above the notice. */
export function isWrapped(item: ConversationViewItem): boolean {
  if (item.conversationProjection?.kind === "tool") return true;
  if (isMediaOnly(item) || tombstoneOf(item)) return false;
  const inquiry = inquiryOf(item);
  return (
    (hasToolRun(item) && !approvalOf(item)) ||
    (inquiry !== null && inquiry.state !== "pending") ||
    answerBlockOf(item) !== null
  );
}

export interface FaultWording {
  label: string;
  text: string;
  retryable: boolean;
  /** Offers to open Settings on the connections tab, where the clinician's keys are typed. */
  opensConnections: boolean;
}

const faultLabels: Record<SendFaultStatus, string> = {
  stopped: "Reply stopped",
  refused: "The model declined to answer",
  failed: "Message failed to send",
};

export const localConnectionHint = "Start this model in Settings → Connections, then try again";

export const serviceUnreachableLabel = "Connection service not reachable";
export const serviceUnreachableText = `${productDisplayName} could not reach its connection service. Start it on this computer with make run, then try again.`;

type KeyFaultCode = Exclude<ReplyFaultCode, "service-unreachable">;

// The model was never asked: the service answered about the keys, in its own sentence.
const keyFaultLabels: Record<KeyFaultCode, string> = {
  "key-needed": "A provider key is needed",
  "server-key-needed": "The service has no provider key",
  "key-rejected": "The provider did not accept the key",
  "key-malformed": "The provider key cannot be used",
};

export const openConnectionSettingsLabel = "Open Settings → Connections";

function statusText(fault: ConversationSendFault): string {
  if (fault.status === "stopped") return "Stopped";
  if (fault.status === "refused") return "Declined to answer";
  return (fault.reason ?? "").includes("local connection is not running") ? localConnectionHint : "Failed to send";
}

/** The notice's words by the fault's marker; a fault stored without one keeps the words of its status. */
export function faultWording(fault: ConversationSendFault): FaultWording {
  const retryable = fault.status !== "stopped";
  const code = fault.status === "stopped" ? undefined : fault.faultCode;
  if (code === "service-unreachable") {
    return { label: serviceUnreachableLabel, text: serviceUnreachableText, retryable, opensConnections: false };
  }
  const sentence = fault.reason?.trim();
  if (code !== undefined && sentence) {
    // Only the clinician's own key can be mended in Settings; a server-held key is the administrator's.
    return { label: keyFaultLabels[code], text: sentence, retryable, opensConnections: code !== "server-key-needed" };
  }
  return { label: faultLabels[fault.status], text: statusText(fault), retryable, opensConnections: false };
}

/** The corrected text to send, or null when the edit is empty or changes nothing. */
export function editedText(before: string, edited: string): string | null {
  const trimmed = edited.trim();
  return trimmed === "" || trimmed === before ? null : trimmed;
}

/** How long the copy and save keys show their check, and how long move to recovery stays armed. */
export const turnActionFlashMs = 1400;
export const recoveryConfirmMs = 1800;

export interface SavedMessageEntry {
  text: string;
  name: string;
  sourceWorkspaceId: string;
}

export function savedMessageEntry(item: ConversationViewItem): SavedMessageEntry {
  return { text: copyText(item), name: item.title || item.name || "Saved message", sourceWorkspaceId: item.workspaceId ?? "" };
}

export function turnBodyLabel(item: ConversationViewItem, productName: string): string {
  const you = conversationSide(item) === "you";
  if (isMediaOnly(item)) return `${you ? "Your" : productName} media: ${mediaOf(item)[0]?.name || "attachment"}`;
  if (item.conversationProjection?.kind === "tool") return `Tool run: ${textField(item.toolRun, "purpose") || "action"}`;
  return you ? "Your message" : `${productName} message`;
}

/** Which change key a bubble offers, given the handlers the controller bound. */
export function changeKeyOf(item: ConversationViewItem, canEdit: boolean, canRegenerate: boolean): "edit" | "regenerate" | null {
  const { awaiting, streaming } = replyState(item);
  if (awaiting || streaming || copyText(item) === "" || isMediaOnly(item)) return null;
  if (conversationSide(item) === "you") return canEdit ? "edit" : null;
  return isAssistantItem(item) && canRegenerate ? "regenerate" : null;
}
