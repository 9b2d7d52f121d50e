import { describe, expect, it } from "vitest";
import type { ContentBlock } from "../records/contentBlock";
import type { PermissionInquiry, QuestionSetInquiry } from "../records/inquiryTypes";
import type { MediaReference } from "../records/mediaReference";
import { auraAllowance } from "../ui/auraGeometry";
import { attachmentStackHeight } from "../ui/mediaSizing";
import { defaultConversationView, type ConversationViewPreferences } from "../ui/theme/conversationView";
import { widgetCardHeights } from "../widgets/widgetKinds";
import { boardGrid, laneItemAdvance, laneOf } from "./conversationLanes";
import { auraRoom, conversationItemHeight, conversationItemWidth } from "./conversationItemSize";
import { assistantMessage, userMessage } from "./testSupport";

const view = defaultConversationView;
const started = "2026-01-01T00:00:00.000Z";
const photo: MediaReference = { id: "m1", type: "image", url: "blob:x", name: "a.png", detail: "", origin: "local", kind: "image", intrinsicWidth: 800, intrinsicHeight: 600 };
const mediaBlock: ContentBlock = { id: "b1", type: "media", media: photo };
const tombstone: ContentBlock = {
  id: "t1", type: "tombstone", deletionId: "d", nativeItemId: "n", originalBlocks: [], originalLabel: "", deletedAt: started, deletedBy: "you", recoverable: true,
};
const toolProjection = { kind: "tool" as const, parentTurnId: "a", blockIds: [] };

describe("boardGrid", () => {
  it.each([
    [1000, { cols: 3, gap: 20, pad: 32, availW: 936, colW: (936 - 40) / 3 }],
    [1001, { cols: 4, gap: 20, pad: 32, availW: 937, colW: (937 - 60) / 4 }],
    [600, { cols: 2, gap: 12, pad: 16, availW: 568, colW: (568 - 12) / 2 }],
    [400, { cols: 1, gap: 12, pad: 16, availW: 368, colW: 368 }],
  ])("at %i px", (width, grid) => {
    expect(boardGrid(width)).toEqual(grid);
  });
});

describe("laneOf and laneItemAdvance", () => {
  it.each([
    [{ authorRole: "assistant" as const, assignedTo: "O" }, "conversation:prattlewick"],
    [{ authorRole: "patient" as const }, "conversation:you"],
    [{ assignedTo: "O" }, "conversation:you"],
    [{ assignedTo: "P" }, "conversation:prattlewick"],
    [{}, "conversation:prattlewick"],
  ])("places %o on %s", (fields, lane) => {
    expect(laneOf(fields)).toBe(lane);
  });

  it.each([
    [undefined, 63],
    [{ authorRole: "patient" as const }, 63],
    [{ authorRole: "assistant" as const }, 77],
  ])("adds the side change after %o", (previous, advance) => {
    expect(laneItemAdvance(37, previous)).toBe(advance);
  });
});

describe("conversationItemWidth", () => {
  const wide = view;
  const narrow: ConversationViewPreferences = { ...view, wideArtifacts: false };
  it.each([
    ["a wide tool card", assistantMessage("t", "", { conversationProjection: toolProjection }), wide, 720],
    ["a narrow tool card", assistantMessage("t", "", { conversationProjection: toolProjection }), narrow, 310],
    ["a tombstone", assistantMessage("t", "", { blocks: [tombstone] }), wide, 310],
    ["a picture alone", userMessage("p", "", { blocks: [mediaBlock] }), wide, 438],
    ["a link card", userMessage("l", "", { type: "link" }), wide, 502],
    ["a widget", userMessage("w", "", { type: "widget" }), wide, 536],
    ["assistant text", assistantMessage("a", "hi"), wide, 960],
    ["a short bubble", userMessage("u", "hello"), wide, 341],
    ["a streaming bubble", userMessage("u", "hello", { generation: { status: "streaming", startedAt: started } }), wide, 681],
  ])("%s", (_, item, preferences, width) => {
    expect(conversationItemWidth(item, 558, 1136, preferences)).toBe(width);
  });

  it("keeps a bubble with an attachment wide enough for it", () => {
    const item = userMessage("u", "see", { blocks: [{ id: "t", type: "text", text: "see" }, mediaBlock] });
    expect(conversationItemWidth(item, 200, 1136, view)).toBe(200);
    expect(conversationItemWidth(item, 558, 1136, view)).toBe(341);
  });
});

