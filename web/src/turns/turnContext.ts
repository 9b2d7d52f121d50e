// What the send queue, the reply run and the inquiry decisions share: the environment, the
// memory-only state that ends with the page, the send flight and the item list helpers.
import type { SkillTemplateDraft } from "../personas/skillTemplates";
import type { BoardItem } from "../records/boardItem";
import { snapshotTurns } from "../store/turnRecords";
import { staggerSettleMs, transferTiming } from "../ui/motion";
import { nextSequence } from "./conversationText/conversationOrder";
import { createSendFlight, type SendFlight } from "./sendFlight";
import type { EntryOrigin, SendQueueEntry, SendViewPort, TurnEnvironment } from "./turnEnvironment";
import { defaultTurnTools, type TurnTools } from "./turnTools";
import { isSupersededTurn } from "./userTurn";

export interface TurnState {
  sendQueue: SendQueueEntry[];
  threadTips: Map<string, string>;
  lastSequences: Map<string, number>;
  entryOrigins: Map<string, EntryOrigin>;
  runningReplies: Map<string, AbortController>;
  incognitoReplies: Set<string>;
  cancelledTurnIds: Set<string>;
  composerSettled: boolean;
  incognitoEpoch: number;
  /** The drafts that template proposals asked about, by inquiry id; answering one saves its skill. */
  templateDrafts: Map<string, SkillTemplateDraft>;
}

export interface TurnContext {
  readonly env: TurnEnvironment;
  readonly tools: TurnTools;
  readonly view: SendViewPort;
  readonly state: TurnState;
  readonly flight: SendFlight<BoardItem>;
  /** Re-renders the controller. */
  notify(): void;
  /** A change the send queue waits on: re-render, then let the queue try again. */
  changed(): void;
}

function isTemplateOrIdle(item: BoardItem): boolean {
  return item.isTemplate === true || item.isIdle === true;
}

function replaceItem(items: readonly BoardItem[], id: string, change: (item: BoardItem) => BoardItem): BoardItem[] | null {
  const index = items.findIndex((item) => item.id === id);
  if (index < 0) return null;
  const next = items.slice();
  next[index] = change(items[index]);
  return next;
}

/** `onStateChange` is where the send queue drains: after a change of the state it waits on. */
export function createTurnContext(env: TurnEnvironment, onStateChange: () => void): TurnContext {
  const notify = () => env.onChange?.();
  const changed = () => {
    notify();
    onStateChange();
  };
  const state: TurnState = {
    sendQueue: [],
    threadTips: new Map(),
    lastSequences: new Map(),
    entryOrigins: new Map(),
    runningReplies: new Map(),
    incognitoReplies: new Set(),
    cancelledTurnIds: new Set(),
    composerSettled: true,
    incognitoEpoch: 0,
    templateDrafts: new Map(),
  };
  const tools = env.tools ?? defaultTurnTools;
  const view = env.view ?? {};
  const flight = createSendFlight<BoardItem>({
    timers: env.timers,
    timing: env.timing ?? { transferTiming, staggerSettleMs },
    reducedMotion: () => view.reducedMotion?.() === true,
    onChange: changed,
    onSendPromotionEnd: (workspaceId) => view.stopScrollAnimation?.(workspaceId),
  });
  return { env, tools, view, state, flight, notify, changed };
}

export const items = (context: TurnContext): readonly BoardItem[] => context.env.items.get();

export function updateItem(context: TurnContext, id: string, change: (item: BoardItem) => BoardItem): void {
  const next = replaceItem(items(context), id, change);
  if (next) context.env.items.set(next);
}

export function appendItem(context: TurnContext, item: BoardItem): void {
  context.env.items.set([...items(context), item]);
}

export const nowIso = (context: TurnContext): string => new Date(context.env.clock.now()).toISOString();

/** While any reply runs, in any conversation, decisions, edits and regenerations wait. */
export const anyReplyRunning = (context: TurnContext): boolean => context.state.runningReplies.size > 0;

export function conversationItems(context: TurnContext, workspaceId: string): BoardItem[] {
  return items(context).filter((item) => item.workspaceId === workspaceId && !isTemplateOrIdle(item));
}

/** A turn posted straight into the conversation is its own parent: no thread runs through it. */
export function isPostedTurn(turn: { id: string; parentTurnId?: string | null }): boolean {
  return turn.parentTurnId === turn.id;
}

/** The thread tip of a conversation, falling back to its newest stored turn. */
export function threadTipFor(context: TurnContext, workspaceId: string): string | null {
  const tip = context.state.threadTips.get(workspaceId);
  if (tip !== undefined) return tip;
  // After a reload the tips are gone: continue from the newest turn the model would see. A
  // posted turn would cut the thread there, since it is its own parent.
  const eligible = snapshotTurns(items(context), workspaceId).filter(
    (turn) => context.tools.isContextEligible(turn) && !isSupersededTurn(turn) && !isPostedTurn(turn),
  );
  return eligible.at(-1)?.id ?? null;
}

export function nextConversationSequence(context: TurnContext, workspaceId: string, floor = 0): number {
  const fromItems = nextSequence(conversationItems(context, workspaceId));
  const last = context.state.lastSequences.get(workspaceId);
  const sequence = Math.max(fromItems, floor, last === undefined ? 0 : last + 1);
  context.state.lastSequences.set(workspaceId, sequence);
  return sequence;
}

/** The composer's spring has ended. */
export function settleComposer(context: TurnContext): void {
  context.state.composerSettled = true;
  context.changed();
}
