import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { InquiryCardDecision } from "../cards/aura/inquiryRules";
import { savedSkillsOf } from "../personas/skills";
import type { Inquiry, PermissionInquiry } from "../records/inquiryTypes";
import { MemoryStore } from "../store/memoryStore";
import { inquiryDecisionOf } from "./inquiryDecisions";
import { skillTemplateProposalText } from "./postedTurns";
import { conversationTurn, homeConversation, seedTurns, settle, turnHarness } from "./testSupport";

const home = homeConversation.id;

function permission(fields: Partial<PermissionInquiry> = {}): Inquiry {
  return { id: "q-1", turnId: "t2", issuedAt: "2026-03-02T08:00:00.000Z", state: "pending", kind: "permission", prompt: "May I draft the referral?", acceptLabel: "Accept", declineLabel: "Decline", tone: "default", reversible: true, ...fields };
}

async function asked(inquiry: Inquiry) {
  const db = new MemoryStore();
  const items = await seedTurns(db, [
    conversationTurn("t1", 1, "patient", "Refer Tess"),
    conversationTurn("t2", 2, "assistant", "", { parentTurnId: "t1", blocks: [{ id: inquiry.id, type: "inquiry", inquiry }] }),
  ]);
  return turnHarness({ db, items });
}

const sentText = (h: ReturnType<typeof turnHarness>, index: number) =>
  h.chat.replies[index].request.messages.filter((message) => message.role !== "system").map((message) => message.content).join("\n");

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  vi.setSystemTime(new Date("2026-03-02T09:00:00.000Z"));
});
afterEach(() => vi.useRealTimers());

describe("deciding a question", () => {
  it.each<[string, InquiryCardDecision, Partial<PermissionInquiry>, string, Record<string, unknown>, boolean]>([
    ["dismissed", { type: "dismiss" }, {}, "inquiry-dismissed", { reason: "dismissed" }, false],
    ["accepted after it expired", { type: "accept", scope: "once" }, { expiresAt: "2026-03-02T08:59:00.000Z" }, "inquiry-dismissed", { reason: "expired" }, false],
    ["accepted", { type: "accept", scope: "always" }, {}, "inquiry-answered", { disposition: "accepted" }, true],
  ])("%s records its event and answers only an answer", async (_label, action, fields, event, details, answers) => {
    const h = await asked(permission(fields));
    h.ops.onInquiryDecide("q-1", action);
    await settle();
    const [recorded] = (await h.db.listAuditEvents({ workspaceId: home })).filter((entry) => entry.action.startsWith("inquiry-"));
    expect(recorded).toMatchObject({ action: event, targetId: "q-1", actorId: "participant-tessaly", details });
    const answer = h.items.find((item) => item.id.startsWith("turn-inquiry-answer-"));
    expect(h.chat.replies).toHaveLength(answers ? 1 : 0);
    if (!answers) return expect(answer).toBeUndefined();
    expect(answer).toMatchObject({ turnId: answer?.id, sequence: 3, authorRole: "patient", lifecycle: "queued", assignedTo: "O", blocks: [{ id: `${answer?.id}-answer-0`, type: "inquiry-answer", answer: { disposition: "accepted", scope: "always" } }] });
    expect((await h.db.loadWorkspace(home)).turns.find((turn) => turn.id === answer?.id)).toMatchObject({ parentTurnId: "t2", workspaceId: home });
    expect(h.ofRole("assistant").at(-1)).toMatchObject({ parentTurnId: answer?.id, sequence: 4 });
    expect(h.ops.state.threadTips.get(home)).not.toBe("t2");
  });

  it.each<[InquiryCardDecision | { type: "follow-up" }, Record<string, unknown>]>([
    [{ type: "dismiss" }, { kind: "dismiss" }],
    [{ type: "follow-up" }, { kind: "follow-up" }],
    [{ type: "accept", scope: "once" }, { kind: "accept" }],
    [{ type: "accept", scope: "always" }, { kind: "accept", scope: "always" }],
    [{ type: "decline" }, { kind: "decline" }],
    [{ type: "answer", answers: [] }, { kind: "answer", answers: [] }],
  ])("maps the card's %o to its decision", (action, decision) => {
    expect(inquiryDecisionOf(action, "p")).toEqual({ ...decision, decidedBy: "p" });
  });
});

