// The rules of the conversation deck: its state, the slots it opens with, where a slot scrolls to,
// what a key or a drag over it does, the workspace order a reorder leaves and the split view a
// card joins. Framework-free; useDeck holds the state and runs them.
import type { Viewport } from "../ui/geometry";
import { clamp } from "../ui/motion";

export const maxSplitSize = 4;
/** A press moves this far before it counts as a drag. */
export const deckDragStartPx = 12;
/** A split view that closed keeps its lanes returning for this long. */
export const splitClosingMs = 700;

export interface DeckCardGeometry {
  width: number;
  height: number;
  borderRadius: number;
  gap: number;
  scale: number;
}

interface DeckCapture {
  sourceWorkspaceId: string;
  entryMethod: string;
  /** The lane's scroll when the deck opened. */
  capturedScrollOffset: number;
  measuredViewport: Viewport;
  cardGeometry: DeckCardGeometry;
  /** Raised at every opening. */
  transitionGeneration: number;
}

export type DeckState =
  | { kind: "closed" }
  | (DeckCapture & { kind: "open"; activeWorkspaceId: string })
  | (DeckCapture & { kind: "exiting"; returnWorkspaceId: string });

export const closedDeck: DeckState = { kind: "closed" };

export interface DeckSlot {
  index: number;
  /** The conversation's scroll, within its lane. */
  convScroll: number;
}

export interface DeckSlotInputs {
  /** Shown conversations in list order. */
  shownIds: readonly string[];
  maxScrolls: ReadonlyMap<string, number>;
  currentId: string;
  currentScroll: number;
  splitScrolls: ReadonlyMap<string, number> | null;
  readingPosition(id: string, maxScroll: number): number;
}

/** Every shown conversation with a lane gets a slot, in list order, with the scroll it shows in the deck. */
export function deckSlots(inputs: DeckSlotInputs): Map<string, DeckSlot> {
  const slots = new Map<string, DeckSlot>();
  for (const id of inputs.shownIds) {
    const max = inputs.maxScrolls.get(id);
    if (max === undefined) continue;
    const wanted =
      id === inputs.currentId ? inputs.currentScroll : inputs.splitScrolls ? (inputs.splitScrolls.get(id) ?? max) : inputs.readingPosition(id, max);
    slots.set(id, { index: slots.size, convScroll: clamp(wanted, 0, max) });
  }
  return slots;
}

/** The deck's slots: its conversations and, when offered, the create slot after them. */
export function deckSlotCount(orderLength: number, createSlot: boolean): number {
  return orderLength + (createSlot ? 1 : 0);
}

/** The deck scroll that shows slot `index`, rounded and kept within the slots. */
export function deckSlotOffset(index: number, count: number, stride: number): number {
  if (count <= 0) return 0;
  return clamp(Math.round(index), 0, count - 1) * stride;
}

/** The slot under a point of the viewport, for the deck scrolled to `deckScroll`. */
export function deckSlotAt(y: number, viewportHeight: number, deckScroll: number, stride: number): number {
  return stride > 0 ? Math.round((y - viewportHeight / 2 + deckScroll) / stride) : 0;
}

/** Whether a point lies on the card of `slot`, centred on `centerX`. */
export function withinDeckCard(point: { x: number; y: number }, slot: number, card: { width: number; height: number; centerX: number; stride: number }, viewportHeight: number, deckScroll: number): boolean {
  const centreY = viewportHeight / 2 + slot * card.stride - deckScroll;
  return Math.abs(point.x - card.centerX) <= card.width / 2 && Math.abs(point.y - centreY) <= card.height / 2;
}

export type DeckDragMode = "reorder" | "split";

/** A sideways drag, or any drag while the split view is pinned, heads for the split view. */
export function deckDragMode(dx: number, dy: number, splitPinned: boolean): DeckDragMode {
  return splitPinned || Math.abs(dx) > Math.abs(dy) ? "split" : "reorder";
}

export function reorderTargetSlot(fromSlot: number, dy: number, stride: number, orderLength: number): number {
  if (orderLength <= 0 || !(stride > 0)) return 0;
  return clamp(Math.round(fromSlot + dy / stride), 0, orderLength - 1);
}

/**
 * The workspace list after a deck reorder: the workspaces named by `order` take the places those
 * workspaces held, in the new order; the others keep theirs. Null when one of them is missing.
 */
export function reorderedWorkspaceIds(workspaceIds: readonly string[], order: readonly string[]): string[] | null {
  const places = order.map((id) => workspaceIds.indexOf(id));
  if (places.some((place) => place < 0)) return null;
  const sorted = [...places].sort((a, b) => a - b);
  const next = [...workspaceIds];
  sorted.forEach((place, at) => (next[place] = order[at]));
  return next;
}

export type SplitAddition = { kind: "split"; ids: string[] } | { kind: "unchanged" } | { kind: "refused" } | { kind: "close-deck" };

/** What adding `id` at `index` does to the split view (none yet: a new one with the current conversation). */
export function splitAddition(split: readonly string[] | null, currentId: string, id: string, index: number): SplitAddition {
  if (split) {
    if (split.includes(id)) return { kind: "unchanged" };
    const grown = [...split];
    grown.splice(Math.min(index, grown.length), 0, id);
    const kept = grown.slice(0, maxSplitSize);
    return kept.includes(id) ? { kind: "split", ids: kept } : { kind: "refused" };
  }
  const pair = [...new Set(index === 0 ? [id, currentId] : [currentId, id])];
  return pair.length < 2 ? { kind: "close-deck" } : { kind: "split", ids: pair };
}

export type DeckKeyAction =
  | { kind: "move"; from: number; to: number }
  | { kind: "scroll"; to: number }
  | { kind: "select"; slot: number }
  | { kind: "create" }
  | { kind: "delete"; slot: number };

export interface DeckKey {
  key: string;
  altKey: boolean;
  metaKey: boolean;
  ctrlKey: boolean;
}

/** What a key does in the open deck with slot `slot` under the scroll; null leaves the key alone. */
export function deckKeyAction(event: DeckKey, slot: number, orderLength: number, createSlot: boolean): DeckKeyAction | null {
  if (event.metaKey || event.ctrlKey) return null;
  const count = deckSlotCount(orderLength, createSlot);
  const onCreate = createSlot && slot === orderLength;
  if (event.altKey && (event.key === "ArrowUp" || event.key === "ArrowDown")) {
    const to = slot + (event.key === "ArrowDown" ? 1 : -1);
    if (onCreate || to < 0 || to >= orderLength) return null;
    return { kind: "move", from: slot, to };
  }
  switch (event.key) {
    case "ArrowDown":
    case "ArrowRight":
      return { kind: "scroll", to: Math.min(count - 1, slot + 1) };
    case "ArrowUp":
    case "ArrowLeft":
      return { kind: "scroll", to: Math.max(0, slot - 1) };
    case "Home":
      return { kind: "scroll", to: 0 };
    case "End":
      return { kind: "scroll", to: Math.max(0, count - 1) };
    case "Enter":
    case " ":
      return onCreate ? { kind: "create" } : { kind: "select", slot };
    case "Backspace":
    case "Delete":
      return onCreate ? null : { kind: "delete", slot };
    default:
      return null;
  }
}
