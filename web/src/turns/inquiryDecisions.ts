// Inquiry decisions: a decided question is written into its item and its stored turn, answered
// by a turn of its own that the model replies to, and a free-text message supersedes the
// questions still open in its conversation. Answering a template proposal saves its skill.
import type { InquiryCardDecision } from "../cards/aura/inquiryRules";
import { addSavedSkill } from "../personas/skills";
import { savedSkillFromAnswers } from "../personas/skillTemplates";
import type { Inquiry, InquiryDecision } from "../records/inquiryTypes";
import { normalizeModelId } from "../records/modelCatalog";
import type { Turn } from "../records/turn";
import { incognitoWorkspaceId } from "../records/workspace";
import type { AuditEvent } from "../store/localStore";
import { localUserId } from "./replyRecords";
import type { ReplyRun } from "./replyRun";
import { anyReplyRunning, appendItem, conversationItems, items, nextConversationSequence, nowIso, updateItem, type TurnContext } from "./turnContext";
import { inquiryAnswerTurnId } from "./turnIds";
import { turnIdOf } from "./turnProjection";
import { composerItem, patientParticipantOf } from "./userTurn";

export interface InquiryDecisions {
  storeInquiryState(inquiry: Inquiry): void;
  supersedeOpenQuestions(workspaceId: string): void;
  decideTurnInquiry(inquiryId: string, decision: InquiryDecision): void;
  /** The inquiry card's keys, decided for the current conversation's patient. */
  onInquiryDecide(inquiryId: string, action: InquiryCardDecision): void;
}

/** The decision an inquiry card's key stands for. */
export function inquiryDecisionOf(action: InquiryCardDecision | { type: "follow-up" }, decidedBy: string): InquiryDecision {
  switch (action.type) {
    case "dismiss":
      return { kind: "dismiss", decidedBy };
    case "follow-up":
      return { kind: "follow-up", decidedBy };
    case "accept":
      return action.scope === "always" ? { kind: "accept", decidedBy, scope: "always" } : { kind: "accept", decidedBy };
    case "decline":
      return { kind: "decline", decidedBy };
    default:
      return { kind: "answer", decidedBy, answers: action.answers };
  }
}