describe("a skill-template proposal", () => {
  async function tenTurns() {
    const db = new MemoryStore();
    const turns = Array.from({ length: 10 }, (_, index) =>
      conversationTurn(`t${index + 1}`, index + 1, index % 2 === 0 ? "patient" : "assistant", index % 2 === 0 ? `Question ${index + 1}` : `Answer ${index + 1}`, {
        parentTurnId: index === 0 ? null : `t${index}`,
      }),
    );
    return { db, items: await seedTurns(db, turns) };
  }

  it("is posted in its exact text after the tenth turn, joining no thread", async () => {
    const { db, items } = await tenTurns();
    const h = turnHarness({ db, items });
    h.ops.proposeSkillTemplate(home);
    const posted = h.items.at(-1)!;
    expect(posted).toMatchObject({ sequence: 11, authorRole: "assistant", name: "Veyra One", lifecycle: "stored", generation: { status: "complete" } });
    expect(posted.id).toMatch(/^turn-[0-9a-z]+-[0-9a-z]{4}$/);
    expect(h.chat.replies).toHaveLength(0);
    expect(h.ops.state.threadTips.has(home)).toBe(false);
    const [inquiry] = posted.blocks!.filter((block) => block.type === "inquiry");
    expect(inquiry).toMatchObject({ type: "inquiry", inquiry: { kind: "question-set", state: "pending", title: `Make "${homeConversation.name}" into a template` } });
    await settle();
    expect((await db.loadWorkspace(home)).turns.at(-1)).toMatchObject({ id: posted.id, parentTurnId: posted.id });
  });

  it("has the exact words and fence", () => {
    const draft = { name: "Sleep review", summary: "", steps: [], candidateParameters: [], sourceWorkspaceId: home };
    expect(skillTemplateProposalText(draft)).toBe(
      `Let's turn "Sleep review" into something you can run again.\n\n\`\`\`prattle:inquiry\n{"kind":"set","title":"Make \\"Sleep review\\" into a template","questions":[]}\n\`\`\``,
    );
  });

  it("saves one skill when answered twice", async () => {
    const h = turnHarness({ items: (await tenTurns()).items });
    h.ops.proposeSkillTemplate(home);
    const block = h.items.at(-1)!.blocks!.find((entry) => entry.type === "inquiry");
    if (block?.type !== "inquiry" || block.inquiry.kind !== "question-set") throw new Error("no question set posted");
    const [question] = block.inquiry.questions;
    const inquiryId = block.inquiry.id;
    const answer: InquiryCardDecision = { type: "answer", answers: [{ questionId: question.id, prompt: question.prompt, selected: [{ optionId: question.options[1].id, label: question.options[1].label }], skipped: false }] };
    h.ops.onInquiryDecide(inquiryId, answer);
    await settle();
    h.chat.replies[0].done();
    await settle();
    h.ops.onInquiryDecide(inquiryId, answer);
    await settle();
    expect(savedSkillsOf(h.db)).toHaveLength(1);
    expect(h.ops.state.templateDrafts.size).toBe(0);
    expect(h.chat.replies).toHaveLength(1);
  });

  it("leaves the next message after a reload with the conversation before it", async () => {
    const { db, items } = await tenTurns();
    const first = turnHarness({ db, items });
    first.ops.proposeSkillTemplate(home);
    await settle();
    // A reload: the same store and items, no thread tips.
    const h = turnHarness({ db, items: first.items });
    h.ops.sendMessage("One more thing");
    await settle();
    expect(h.ofRole("patient").at(-1)).toMatchObject({ sequence: 12 });
    const sent = sentText(h, 0);
    expect(sent).toContain("Question 9");
    expect(sent).toContain("One more thing");
  });
});
