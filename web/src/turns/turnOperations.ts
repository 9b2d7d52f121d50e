// The turn operations the controller hands to views: the send queue, the reply run, the retry,
// the inquiry decisions, recovery, edits and posted turns over one shared context. The queue
// drains whenever the context reports a change of the state it waits on.
import type { BoardItem } from "../records/boardItem";
import type { Inquiry } from "../records/inquiryTypes";
import type { Turn } from "../records/turn";
import { createInquiryDecisions, type InquiryDecisions } from "./inquiryDecisions";
import { createPostedTurns, type PostedTurns } from "./postedTurns";
import { createRecovery, type Recovery } from "./recovery";
import { createReplyRun } from "./replyRun";
import type { RunningReply } from "./runningReply";
import type { SendFlight } from "./sendFlight";
import { createSendQueue, type SendQueue } from "./sendQueue";
import { createTurnContext, threadTipFor, type TurnState } from "./turnContext";
import type { TurnEnvironment } from "./turnEnvironment";
import { createTurnEdits, type TurnEdits } from "./turnEdits";
import { createTurnRetry, type TurnRetry } from "./turnRetry";
import { createToolRunDecisions, type ToolRunDecisions } from "./toolRunDecision";

export interface TurnOperations
  extends Pick<InquiryDecisions, "decideTurnInquiry" | "onInquiryDecide">,
    Recovery,
    TurnEdits,
    PostedTurns {
  readonly state: TurnState;
  readonly flight: SendFlight<BoardItem>;
  sendMessage: SendQueue["sendMessage"];
  /** Views whose state the queue waits on (import, switch, text metrics) call this when it changes. */
  drainSendQueue(): void;
  requestAssistantReply(userTurn: Turn, modelId: string, pendingAppend?: Promise<void>): Promise<void>;
  stopReply(): void;
  /** "Try again" and "Not saved" on a turn's card. */
  retryTurn: TurnRetry["retryTurn"];
  /** Approve or cancel a tool run from its card. */
  decideToolRun: ToolRunDecisions["decideToolRun"];
  /** The running reply of the current conversation. */
  runningReply(): RunningReply | null;
  /** A send promotion exists or media promotions fly. */
  conversationSending(): boolean;
  /** The thread tip of a conversation, falling back to its newest stored turn. */
  threadTipFor(workspaceId: string): string | null;
  storeInquiryState(inquiry: Inquiry): void;
  /** Ends replies a closed page left pending or streaming. */
  endInterruptedReplies(workspaceIds: readonly string[]): Promise<number>;
  /** Raised when the incognito conversation is cleared: its running replies end silently. */
  raiseIncognitoEpoch(): void;
  dispose(): void;
}

export function createTurnOperations(env: TurnEnvironment): TurnOperations {
  let queue: SendQueue | null = null;
  const context = createTurnContext(env, () => queue?.drain());
  const replies = createReplyRun(context);
  const inquiries = createInquiryDecisions(context, replies);
  const recovery = createRecovery(context);
  const edits = createTurnEdits(context, { ...recovery, ...replies });
  queue = createSendQueue(context, { ...inquiries, ...replies });
  const { retryTurn } = createTurnRetry(context, replies);
  const toolRuns = createToolRunDecisions(context);
  const { sendMessage, drain } = queue;
  const { state, flight } = context;
  return {
    ...replies,
    ...recovery,
    ...edits,
    ...createPostedTurns(context),
    decideTurnInquiry: inquiries.decideTurnInquiry,
    onInquiryDecide: inquiries.onInquiryDecide,
    state,
    flight,
    sendMessage,
    retryTurn,
    decideToolRun: toolRuns.decideToolRun,
    drainSendQueue: drain,
    conversationSending: () => flight.isFlying(),
    threadTipFor: (workspaceId) => threadTipFor(context, workspaceId),
    storeInquiryState: inquiries.storeInquiryState,
    dispose: () => {
      flight.dispose();
      toolRuns.dispose();
    },
  };
}
