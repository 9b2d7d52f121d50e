// The pure helpers of the connection subsystem that the turn operations call, gathered in one
// port so a benchmark or a test can count or replace a step.
import { decideInquiry } from "./reply/inquiry";
import { parseAssistantReply } from "./reply/replyParser";
import { createStreamingReplyParser } from "./reply/streamingReplyParser";
import { parseMentions } from "./request/deidentify";
import { composeRequestContext, isContextEligible } from "./request/requestContext";

export interface TurnTools {
  composeRequestContext: typeof composeRequestContext;
  parseAssistantReply: typeof parseAssistantReply;
  createStreamingReplyParser: typeof createStreamingReplyParser;
  decideInquiry: typeof decideInquiry;
  parseMentions: typeof parseMentions;
  isContextEligible: typeof isContextEligible;
}

export const defaultTurnTools: TurnTools = {
  composeRequestContext,
  parseAssistantReply,
  createStreamingReplyParser,
  decideInquiry,
  parseMentions,
  isContextEligible,
};
