// The order of the conversations on the rail and in the deck, and the rows the conversation
// list draws for them.
import { shallowEqual } from "../lib/stableValues";
import type { ConversationSummary } from "../chrome/conversationListGeometry";
import { laneOf } from "../layout/conversationLanes";
import type { BoardItem } from "../records/boardItem";
import type { Workspace } from "../records/workspace";
import { moveInList } from "../ui/motion";

/** A deck card being dragged to another slot. */
export interface DeckReorder {
  id: string;
  to: number;
}

/** The conversations that have a lane, in list order, less the pinned split, with a running drag applied. */
export function railOrder(
  shownIds: readonly string[],
  hasLane: (id: string) => boolean,
  pinned: readonly string[],
  reorder: DeckReorder | null,
): string[] {
  const order = shownIds.filter((id) => hasLane(id) && !pinned.includes(id));
  return reorder ? moveInList(order, reorder.id, reorder.to) : order;
}

/** How long a message bar is drawn in a conversation's miniature. */
export function turnWeight(content: string | undefined): number {
  return Math.max(0.22, Math.min(0.92, 0.22 + (content ?? "").length / 260));
}

export function conversationSummaries(
  order: readonly string[],
  conversations: readonly Pick<Workspace, "id" | "name">[],
  items: readonly BoardItem[],
): ConversationSummary[] {
  const turns = new Map<string, ConversationSummary["turns"][number][]>(order.map((id) => [id, []]));
  for (const item of items) {
    turns.get(item.workspaceId)?.push({
      id: item.id,
      mine: laneOf(item) === "conversation:you",
      weight: turnWeight(item.content),
      media: item.type !== "text",
    });
  }
  const byId = new Map(conversations.map((workspace) => [workspace.id, workspace]));
  return order.map((id) => ({ id, name: byId.get(id)?.name || "Conversation", turns: turns.get(id) ?? [] }));
}

/** True when both list the same conversations with the same turns, so the list need not draw again. */
export function sameSummaries(a: readonly ConversationSummary[], b: readonly ConversationSummary[]): boolean {
  return (
    a.length === b.length &&
    a.every((summary, index) => {
      const other = b[index];
      return (
        summary.id === other.id &&
        summary.name === other.name &&
        summary.turns.length === other.turns.length &&
        summary.turns.every((turn, at) => shallowEqual(turn, other.turns[at]))
      );
    })
  );
}
