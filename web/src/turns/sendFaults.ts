// A reply that failed before writing anything has nothing to show: its fault moves
// onto the user's message instead, and only the newest fault of a conversation
// keeps its notice so old failures do not pile up down the thread. A message asked
// again speaks through its newest reply: the faults of the replies before it go.
import type { BoardItem } from "../records/boardItem";
import { finiteSequence, recordTime } from "./conversationText/conversationOrder";
import { endedReplyFault } from "../records/conversationItem";
import {
  hasToolRun,
  isBlank,
  turnIdOf,
  type ConversationSendFault,
  type ConversationViewItem,
  type SendFaultStatus,
} from "./turnProjection";

const faultStatuses: ReadonlySet<string> = new Set<SendFaultStatus>(["failed", "refused", "stopped"]);

function faultStatusOf(item: BoardItem): SendFaultStatus | null {
  const status = item.generation?.status;
  return status !== undefined && faultStatuses.has(status) ? (status as SendFaultStatus) : null;
}

function onlyTextBlocks(item: BoardItem): boolean {
  return (item.blocks ?? []).every((block) => block.type === "text" || block.type === "tombstone");
}

/** A reply still waiting or streaming that has shown nothing yet. */
export function isEmptyReplyShell(item: BoardItem): boolean {
  return (
    item.type === "text" &&
    item.generation !== undefined &&
    item.generation.status !== "complete" &&
    isBlank(item.content) &&
    isBlank(item.description) &&
    !hasToolRun(item) &&
    onlyTextBlocks(item)
  );
}

/** The message a reply answers, or null for an item that is no reply. */
function answeredTurnId(item: BoardItem): string | null {
  const parent = item.parentTurnId;
  if (item.generation === undefined || typeof parent !== "string" || parent === "" || parent === turnIdOf(item)) return null;
  return parent;
}

/** The newest reply of each message, in list order. */
function newestReplies(sources: readonly BoardItem[]): Map<string, string> {
  const newest = new Map<string, string>();
  for (const source of sources) {
    const parent = answeredTurnId(source);
    if (parent !== null) newest.set(parent, turnIdOf(source));
  }
  return newest;
}

function foldableFault(item: BoardItem): { parent: string; fault: ConversationSendFault } | null {
  const status = faultStatusOf(item);
  if (status === null || !isBlank(item.content) || !isBlank(item.description)) return null;
  if (hasToolRun(item) || !onlyTextBlocks(item)) return null;
  const parent = answeredTurnId(item);
  if (parent === null) return null;
  return { parent, fault: endedReplyFault(status, item.generation, turnIdOf(item)) };
}

export function foldSendFaults(
  sources: readonly BoardItem[],
  views: readonly ConversationViewItem[],
  flyingTurnId: string | null,
): readonly ConversationViewItem[] {
  const faults = new Map<string, ConversationSendFault>();
  const hidden = new Set<string>();
  const silent = new Set<string>();
  const retired = new Set<string>();
  const replies = newestReplies(sources);
  for (const source of sources) {
    const parent = answeredTurnId(source);
    const superseded = parent !== null && faultStatusOf(source) !== null && replies.get(parent) !== turnIdOf(source);
    const folded = foldableFault(source);
    if (superseded) {
      // Asked again: an empty reply before the newest goes, one with text keeps it without a notice.
      const marks = folded ? hidden : retired;
      marks.add(source.id);
      marks.add(turnIdOf(source));
      continue;
    }
    if (!folded) continue;
    // While the user's message still flies in, its failed reply keeps its place unseen.
    const marks = flyingTurnId !== null && folded.parent === flyingTurnId ? silent : hidden;
    if (marks === hidden) faults.set(folded.parent, folded.fault);
    marks.add(source.id);
    marks.add(turnIdOf(source));
  }
  if (hidden.size === 0 && silent.size === 0 && retired.size === 0) return views;
  const marked = (set: ReadonlySet<string>, item: ConversationViewItem) =>
    set.has(item.id) || (item.turnId !== undefined && set.has(item.turnId));
  const folded: ConversationViewItem[] = [];
  for (const view of views) {
    if (marked(hidden, view)) continue;
    const fault = faults.get(view.id) ?? (view.turnId !== undefined ? faults.get(view.turnId) : undefined);
    folded.push({
      ...view,
      ...(marked(silent, view) ? { conversationShellSilent: true as const } : {}),
      ...(marked(retired, view) ? { conversationFaultSuppressed: true as const } : {}),
      ...(fault ? { conversationSendFault: fault } : {}),
    });
  }
  return folded;
}

function isFaulted(item: ConversationViewItem): boolean {
  return item.conversationSendFault !== undefined || faultStatusOf(item) !== null;
}

function isNewerOrSame(candidate: BoardItem, kept: BoardItem): boolean {
  const next = finiteSequence(candidate);
  const current = finiteSequence(kept);
  if (next !== null && current !== null) return next >= current;
  if (next !== null) return true;
  if (current !== null) return false;
  return recordTime(candidate) >= recordTime(kept);
}

export function suppressOlderFaults(views: readonly ConversationViewItem[]): readonly ConversationViewItem[] {
  const newest = new Map<string, ConversationViewItem>();
  for (const view of views) {
    if (!isFaulted(view)) continue;
    const workspace = view.workspaceId ?? "";
    const kept = newest.get(workspace);
    if (!kept || isNewerOrSame(view, kept)) newest.set(workspace, view);
  }
  if (newest.size === 0) return views;
  const keptItems = new Set(newest.values());
  return views.map((view) =>
    isFaulted(view) && !keptItems.has(view) ? { ...view, conversationFaultSuppressed: true as const } : view,
  );
}
