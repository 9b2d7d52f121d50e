import { describe, expect, it } from "vitest";
import type { ContentBlock } from "../../records/contentBlock";
import type { ConversationSendFault, ConversationViewItem } from "../../records/conversationItem";
import type { Inquiry, QuestionAnswer } from "../../records/inquiryTypes";
import type { ReplyFaultCode } from "../../records/turn";
import {
  answerLines,
  changeKeyOf,
  conversationSide,
  editedText,
  faultOf,
  faultWording,
  hasContent,
  hasVisibleText,
  isBareReply,
  isMediaOnly,
  isWrapped,
  markdownSource,
  noticeOf,
  receiptOf,
  replyState,
  turnBodyLabel,
} from "./turnDerivations";

const item = (fields: Partial<ConversationViewItem>): ConversationViewItem => ({ id: "turn-1", type: "text", workspaceId: "ws-prattlewick", ...fields });
const permission = (state: Inquiry["state"]): Inquiry => ({
  id: "inq-1",
  turnId: "turn-1",
  issuedAt: "2026-01-01T00:00:00.000Z",
  state,
  kind: "permission",
  prompt: "Read the chart?",
  acceptLabel: "Allow",
  declineLabel: "Decline",
  tone: "default",
  reversible: true,
});
const inquiryBlock = (state: Inquiry["state"]): ContentBlock => ({ id: "inq-1", type: "inquiry", inquiry: permission(state) });
const approvalRun = { toolRun: { id: "run-1", status: "approval-required", purpose: "Book a slot" }, approval: { purpose: "Book a slot", reversible: true } };
const failed = { generation: { status: "failed" as const, startedAt: "" } };

describe("side and bubble", () => {
  it.each<[string, Partial<ConversationViewItem>, "you" | "assistant", boolean]>([
    ["a patient turn", { authorRole: "patient" }, "you", false],
    ["an assistant turn", { authorRole: "assistant" }, "assistant", true],
    ["an old item assigned to the patient", { assignedTo: "O" }, "you", false],
    ["an old item assigned to the clinician", { assignedTo: "DR" }, "assistant", true],
    ["a tool projection", { authorRole: "assistant", conversationProjection: { kind: "tool", parentTurnId: "t", blockIds: [] } }, "assistant", false],
  ])("%s", (_name, fields, side, bare) => {
    expect(conversationSide(item(fields))).toBe(side);
    expect(isBareReply(item(fields))).toBe(bare);
  });
});

describe("markdownSource", () => {
  it.each<[string, Partial<ConversationViewItem>, string | null]>([
    ["all text blocks are joined", { blocks: [{ id: "a", type: "text", text: "Hello " }, { id: "b", type: "text", text: "**there**" }] }, "Hello **there**"],
    ["a mention makes it block by block", { blocks: [{ id: "a", type: "text", text: "Hi " }, { id: "b", type: "mention", participantId: "p" }] }, null],
    ["no blocks reads the message text", { content: "Plain" }, "Plain"],
    ["description stands in for content", { description: "From description" }, "From description"],
    ["a title equal to the name is not text", { title: "Same", name: "Same" }, ""],
  ])("%s", (_name, fields, source) => {
    expect(markdownSource(item(fields))).toBe(source);
  });
});

