// Places the cards of one conversation: two lanes (one when compact), bottom-aligned above the
// composer. While a reply runs the start is frozen, so a growing reply extends the thread
// downwards instead of sliding every card up under the reader. Each card's place is the start
// plus the room the cards before it take (running sums kept per conversation), so a card that
// changes size moves only the cards after it (conversationShift.ts).
import { isStackTop } from "../records/boardItem";
import { sortByConversationOrder } from "../turns/conversationText/conversationOrder";
import type { ConversationViewItem } from "../turns/turnProjection";
import { viewportDensity } from "../ui/density";
import type { ConversationViewPreferences } from "../ui/theme/conversationView";
import { boardGrid, conversationLanes, laneOf, type ConversationLaneId } from "./conversationLanes";
import { auraRoom, conversationItemHeight, conversationItemWidth, isInsetItem } from "./conversationItemSize";

export const defaultBottomReserve = 248;
export const conversationHeaderRoom = 104;
export const compactConversationMargin = 20;
const attachedInset = 14;

export interface LayoutPlacement {
  x: number;
  y: number;
  width: number;
  height: number;
  zIndex: number;
  rotate: number;
  scale: number;
  opacity: number;
  borderRadius: number;
  colIndex?: number;
  conversationInset?: boolean;
  conversationAttached?: boolean;
  conversationSide?: "you" | "assistant";
  conversationHeld?: true;
}

export type LayoutEntry = ConversationViewItem & LayoutPlacement;

export interface ColumnMeta {
  id: string;
  label: string;
  status?: string;
  x: number;
  width: number;
  count: number;
}

export interface WorkspaceLayout {
  entries: Map<string, LayoutEntry>;
  columnMeta: ColumnMeta[];
  wsHeight: number;
}

/** Heights reported for item objects (a streaming reply's card); they win over the estimate. */
export type HeightOverrides = WeakMap<ConversationViewItem, number>;

export interface WorkspaceLayoutOptions {
  wsId: string;
  wsItems: readonly ConversationViewItem[];
  containerWidth: number;
  containerHeight: number;
  bottomReserve: number;
  conversationLeftInset: number;
  sendHeldShellId: string | null;
  view: ConversationViewPreferences;
  /** Sizes measured by earlier layouts; a streamed token then measures only its own item. */
  itemSizes?: ItemSizeCache;
  heightOverrides?: HeightOverrides;
}

interface ItemSize {
  laneWidth: number;
  available: number;
  view: ConversationViewPreferences;
  width: number;
  height: number;
  /** The entry last placed for the item: kept while its place is the same, so its card need not render. */
  entry?: LayoutEntry;
}

/** Estimated sizes by item object; valid only while the text metrics do not change. */
export type ItemSizeCache = WeakMap<ConversationViewItem, ItemSize>;

/** Start y of each workspace whose reply is running, kept from one layout to the next. */
export type FrozenStarts = Map<string, number>;

interface LaneGeometry {
  laneWidth: number;
  available: number;
  leftEdge: number;
  /** The highest the first card may sit: under the conversation header. */
  top: number;
}

/** One laid-out item: its size, its lane and the gap kept after it. */
export interface PlacedCard {
  item: ConversationViewItem;
  size: ItemSize;
  height: number;
  lane: ConversationLaneId;
  inset: boolean;
  attached: boolean;
  /** The gap after the card before its aura room is added. */
  spacing: number;
  aura: number;
  gapAfter: number;
  held: boolean;
}

/** A laid-out conversation with the sums that let one card change size without placing every other card again. */
export interface PlacedConversation {
  options: WorkspaceLayoutOptions;
  geometry: LaneGeometry;
  /** Laid-out cards in conversation order. */
  cards: PlacedCard[];
  indexOf: Map<string, number>;
  /** offsets[k] is the room the cards before k take; the last one is the content height. */
  offsets: number[];
  /** A reply other than the held one is pending or streaming. */
  running: boolean;
  /** The y of the first card. */
  start: number;
  layout: WorkspaceLayout;
}

export function isLaidOut(item: ConversationViewItem): boolean {
  return !item.isIdle && !item.isTemplate && isStackTop(item);
}

export function isReplyRunning(item: ConversationViewItem): boolean {
  const status = item.generation?.status;
  return status === "pending" || status === "streaming";
}

function measuredSize(item: ConversationViewItem, geometry: LaneGeometry, options: WorkspaceLayoutOptions): ItemSize {
  const { laneWidth, available } = geometry;
  const { view, itemSizes } = options;
  const known = itemSizes?.get(item);
  if (known && known.laneWidth === laneWidth && known.available === available && known.view === view) return known;
  const width = conversationItemWidth(item, laneWidth, available, view);
  const size = { laneWidth, available, view, width, height: conversationItemHeight(item, width, view) };
  itemSizes?.set(item, size);
  return size;
}

type CardPlace = Pick<PlacedCard, "lane" | "inset" | "attached" | "spacing" | "held">;

/** The card of `item` at a place in its lane; the lane and the neighbours decide the place. */
export function sizedCard(place: CardPlace, item: ConversationViewItem, state: Pick<PlacedConversation, "geometry" | "options">): PlacedCard {
  const size = measuredSize(item, state.geometry, state.options);
  const aura = auraRoom(item);
  const { lane, inset, attached, spacing, held } = place;
  const height = state.options.heightOverrides?.get(item) ?? size.height;
  return { item, size, height, lane, inset, attached, spacing, aura, gapAfter: spacing + aura, held };
}