describe("conversationItemHeight", () => {
  const widget = (fields: Record<string, unknown>) => userMessage("w", "", { type: "widget", ...fields });
  it.each([
    ["a running tool card", assistantMessage("t", "", { conversationProjection: toolProjection, toolRun: { status: "running" } }), 122],
    ["a tool card awaiting approval", assistantMessage("t", "", { conversationProjection: toolProjection, toolRun: { status: "approval-required" } }), 0],
    ["a tombstone", assistantMessage("t", "", { blocks: [tombstone] }), 54],
    ["a file", userMessage("f", "", { type: "file" }), 80],
    ["a video", userMessage("v", "", { type: "video" }), 295],
    ["a picture with its size", userMessage("i", "", { type: "image", width: 800, height: 400 }), 200],
    ["a picture stored with width 0", userMessage("i", "", { type: "image", width: 0, height: 300 }), 288],
    ["a picture with a negative height", userMessage("i", "", { type: "image", width: 300, height: -5 }), 288],
    ["a picture without a size", userMessage("i", "", { type: "image" }), 288],
    ["thoughts with five entries", widget({ widgetKind: "thinking", thoughts: ["a", "b", "c", "d", "e"] }), 318],
    ["problems without a list", widget({ widgetKind: "problems" }), 226],
    ["two milestones", widget({ widgetKind: "milestones", milestones: [{}, {}] }), 231],
    ["an empty milestone list", widget({ widgetKind: "milestones", milestones: [] }), 160],
    ["since without a list", widget({ widgetKind: "since" }), 262],
    ["a widget without a kind", widget({}), widgetCardHeights.quote],
    ["a widget of an unknown kind", widget({ widgetKind: "orrery" }), 220],
    ["a one-line bubble", userMessage("u", "hello"), 37],
    ["a stored one-line bubble, which draws no badge", userMessage("u", "hello", { lifecycle: "stored" }), 37],
    ["a queued one-line bubble with its badge", userMessage("u", "hello", { lifecycle: "queued" }), 53],
    ["an empty finished bubble", userMessage("u", ""), 37],
    ["assistant text of one line, drawn without a bubble", assistantMessage("a", "hi"), 21 + 42],
    ["an empty pending reply", assistantMessage("a", "", { generation: { status: "pending", startedAt: started } }), 79],
  ])("%s", (_, item, height) => {
    expect(conversationItemHeight(item, 400, view)).toBe(height);
  });

  it("follows the reading preferences", () => {
    const relaxedLarge: ConversationViewPreferences = { ...view, userSize: 17, relaxedLineHeight: true };
    expect(conversationItemHeight(userMessage("u", "hello"), 400, relaxedLarge)).toBe(27 + 16);
    // 37 characters fit one 372 px line at 7.2 px each; the mono face's wider glyphs push the last word over.
    const text = "abcdefghi abcdefghi abcdefghi abcdefg";
    expect(conversationItemHeight(userMessage("u", text), 300, view)).toBe(37);
    expect(conversationItemHeight(userMessage("u", text), 300, { ...view, userTypeface: "mono" })).toBe(21 * 2 + 16);
  });

  it("stacks a bubble's text, attachments and tool card", () => {
    const item = userMessage("u", "see", { blocks: [{ id: "t", type: "text", text: "see" }, mediaBlock], toolRun: { status: "done" } });
    const attachments = attachmentStackHeight([photo], 400 - 28);
    expect(conversationItemHeight(item, 400, view)).toBe(37 + attachments + 104 + 2 * 8 + 18 + 18);
  });
});

describe("auraRoom", () => {
  const failed = { status: "failed" as const, startedAt: started };
  const asked = { id: "q", turnId: "a", issuedAt: started };
  const permission: Omit<PermissionInquiry, "state"> = {
    ...asked, kind: "permission", prompt: "Run?", acceptLabel: "Run", declineLabel: "No", tone: "default", reversible: true,
  };
  const questions: Omit<QuestionSetInquiry, "state"> = { ...asked, kind: "question-set", questions: [] };
  const answer = (count: number): ContentBlock => ({
    id: "ans", type: "inquiry-answer",
    answer: { disposition: "answered", answers: Array.from({ length: count }, (_, i) => ({ questionId: `${i}`, prompt: "", selected: [], skipped: false })) },
  });
  it.each([
    ["a failed reply", assistantMessage("a", "x", { generation: failed }), auraAllowance(1, false)],
    ["a fault folded onto the message", userMessage("u", "x", { conversationSendFault: { status: "refused", retryTurnId: "a" } }), auraAllowance(1, false)],
    // Measured without a canvas, at 7.2 px a character.
    [
      "a fault in the service's sentence, with its Settings key",
      userMessage("u", "x", {
        conversationSendFault: { status: "refused", reason: "Add your Eden AI key in Settings → Connections to use this model.", faultCode: "key-needed", retryTurnId: "a" },
      }),
      auraAllowance(2, true),
    ],
    ["a service out of reach", assistantMessage("a", "", { generation: { ...failed, faultCode: "service-unreachable" } }), auraAllowance(2, false)],
    ["an older, suppressed fault", assistantMessage("a", "x", { generation: failed, conversationFaultSuppressed: true }), 0],
    ["a tool awaiting approval", assistantMessage("a", "x", { approval: {}, toolRun: { status: "approval-required" } }), auraAllowance(1, true)],
    ["an approval already given", assistantMessage("a", "x", { approval: {}, toolRun: { status: "running" } }), 0],
    ["a pending permission", assistantMessage("a", "x", { blocks: [{ id: "i", type: "inquiry", inquiry: { ...permission, state: "pending" } }] }), auraAllowance(1, true)],
    ["pending questions", assistantMessage("a", "x", { blocks: [{ id: "i", type: "inquiry", inquiry: { ...questions, state: "pending" } }] }), auraAllowance(1, true) + 48],
    ["a settled question", assistantMessage("a", "x", { blocks: [{ id: "i", type: "inquiry", inquiry: { ...questions, state: "answered" } }] }), auraAllowance(1, false)],
    ["an answer of two", userMessage("u", "x", { blocks: [answer(2)] }), auraAllowance(3, false)],
    ["a plain message", userMessage("u", "x"), 0],
  ])("%s", (_, item, room) => {
    expect(auraRoom(item)).toBe(room);
  });
});
