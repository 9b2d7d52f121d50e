// Where a deck lane stands for one set of motion values: the reading position, the rail slot,
// the peek dock and a drag blended by the deck progress. Pure, so every pose rule is tested
// without a browser; the lane feeds these functions from motion values and never re-renders.
import { deckRamps, clamp } from "../ui/motion";

export interface DeckCardBand {
  top: number;
  height: number;
  left: number;
  width: number;
  radius: number;
}

export interface DeckLaneBand extends DeckCardBand {
  dockRadius: number;
}

export interface DockCards {
  centerX: number;
  cardWidth: number;
  cardHeight: number;
  stride: number;
  scale: number;
}

export interface DeckPeek {
  index: number;
  topPad: number;
  cardWidth: number;
  cardHeight: number;
  stride: number;
  dockCenterX: number;
  scale: number;
  collapsed: DockCards;
}

export interface DeckTile {
  centerX: number;
  centerY: number;
  scale: number;
  band: DeckCardBand;
  followScroll: boolean;
}

export type DeckRestMode = "thread" | "hidden" | "tile";

/** A lane's place in the open deck; built by whoever lays the deck out. */
export interface DeckLaneRecord {
  mode: "dock" | "column";
  railIndex: number;
  railStride: number;
  railScale: number;
  railCenterX: number;
  pinned: boolean;
  peek: DeckPeek | null;
  viewport: { width: number; height: number };
  convScroll: number;
  band: DeckLaneBand;
  restMode: DeckRestMode;
  tile: DeckTile | null;
}

export const deckBottomPad = 76;
/** Seconds of the composer's fade out of one lane and into the next. */
export const composerHopDurations = { out: 0.11, in: 0.15 } as const;
export const laneLiftPx = 124;
export const laneQuiet = { opacity: 0.42, scale: 0.992 } as const;
export const laneArrivalScale = 0.84;

export function deckLaneCenterY(topPad: number, index: number, laneHeight: number, stride: number, offset: number): number {
  return topPad + laneHeight / 2 + index * stride - offset;
}

/** The deck scroll that centres lane `index` in the viewport. */
export function deckScrollForLane(topPad: number, index: number, laneHeight: number, stride: number, viewportHeight: number): number {
  return topPad + laneHeight / 2 - viewportHeight / 2 + index * stride;
}

export function deckScrollBounds(topPad: number, count: number, laneHeight: number, stride: number, viewportHeight: number) {
  return { min: 0, max: Math.max(0, topPad + Math.max(0, count - 1) * stride + laneHeight + deckBottomPad - viewportHeight) };
}

export function laneClipPath(top: number, height: number, left: number, width: number, radius: number, viewportWidth: number, laneHeight: number): string {
  const px = (value: number) => `${Math.round(value)}px`;
  return `inset(${px(top)} ${px(viewportWidth - left - width)} ${px(laneHeight - top - height)} ${px(left)} round ${px(radius)})`;
}

const lerp = (a: number, b: number, t: number) => a + (b - a) * t;

export function laneTravelRamp(mode: DeckLaneRecord["mode"], active: boolean, p: number): number {
  const ramps = deckRamps(p);
  if (mode === "column") return ramps.column;
  return active ? ramps.dockEnter : ramps.reveal;
}

export function laneScaleRamp(mode: DeckLaneRecord["mode"], active: boolean, p: number): number {
  const ramps = deckRamps(p);
  if (mode === "column") return ramps.column;
  return active ? ramps.dockExit : ramps.reveal;
}

export interface LaneRestTargets {
  restX: number;
  restY: number;
  restScale: number;
  restOpacity: number;
  tileness: number;
  pinned: number;
}

export function laneRestTargets(deck: DeckLaneRecord | null, active: boolean): LaneRestTargets {
  const pinned = deck?.pinned ? 1 : 0;
  if (deck?.restMode === "tile" && deck.tile && deck.viewport.width) {
    const { tile } = deck;
    return {
      restX: tile.centerX - deck.viewport.width / 2,
      restY: tile.centerY - (tile.band.top + tile.band.height / 2),
      restScale: tile.scale,
      restOpacity: 1,
      tileness: 1,
      pinned,
    };
  }
  const restOpacity = deck?.restMode === "hidden" ? 0 : 1;
  return { restX: 0, restY: 0, restScale: 1, restOpacity: active ? restOpacity : 0, tileness: 0, pinned };
}