/** The offset of the card after `card`, from the offset of `card`. */
export function offsetAfter(offset: number, card: PlacedCard): number {
  return card.held ? offset : offset + card.height + card.gapAfter;
}

/** The start y in force: bottom-aligned, or frozen while a reply runs, never above the header room. */
export function startInForce(state: Omit<PlacedConversation, "start" | "layout">, frozenStarts: FrozenStarts): number {
  const { options } = state;
  let start = options.containerHeight - options.bottomReserve - state.offsets[state.cards.length];
  if (state.running) {
    const frozen = frozenStarts.get(options.wsId);
    if (frozen === undefined) frozenStarts.set(options.wsId, start);
    else start = frozen;
  } else {
    frozenStarts.delete(options.wsId);
  }
  return Math.max(state.geometry.top, start);
}

export function conversationHeight(state: Pick<PlacedConversation, "start" | "offsets" | "options">): number {
  return state.start + state.offsets[state.offsets.length - 1] + state.options.bottomReserve;
}

const placementKeys = [
  "x", "y", "width", "height", "zIndex", "rotate", "scale", "opacity", "borderRadius", "colIndex",
  "conversationInset", "conversationAttached", "conversationSide", "conversationHeld",
] as const satisfies readonly (keyof LayoutPlacement)[];

/** The entry of the card at `index`, the one placed before while its place is the same. */
export function placedEntry(state: Omit<PlacedConversation, "layout">, index: number): LayoutEntry {
  const { geometry } = state;
  const card = state.cards[index];
  const isYou = card.lane === "conversation:you";
  const indent = card.attached ? attachedInset : 0;
  const placement: LayoutPlacement = {
    x: isYou ? geometry.leftEdge + geometry.available - card.size.width - indent : geometry.leftEdge + indent,
    y: state.start + state.offsets[index],
    width: card.size.width,
    height: card.height,
    zIndex: (card.aura > 0 ? 10 : 100) + index,
    rotate: 0,
    scale: 1,
    opacity: 1,
    borderRadius: 22,
    colIndex: isYou ? 1 : 0,
    conversationInset: card.inset,
    conversationAttached: card.attached,
    conversationSide: isYou ? "you" : "assistant",
    ...(card.held ? { conversationHeld: true as const } : {}),
  };
  const { size } = card;
  const { entry } = size;
  if (entry && placementKeys.every((key) => entry[key] === placement[key])) return entry;
  size.entry = { ...card.item, ...placement };
  return size.entry;
}

function laneGeometry(options: WorkspaceLayoutOptions): { geometry: LaneGeometry; laneCount: number; gap: number } {
  const { containerWidth, containerHeight, conversationLeftInset } = options;
  const grid = boardGrid(containerWidth);
  const compact = containerWidth > 0 && viewportDensity({ width: containerWidth, height: containerHeight }) === "compact";
  const laneCount = compact ? 1 : 2;
  const margin = compact ? compactConversationMargin : grid.pad;
  const available = (compact ? containerWidth - 2 * margin : grid.availW) - conversationLeftInset;
  const laneWidth = (available - (laneCount - 1) * grid.gap) / laneCount;
  const geometry = { laneWidth, available, leftEdge: margin + conversationLeftInset, top: grid.pad + conversationHeaderRoom };
  return { geometry, laneCount, gap: grid.gap };
}

/** Lays the conversation out whole and keeps what a later size change needs. */
export function placeConversation(options: WorkspaceLayoutOptions, frozenStarts: FrozenStarts): PlacedConversation {
  const items = options.wsItems.filter(isLaidOut);
  const { geometry, laneCount, gap } = laneGeometry(options);
  const columnMeta = conversationLanes.map((lane, index) => ({
    id: lane.id,
    label: lane.label,
    x: geometry.leftEdge + (index % laneCount) * (geometry.laneWidth + gap),
    width: geometry.laneWidth,
    count: items.filter((item) => laneOf(item) === lane.id).length,
  }));

  const ordered = sortByConversationOrder(items);
  const lanes = ordered.map(laneOf);
  const sizing = { geometry, options };
  const cards = ordered.map((item, index): PlacedCard => {
    const inset = isInsetItem(item);
    const attached = inset && index > 0 && lanes[index - 1] === lanes[index];
    const nextOnOtherLane = index + 1 < ordered.length && lanes[index + 1] !== lanes[index];
    const spacing = attached ? 10 : inset ? 22 : nextOnOtherLane ? 24 : 10;
    return sizedCard({ lane: lanes[index], inset, attached, spacing, held: item.id === options.sendHeldShellId }, item, sizing);
  });
  const offsets = [0];
  cards.forEach((card, index) => offsets.push(offsetAfter(offsets[index], card)));
  const sums = {
    options,
    geometry,
    cards,
    indexOf: new Map(ordered.map((item, index) => [item.id, index])),
    offsets,
    running: ordered.some((item) => item.id !== options.sendHeldShellId && isReplyRunning(item)),
  };
  const placed = { ...sums, start: startInForce(sums, frozenStarts) };
  const entries = new Map<string, LayoutEntry>();
  cards.forEach((card, index) => entries.set(card.item.id, placedEntry(placed, index)));
  return { ...placed, layout: { entries, columnMeta, wsHeight: conversationHeight(placed) } };
}

export function layoutWorkspace(options: WorkspaceLayoutOptions, frozenStarts: FrozenStarts): WorkspaceLayout {
  return placeConversation(options, frozenStarts).layout;
}