describe("reply state and content", () => {
  it.each<[string, Partial<ConversationViewItem>, { awaiting: boolean; streaming: boolean; ended: boolean }]>([
    ["pending without text awaits", { generation: { status: "pending", startedAt: "" } }, { awaiting: true, streaming: false, ended: false }],
    ["streaming with text streams", { content: "Hal", generation: { status: "streaming", startedAt: "" } }, { awaiting: false, streaming: true, ended: false }],
    ["refused has ended", { generation: { status: "refused", startedAt: "" } }, { awaiting: false, streaming: false, ended: true }],
    ["complete is none", { content: "Done", generation: { status: "complete", startedAt: "" } }, { awaiting: false, streaming: false, ended: false }],
  ])("%s", (_name, fields, state) => {
    expect(replyState(item(fields))).toEqual(state);
  });

  it("counts a blank text block as no content but a mention as content", () => {
    expect(hasContent(item({ blocks: [{ id: "a", type: "text", text: "  " }] }))).toBe(false);
    expect(hasContent(item({ blocks: [{ id: "a", type: "mention", participantId: "p" }] }))).toBe(true);
  });

  it("draws no text for an answer alone, though it counts as content", () => {
    const answerOnly = item({ blocks: [{ id: "a", type: "inquiry-answer", answer: { disposition: "answered", answers: [] } }] });
    expect([hasContent(answerOnly), hasVisibleText(answerOnly)]).toEqual([true, false]);
    expect(hasVisibleText(item({ content: "Hi" }))).toBe(true);
  });

  it("reads an item with media and nothing else as media only", () => {
    const media = { id: "m", type: "image" as const, url: "blob:x", name: "scan.png", detail: "", origin: "local" as const, kind: "image" };
    expect(isMediaOnly(item({ blocks: [{ id: "b", type: "media", media }] }))).toBe(true);
    expect(isMediaOnly(item({ content: "Look", blocks: [{ id: "b", type: "media", media }] }))).toBe(false);
  });
});

describe("noticeOf", () => {
  it.each<[string, Partial<ConversationViewItem>, string | null]>([
    ["a fault with a pending inquiry shows only the fault", { ...failed, blocks: [inquiryBlock("pending")] }, "fault"],
    ["an approval outranks a pending inquiry", { ...approvalRun, blocks: [inquiryBlock("pending")] }, "approval"],
    ["a pending inquiry", { blocks: [inquiryBlock("pending")] }, "inquiry"],
    ["a settled inquiry shows its receipt", { blocks: [inquiryBlock("declined")] }, "settled"],
    ["a suppressed fault shows nothing", { ...failed, conversationFaultSuppressed: true }, null],
    ["a failed save without a fault has no notice", { lifecycle: "failed", content: "Hi" }, null],
    ["a folded send fault", { conversationSendFault: { status: "failed", retryTurnId: "turn-0" } }, "fault"],
  ])("%s", (_name, fields, notice) => {
    expect(noticeOf(item(fields))).toBe(notice);
  });

  it("retries an ended reply by its own turn id", () => {
    expect(faultOf(item({ ...failed, turnId: "turn-9" }))).toEqual({ status: "failed", reason: undefined, retryTurnId: "turn-9" });
  });

  it("wraps a settled inquiry but not a pending one", () => {
    expect(isWrapped(item({ blocks: [inquiryBlock("answered")] }))).toBe(true);
    expect(isWrapped(item({ blocks: [inquiryBlock("pending")] }))).toBe(false);
  });
});

describe("faultWording", () => {
  const needKey = "Add your Eden AI key in Settings → Connections to use this model.";
  const askAdmin = "This service has no Eden AI key configured. Ask the clinic's administrator to add one.";
  it.each<[string, ConversationSendFault["status"], string | undefined, ReplyFaultCode | undefined, string, string, boolean, boolean]>([
    ["stopped", "stopped", undefined, undefined, "Reply stopped", "Stopped", false, false],
    ["refused", "refused", undefined, undefined, "The model declined to answer", "Declined to answer", true, false],
    ["failed", "failed", "timeout", undefined, "Message failed to send", "Failed to send", true, false],
    ["local model down", "failed", "The local connection is not running", undefined, "Message failed to send", "Start this model in Settings → Connections, then try again", true, false],
    // A refusal stored before markers came keeps the words it had.
    ["an old key refusal", "refused", needKey, undefined, "The model declined to answer", "Declined to answer", true, false],
    ["no key held", "refused", needKey, "key-needed", "A provider key is needed", needKey, true, true],
    ["no key on the server", "refused", askAdmin, "server-key-needed", "The service has no provider key", askAdmin, true, false],
    ["a key the provider refused", "refused", "Eden AI did not accept the key.", "key-rejected", "The provider did not accept the key", "Eden AI did not accept the key.", true, true],
    ["a malformed key", "refused", "Paste it again.", "key-malformed", "The provider key cannot be used", "Paste it again.", true, true],
    ["a key marker without a sentence", "refused", " ", "key-needed", "The model declined to answer", "Declined to answer", true, false],
    ["no service", "failed", "Load failed", "service-unreachable", "Connection service not reachable", "Veyra One could not reach its connection service. Start it on this computer with make run, then try again.", true, false],
    ["an old unreachable fault", "failed", "Failed to fetch", undefined, "Message failed to send", "Failed to send", true, false],
    ["stopped whatever its marker", "stopped", "Stopped by user", "key-needed", "Reply stopped", "Stopped", false, false],
  ])("%s", (_name, status, reason, faultCode, label, text, retryable, opensConnections) => {
    expect(faultWording({ status, reason, faultCode, retryTurnId: "t" })).toEqual({ label, text, retryable, opensConnections });
  });

  it("keeps the marker of the ended reply with its fault", () => {
    const generation = { status: "refused" as const, startedAt: "", reason: needKey, faultCode: "key-needed" as const };
    expect(faultOf(item({ generation, turnId: "turn-9" }))).toEqual({ status: "refused", reason: needKey, faultCode: "key-needed", retryTurnId: "turn-9" });
  });
});