export function createInquiryDecisions(context: TurnContext, replies: Pick<ReplyRun, "requestAssistantReply">): InquiryDecisions {
  const { env, state, tools, view } = context;

  const storeInquiryState = (inquiry: Inquiry) => {
    const holder = items(context).find((item) =>
      (item.blocks ?? []).some((block) => block.type === "inquiry" && block.inquiry.id === inquiry.id),
    );
    if (!holder) return;
    const blocks = (holder.blocks ?? []).map((block) =>
      block.type === "inquiry" && block.inquiry.id === inquiry.id ? { ...block, inquiry } : block,
    );
    updateItem(context, holder.id, (item) => ({ ...item, blocks }));
    const store = env.storeFor(holder.workspaceId);
    const turnId = holder.turnId ?? holder.id;
    void store
      .loadWorkspace(holder.workspaceId)
      .then(({ turns }) => {
        const turn = turns.find((candidate) => candidate.id === turnId);
        // The latest blocks, so two decisions on one turn never write over each other.
        const latest = items(context).find((item) => item.id === holder.id)?.blocks ?? blocks;
        if (turn) return store.updateTurn({ ...turn, blocks: latest, editedAt: nowIso(context) });
        return undefined;
      })
      .catch(() => undefined);
  };

  const recordDecision = (event: Omit<AuditEvent, "id" | "timestamp">) =>
    void env.storeFor(event.workspaceId).recordAuditEvent({ ...event, id: env.randomUUID(), timestamp: nowIso(context) }).catch(() => undefined);

  const supersedeOpenQuestions = (workspaceId: string) => {
    const decidedBy = patientParticipantOf(env.conversation.workspace(workspaceId))?.id ?? localUserId;
    for (const item of conversationItems(context, workspaceId)) {
      if (item.authorRole !== "assistant" || item.generation?.status !== "complete") continue;
      for (const block of item.blocks ?? []) {
        if (block.type !== "inquiry" || block.inquiry.state !== "pending") continue;
        const decided = tools.decideInquiry(block.inquiry, { kind: "supersede", decidedBy }, env.clock.now());
        if (decided.inquiry === block.inquiry || decided.inquiry.state === block.inquiry.state) continue;
        storeInquiryState(decided.inquiry);
        recordDecision({ workspaceId, actorId: decidedBy, action: "inquiry-dismissed", targetId: block.inquiry.id, details: { reason: "superseded-by-free-text" } });
      }
    }
  };

  const decideTurnInquiry = (inquiryId: string, decision: InquiryDecision) => {
    if (anyReplyRunning(context)) return;
    const asking = items(context).find((item) =>
      (item.blocks ?? []).some((block) => block.type === "inquiry" && block.inquiry.id === inquiryId),
    );
    const block = asking?.blocks?.find((candidate) => candidate.type === "inquiry" && candidate.inquiry.id === inquiryId);
    if (!asking || block?.type !== "inquiry" || asking.generation?.status !== "complete" || block.inquiry.state !== "pending") return;
    const workspaceId = asking.workspaceId;
    const now = env.clock.now();
    const { inquiry, answer } = tools.decideInquiry(block.inquiry, decision, now);
    if (inquiry === block.inquiry) return;
    storeInquiryState(inquiry);

    const answered = answer !== null && answer.disposition !== "dismissed";
    const draft = state.templateDrafts.get(inquiryId);
    const store = env.storeFor(workspaceId);
    if (answered && inquiry.kind === "question-set" && draft) {
      addSavedSkill(store, savedSkillFromAnswers(draft, answer.answers, now));
      state.templateDrafts.delete(inquiryId);
    }
    recordDecision(
      answered
        ? { workspaceId, actorId: decision.decidedBy, action: "inquiry-answered", targetId: inquiryId, details: { disposition: answer.disposition } }
        : { workspaceId, actorId: decision.decidedBy, action: "inquiry-dismissed", targetId: inquiryId, details: { reason: inquiry.state === "expired" ? "expired" : "dismissed" } },
    );
    if (!answered) return;

    const id = inquiryAnswerTurnId(now);
    const createdAt = new Date(now).toISOString();
    const sequence = nextConversationSequence(context, workspaceId);
    const lifecycle = workspaceId === incognitoWorkspaceId ? "stored" : "queued";
    const modelId = normalizeModelId(env.conversation.modelFor(env.conversation.currentWorkspaceId()));
    const blocks: Turn["blocks"] = [{ id: `${id}-answer-0`, type: "inquiry-answer", answer }];
    const turn: Turn = {
      id,
      workspaceId,
      authorId: decision.decidedBy,
      authorRole: "patient",
      parentTurnId: turnIdOf(asking),
      sequence,
      lifecycle,
      createdAt,
      requestedModelId: modelId,
      blocks,
    };
    view.followConversation?.(workspaceId);
    appendItem(context, {
      ...composerItem(workspaceId, ""),
      id,
      turnId: id,
      workspaceId,
      sequence,
      lifecycle,
      actorId: decision.decidedBy,
      authorRole: "patient",
      blocks,
      name: "You",
      title: "You",
      content: "",
      description: "",
      tags: [],
      status: "noted",
      priority: "gentle",
      source: "manual",
      assignedTo: "O",
      requestedModelId: modelId,
      createdAt,
    });
    state.threadTips.set(workspaceId, id);
    const append = store.appendTurn(turn);
    const failed = () => updateItem(context, id, (item) => ({ ...item, lifecycle: "failed" }));
    append.catch(failed);
    void replies.requestAssistantReply(turn, modelId, append).catch(failed);
    context.notify();
  };

  const onInquiryDecide = (inquiryId: string, action: InquiryCardDecision) => {
    const current = env.conversation.workspace(env.conversation.currentWorkspaceId());
    decideTurnInquiry(inquiryId, inquiryDecisionOf(action, patientParticipantOf(current)?.id ?? localUserId));
  };

  return { storeInquiryState, supersedeOpenQuestions, decideTurnInquiry, onInquiryDecide };
}