export function railSlotOf(deck: DeckLaneRecord | null): number {
  return deck?.peek?.index ?? deck?.railIndex ?? 0;
}

/** Seconds a slot change waits, so a reorder ripples outward from where it started. */
export function railSlotDelay(slot: number, origin: unknown): number {
  const from = typeof origin === "number" && Number.isFinite(origin) ? origin : 0;
  return Math.min(0.18, 0.06 * Math.abs(slot - from));
}

export function isPeeking(deck: DeckLaneRecord | null, active: boolean): boolean {
  return deck?.peek != null && !active;
}

/** The dock's cards between their open and collapsed sizes. */
export function dockCards(peek: DeckPeek, collapse: number): DockCards {
  return {
    centerX: lerp(peek.dockCenterX, peek.collapsed.centerX, collapse),
    cardWidth: lerp(peek.cardWidth, peek.collapsed.cardWidth, collapse),
    cardHeight: lerp(peek.cardHeight, peek.collapsed.cardHeight, collapse),
    stride: lerp(peek.stride, peek.collapsed.stride, collapse),
    scale: lerp(peek.scale, peek.collapsed.scale, collapse),
  };
}

/** What the lane knows from its props. */
export interface LaneFacts {
  index: number;
  stride: number;
  active: boolean;
  dragged: boolean;
  railRegime: boolean;
  laneHeight: number;
  deck: DeckLaneRecord | null;
}

/** The motion values of one frame. */
export interface LaneSample extends LaneRestTargets {
  cameraY: number;
  progress: number;
  scrollerY: number;
  slot: number;
  p1: number;
  p2: number;
  p3: number;
  peekReveal: number;
  peekScroll: number;
  dockCollapse: number;
  dragX: number;
  dragY: number;
  life: number;
  hopOpacity: number;
}

/** Deck progress as this lane feels it: a pinned lane stays where it reads. */
const laneProgress = (s: LaneSample) => s.progress * (1 - s.pinned);
const bandCentre = (band: DeckCardBand) => band.top + band.height / 2;
const bandMid = (band: DeckCardBand) => band.left + band.width / 2;

export function laneY(facts: LaneFacts, s: LaneSample): number {
  const base = s.cameraY + facts.index * facts.stride;
  const drag = facts.dragged ? s.dragY : 0;
  const { deck } = facts;
  if (!deck) return base + drag;
  const p = laneProgress(s);
  let y =
    deck.restMode === "tile" && deck.tile ? s.restY + s.scrollerY : base + s.restY + (facts.railRegime ? s.scrollerY - deck.convScroll : 0);
  const centre = bandCentre(deck.band);
  const peek = deck.peek;
  const dock = peek ? dockCards(peek, s.dockCollapse) : null;
  const dockY = () => {
    if (!peek || !dock) return 0;
    const offset = isPeeking(deck, facts.active) ? deck.railIndex - peek.index : 0;
    const slot = s.slot + offset * deckRamps(p).travel;
    return deckLaneCenterY(peek.topPad, slot, dock.cardHeight, dock.stride, s.peekScroll * (dock.stride / peek.stride)) + s.scrollerY - centre;
  };
  if (peek && s.p3 > 0) y = lerp(y, lerp(s.scrollerY - deck.convScroll, dockY(), s.p2), s.p3);
  if (p > 0) {
    if (peek) {
      if (facts.active) y = lerp(y, dockY(), deckRamps(p).dockEnter);
    } else {
      y = lerp(y, deck.viewport.height / 2 + s.slot * deck.railStride - centre, laneTravelRamp(deck.mode, facts.active, p));
    }
  }
  return y + drag;
}