describe("answers and receipts", () => {
  const answers: QuestionAnswer[] = [
    { questionId: "q-1", prompt: "Pain?", selected: [], skipped: true },
    { questionId: "q-2", prompt: "Where?", selected: [{ optionId: "o1", label: "Yes" }, { optionId: "o2", label: "Left" }], freeText: "since Monday", skipped: false },
  ];

  it("writes a skipped answer and a chosen one with its free text", () => {
    expect(answerLines(answers)).toEqual(["Pain? — skipped", "Yes · Left · “since Monday”"]);
  });

  it("takes the receipt state from the answer before the inquiry", () => {
    const receipt = receiptOf(item({ blocks: [inquiryBlock("answered"), { id: "a", type: "inquiry-answer", answer: { disposition: "accepted", answers } }] }));
    expect(receipt).toEqual({ state: "accepted", prompt: "Read the chart?", lines: ["Pain? — skipped", "Yes · Left · “since Monday”"] });
  });
});

describe("editedText", () => {
  it.each([
    ["an unchanged edit", "Hello", "  Hello ", null],
    ["an empty edit", "Hello", "   ", null],
    ["a real correction, trimmed", "Hello", " Hello there ", "Hello there"],
  ])("%s", (_name, before, edited, sent) => {
    expect(editedText(before, edited)).toBe(sent);
  });
});

describe("changeKeyOf", () => {
  const streaming = { generation: { status: "streaming" as const, startedAt: "" } };
  it.each<[string, Partial<ConversationViewItem>, boolean, boolean, string | null]>([
    ["your message with an edit handler", { authorRole: "patient", content: "Hi" }, true, true, "edit"],
    ["your message without one", { authorRole: "patient", content: "Hi" }, false, true, null],
    ["a finished reply", { authorRole: "assistant", content: "Sure" }, true, true, "regenerate"],
    ["a streaming reply", { authorRole: "assistant", content: "Su", ...streaming }, true, true, null],
    ["a pending reply", { authorRole: "assistant", generation: { status: "pending", startedAt: "" } }, true, true, null],
    ["a message without text", { authorRole: "patient", content: "  " }, true, true, null],
  ])("%s", (_name, fields, canEdit, canRegenerate, key) => {
    expect(changeKeyOf(item(fields), canEdit, canRegenerate)).toBe(key);
  });
});

describe("turnBodyLabel", () => {
  const media = { id: "m", type: "image" as const, url: "blob:x", name: "", detail: "", origin: "local" as const, kind: "image" };
  it.each<[string, Partial<ConversationViewItem>, string]>([
    ["your media without a name", { authorRole: "patient", blocks: [{ id: "b", type: "media", media }] }, "Your media: attachment"],
    ["a tool run", { conversationProjection: { kind: "tool", parentTurnId: "t", blockIds: [] }, toolRun: { purpose: "Book a slot" } }, "Tool run: Book a slot"],
    ["a reply", { authorRole: "assistant", content: "Hi" }, "Veyra message"],
    ["your message", { authorRole: "patient", content: "Hi" }, "Your message"],
  ])("%s", (_name, fields, label) => {
    expect(turnBodyLabel(item(fields), "Veyra")).toBe(label);
  });
});
