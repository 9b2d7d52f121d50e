// Moves only what a size change moves: the cards after the one that changed, or every card when
// the change moves the start (a short conversation stays bottom-aligned). Offsets are summed again
// from the changed card in the order a whole layout sums them, so both give the same numbers to
// the last bit; once an offset comes out as it was, every later one is as it was too.
import type { ConversationViewItem } from "../turns/turnProjection";
import { laneOf } from "./conversationLanes";
import { isInsetItem } from "./conversationItemSize";
import {
  conversationHeight,
  isLaidOut,
  isReplyRunning,
  offsetAfter,
  placedEntry,
  sizedCard,
  startInForce,
  type FrozenStarts,
  type LayoutEntry,
  type PlacedCard,
  type PlacedConversation,
} from "./layoutWorkspace";

/** Places the cards again after the cards `from` to `last` changed size; returns the entries that changed. */
function shiftAfter(state: PlacedConversation, from: number, last: number, frozenStarts: FrozenStarts): LayoutEntry[] {
  const { cards, offsets } = state;
  let reach = last;
  for (let index = from; index < cards.length; index += 1) {
    const next = offsetAfter(offsets[index], cards[index]);
    if (index >= last && next === offsets[index + 1]) break;
    offsets[index + 1] = next;
    reach = Math.min(index + 1, cards.length - 1);
  }
  const start = startInForce(state, frozenStarts);
  const startMoved = start !== state.start;
  state.start = start;
  const { entries } = state.layout;
  const moved: LayoutEntry[] = [];
  for (let index = startMoved ? 0 : from; index <= (startMoved ? cards.length - 1 : reach); index += 1) {
    const entry = placedEntry(state, index);
    if (entries.get(entry.id) === entry) continue;
    entries.set(entry.id, entry);
    moved.push(entry);
  }
  state.layout = { ...state.layout, wsHeight: conversationHeight(state) };
  return moved;
}

/** The item can take the card's place: same lane, kind and order, and no reply starts or ends with it. */
function keepsPlace(card: PlacedCard, item: ConversationViewItem): boolean {
  const before = card.item;
  return (
    isLaidOut(item) &&
    laneOf(item) === card.lane &&
    isInsetItem(item) === card.inset &&
    item.sequence === before.sequence &&
    item.createdAt === before.createdAt &&
    (card.held || isReplyRunning(item) === isReplyRunning(before))
  );
}

/**
 * Takes new objects of items already laid out and moves what their sizes move; null when one of
 * them needs a whole layout: it enters or leaves the layout, changes its lane, kind or place in
 * the order, or starts or ends a reply.
 */
export function replaceItems(state: PlacedConversation, items: readonly ConversationViewItem[], frozenStarts: FrozenStarts): LayoutEntry[] | null {
  const changes: [number, ConversationViewItem][] = [];
  for (const item of items) {
    const index = state.indexOf.get(item.id);
    if (index === undefined ? isLaidOut(item) : !keepsPlace(state.cards[index], item)) return null;
    if (index !== undefined) changes.push([index, item]);
  }
  if (changes.length === 0) return [];
  let from = state.cards.length;
  let last = -1;
  for (const [index, item] of changes) {
    state.cards[index] = sizedCard(state.cards[index], item, state);
    from = Math.min(from, index);
    last = Math.max(last, index);
  }
  return shiftAfter(state, from, last, frozenStarts);
}

/** Sizes the card at `index` again (its item got a reported height) and moves what that moves. */
export function resizeCard(state: PlacedConversation, index: number, frozenStarts: FrozenStarts): LayoutEntry[] {
  const card = state.cards[index];
  state.cards[index] = sizedCard(card, card.item, state);
  return shiftAfter(state, index, index, frozenStarts);
}