export function laneX(facts: LaneFacts, s: LaneSample): number {
  const drag = facts.dragged ? s.dragX : 0;
  const { deck } = facts;
  let x = s.restX;
  if (!deck) return x + drag;
  const p = laneProgress(s);
  const mid = bandMid(deck.band);
  const dock = deck.peek ? dockCards(deck.peek, s.dockCollapse) : null;
  if (dock && s.p3 > 0) {
    const tucked = dock.centerX - mid - (1 - s.peekReveal) * (dock.cardWidth + 72);
    x = lerp(x, lerp(0, tucked, s.p2), s.p3);
  }
  if (p > 0) {
    if (dock) {
      if (facts.active) x = lerp(x, dock.centerX - mid, deckRamps(p).dockEnter);
    } else {
      x = lerp(x, deck.railCenterX - mid, laneTravelRamp(deck.mode, facts.active, p));
    }
  }
  return x + drag;
}

const arrivalScale = (life: number) => (life === 1 ? 1 : lerp(laneArrivalScale, 1, deckRamps(life).arrival));

/** The lane's scale before the press factor. */
export function laneScale(facts: LaneFacts, s: LaneSample): number {
  const arrival = arrivalScale(s.life);
  const { deck } = facts;
  let scale = s.restScale;
  if (!deck) return scale * arrival;
  const dock = deck.peek ? dockCards(deck.peek, s.dockCollapse) : null;
  if (dock && s.p1 > 0) scale = lerp(scale, dock.scale, s.p1);
  const p = laneProgress(s);
  if (p === 0) return scale * arrival;
  if (dock) return (facts.active ? lerp(scale, dock.scale, deckRamps(p).dockExit) : scale) * arrival;
  return lerp(scale, deck.railScale, laneScaleRamp(deck.mode, facts.active, p)) * arrival;
}

export function laneOpacity(facts: LaneFacts, s: LaneSample): number {
  const arrival = s.life === 1 ? 1 : deckRamps(s.life).arrival;
  let opacity = s.restOpacity;
  const p = laneProgress(s);
  const layers = Math.max(s.p1, s.p3);
  if (facts.deck?.peek && layers > 0) opacity = lerp(opacity, s.peekReveal * clamp(p / 0.18, 0, 1), layers);
  if (p > 0) opacity = lerp(opacity, 1, p);
  return opacity * arrival * s.hopOpacity;
}

export interface LaneCard extends DeckCardBand {
  /** Opacity of the card surface behind the content; 0 leaves the content unclipped. */
  surface: number;
}

/** The card rectangle the lane's content is clipped to, inside the lane. */
export function laneCard(facts: LaneFacts, s: LaneSample): LaneCard | null {
  const { deck } = facts;
  if (!deck) return null;
  const p = laneProgress(s);
  const ramp = laneScaleRamp(deck.mode, facts.active, p);
  const { band, tile, viewport } = deck;
  let card: DeckCardBand = { top: deck.convScroll, height: viewport.height, left: band.left, width: band.width, radius: 0 };
  if (tile && s.tileness > 0) {
    const tileTop = tile.followScroll
      ? clamp(s.scrollerY + viewport.height / 2 - tile.band.height / 2, 0, Math.max(0, facts.laneHeight - tile.band.height))
      : tile.band.top;
    card = blendBand(card, { ...tile.band, top: tileTop }, s.tileness);
  }
  const toward = Math.max(ramp, s.p1);
  card = blendBand(card, { ...band, radius: card.radius }, toward);
  card.radius = lerp(card.radius, lerp(band.dockRadius, band.radius, ramp), toward);
  return { ...card, surface: Math.max(ramp, s.tileness, s.p1) };
}

function blendBand(from: DeckCardBand, to: DeckCardBand, t: number): DeckCardBand {
  return {
    top: lerp(from.top, to.top, t),
    height: lerp(from.height, to.height, t),
    left: lerp(from.left, to.left, t),
    width: lerp(from.width, to.width, t),
    radius: lerp(from.radius, to.radius, t),
  };
}

export function laneCardClip(facts: LaneFacts, card: LaneCard | null): string {
  if (!card || !facts.deck || card.surface === 0) return "none";
  return laneClipPath(card.top, card.height, card.left, card.width, card.radius, facts.deck.viewport.width, facts.laneHeight);
}

/** Top of the composer layer: the lane's scroll position at rest, else the bottom of the card. */
export function composerLayerTop(facts: LaneFacts, card: LaneCard | null): number {
  if (!facts.deck || !card) return 0;
  if (card.surface === 0 && !facts.railRegime) return facts.deck.convScroll;
  return card.top + card.height - facts.deck.viewport.height;
}
