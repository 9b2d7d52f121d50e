// Turns the system posts into a conversation itself, without a request: the skill-template
// proposal, whose question set saves the skill once it is answered.
import { productDisplayName } from "../lib/productName";
import { randomBase36 } from "../lib/randomText";
import { draftSkillTemplate, skillTemplateInquiry, type SkillTemplateDraft } from "../personas/skillTemplates";
import type { Generation, Turn } from "../records/turn";
import { inquiryMarker } from "./reply/inquiry";
import type { ParsedReply } from "./reply/replyParser";
import { assistantActorId } from "./replyRecords";
import { appendItem, conversationItems, nextConversationSequence, type TurnContext } from "./turnContext";

export interface PostedTurns {
  /** Posts a reply as it stands; it joins no thread and starts no request. */
  postAssistantTurn(workspaceId: string, text: string): ParsedReply;
  proposeSkillTemplate(workspaceId: string): void;
}

export function postedTurnId(nowMs: number, random: () => number = Math.random): string {
  return `turn-${nowMs.toString(36)}-${randomBase36(4, random)}`;
}

/** The proposal's text: a line naming the draft, then its question set in the inquiry fence. */
export function skillTemplateProposalText(draft: SkillTemplateDraft): string {
  return [`Let's turn "${draft.name}" into something you can run again.`, "", inquiryMarker, JSON.stringify(skillTemplateInquiry(draft)), "```"].join("\n");
}

export function createPostedTurns(context: TurnContext): PostedTurns {
  const { env, state, tools } = context;

  const postAssistantTurn = (workspaceId: string, text: string): ParsedReply => {
    const sequence = nextConversationSequence(context, workspaceId);
    const now = env.clock.now();
    const at = new Date(now).toISOString();
    const id = postedTurnId(now);
    const parsed = tools.parseAssistantReply(id, text, { now, terminal: true });
    const generation: Generation = { status: "complete", startedAt: at, completedAt: at };
    // Its own parent, kept on the item too, so that after a reload no thread continues from it.
    appendItem(context, {
      id,
      type: "text",
      workspaceId,
      title: productDisplayName,
      name: productDisplayName,
      content: parsed.visibleText,
      status: "noted",
      color: "slate",
      turnId: id,
      parentTurnId: id,
      authorRole: "assistant",
      actorId: assistantActorId,
      sequence,
      lifecycle: "stored",
      generation,
      createdAt: at,
      blocks: parsed.blocks,
    });
    const turn: Turn = {
      id,
      workspaceId,
      authorId: assistantActorId,
      authorRole: "assistant",
      parentTurnId: id,
      sequence,
      lifecycle: "stored",
      generation,
      createdAt: at,
      blocks: parsed.blocks,
    };
    env.storeFor(workspaceId).appendTurn(turn).catch(() => undefined);
    context.notify();
    return parsed;
  };

  const proposeSkillTemplate = (workspaceId: string) => {
    const workspace = env.conversation.workspace(workspaceId);
    // The private conversation is not among the listed ones: nothing is proposed there.
    if (!workspace || workspace.ephemeral === true) return;
    const draft = draftSkillTemplate(workspace, conversationItems(context, workspaceId));
    const parsed = postAssistantTurn(workspaceId, skillTemplateProposalText(draft));
    for (const inquiry of parsed.inquiries) state.templateDrafts.set(inquiry.id, draft);
  };

  return { postAssistantTurn, proposeSkillTemplate };
}
