import { describe, expect, it } from "vitest";
import {
  composerLayerTop,
  deckLaneCenterY,
  deckScrollBounds,
  deckScrollForLane,
  laneCard,
  laneCardClip,
  laneClipPath,
  laneOpacity,
  laneRestTargets,
  laneScale,
  laneX,
  laneY,
  railSlotDelay,
  railSlotOf,
  type DeckLaneRecord,
  type DeckPeek,
  type LaneFacts,
  type LaneSample,
} from "./deckLanePose";

const record = (fields: Partial<DeckLaneRecord> = {}): DeckLaneRecord => ({
  mode: "column",
  railIndex: 2,
  railStride: 300,
  railScale: 0.4,
  railCenterX: 700,
  pinned: false,
  peek: null,
  viewport: { width: 1000, height: 800 },
  convScroll: 500,
  band: { top: 500, height: 800, left: 100, width: 900, radius: 40, dockRadius: 60 },
  restMode: "thread",
  tile: null,
  ...fields,
});

const peek: DeckPeek = {
  index: 1,
  topPad: 40,
  cardWidth: 96,
  cardHeight: 64,
  stride: 80,
  dockCenterX: 72,
  scale: 0.1,
  collapsed: { centerX: 20, cardWidth: 48, cardHeight: 32, stride: 40, scale: 0.05 },
};

const facts = (fields: Partial<LaneFacts> = {}): LaneFacts => ({
  index: 1,
  stride: 900,
  active: true,
  dragged: false,
  railRegime: false,
  laneHeight: 2000,
  deck: record(),
  ...fields,
});

const sample = (fields: Partial<LaneSample> = {}): LaneSample => ({
  cameraY: -900,
  progress: 0,
  scrollerY: 0,
  slot: 2,
  p1: 0,
  p2: 0,
  p3: 0,
  peekReveal: 0,
  peekScroll: 0,
  dockCollapse: 0,
  dragX: 0,
  dragY: 0,
  life: 1,
  hopOpacity: 1,
  restX: 0,
  restY: 0,
  restScale: 1,
  restOpacity: 1,
  tileness: 0,
  pinned: 0,
  ...fields,
});

describe("deck scroll geometry", () => {
  it.each([
    [1, 0],
    [3, 2 * 820 + 800 + 76 - 900],
  ])("bounds the scroll of %i lanes at %i", (count, max) => {
    expect(deckScrollBounds(0, count, 800, 820, 900)).toEqual({ min: 0, max });
  });

  it("centres a lane and places its centre against the deck scroll", () => {
    const scroll = deckScrollForLane(40, 2, 800, 820, 900);
    expect(scroll).toBe(40 + 400 - 450 + 1640);
    expect(deckLaneCenterY(40, 2, 800, 820, scroll)).toBe(450);
  });

  it("cuts a band out of the lane with whole pixels", () => {
    expect(laneClipPath(100.4, 500, 20, 360, 26.6, 400, 900)).toBe("inset(100px 20px 300px 20px round 27px)");
  });
});

describe("rail slot", () => {
  it.each([
    [2, 0, 0.12],
    [5, 0, 0.18],
    [3, 3, 0],
    [1, "none", 0.06],
  ])("slot %s after a change from %s waits %s s", (slot, origin, delay) => {
    expect(railSlotDelay(slot, origin)).toBeCloseTo(delay);
  });

  it.each([
    [null, 0],
    [record(), 2],
    [record({ peek }), 1],
  ])("follows the peek index before the rail index", (deck, slot) => {
    expect(railSlotOf(deck)).toBe(slot);
  });
});

describe("rest targets", () => {
  const tile = { centerX: 300, centerY: 200, scale: 0.5, band: { top: 100, height: 400, left: 0, width: 1000, radius: 20 }, followScroll: false };
  it.each([
    ["an active thread", record(), true, { restX: 0, restY: 0, restScale: 1, restOpacity: 1, tileness: 0, pinned: 0 }],
    ["an inactive thread", record(), false, { restOpacity: 0, tileness: 0 }],
    ["a hidden lane", record({ restMode: "hidden" }), true, { restOpacity: 0 }],
    ["a tile", record({ restMode: "tile", tile }), false, { restX: -200, restY: -100, restScale: 0.5, restOpacity: 1, tileness: 1 }],
    ["a pinned lane", record({ pinned: true }), true, { pinned: 1 }],
    ["no record", null, true, { restOpacity: 1, pinned: 0 }],
  ])("%s", (_, deck, active, targets) => {
    expect(laneRestTargets(deck, active)).toMatchObject(targets);
  });
});

describe("lane pose", () => {
  it("reads at its camera position without a record, plus a drag", () => {
    expect(laneY(facts({ deck: null }), sample())).toBe(0);
    expect(laneY(facts({ deck: null, dragged: true }), sample({ dragY: 30 }))).toBe(30);
    expect(laneX(facts({ deck: null, dragged: true }), sample({ dragX: -12 }))).toBe(-12);
  });

  it("travels to its rail slot as the deck opens", () => {
    const open = sample({ progress: 1 });
    // Centre of the band at the viewport middle plus two rail strides.
    expect(laneY(facts(), open)).toBeCloseTo(400 + 2 * 300 - 900);
    expect(laneX(facts(), open)).toBeCloseTo(700 - 550);
    expect(laneScale(facts(), open)).toBeCloseTo(0.4);
    expect(laneOpacity(facts({ active: false }), sample({ progress: 1, restOpacity: 0 }))).toBe(1);
  });

  it("keeps a pinned lane where it reads while the deck opens", () => {
    const pinned = sample({ progress: 1, pinned: 1 });
    expect(laneY(facts(), pinned)).toBe(laneY(facts(), sample()));
    expect(laneScale(facts(), pinned)).toBe(1);
    expect(laneCardClip(facts(), laneCard(facts(), pinned))).toBe("none");
  });

  it("grows from 0.84 and fades in as it arrives", () => {
    expect(laneScale(facts(), sample({ life: 0 }))).toBeCloseTo(0.84);
    expect(laneOpacity(facts(), sample({ life: 0 }))).toBe(0);
    expect(laneScale(facts(), sample({ life: 0.5 }))).toBeCloseTo(0.92);
    expect(laneOpacity(facts(), sample({ life: 0.5, hopOpacity: 0.5 }))).toBeCloseTo(0.25);
  });

  it("sits in the dock while peeking, and the active lane enters the dock as the deck opens", () => {
    const peeking = facts({ active: false, deck: record({ peek }) });
    const docked = sample({ slot: 1, p1: 1, p2: 1, p3: 1, peekReveal: 1 });
    // Slot 1 of the dock: 40 + 32 + 80, less the band centre.
    expect(laneY(peeking, docked)).toBeCloseTo(40 + 32 + 80 - 900);
    expect(laneX(peeking, docked)).toBeCloseTo(72 - 550);
    expect(laneScale(peeking, docked)).toBeCloseTo(0.1);
    expect(laneX(peeking, { ...docked, peekReveal: 0 })).toBeCloseTo(72 - 550 - (96 + 72));
    expect(laneY(peeking, { ...docked, dockCollapse: 1 })).toBeCloseTo(40 + 16 + 40 - 900);
    const entering = facts({ deck: record({ peek: { ...peek, index: 0 } }) });
    expect(laneY(entering, sample({ slot: 0, progress: 1 }))).toBeCloseTo(40 + 32 - 900);
    expect(laneScale(entering, sample({ progress: 1 }))).toBeCloseTo(0.1);
  });

  it.each([
    [0, 0],
    [0.09, 0.5 + 0.09 * 0.5],
    [1, 1],
  ])("fades the peek layer in with the deck progress %s", (progress, opacity) => {
    const peeking = facts({ active: false, deck: record({ peek }) });
    expect(laneOpacity(peeking, sample({ progress, p1: 1, p3: 1, peekReveal: 1, restOpacity: 0 }))).toBeCloseTo(opacity);
  });
});

describe("lane card", () => {
  it("leaves the reading lane unclipped with the composer at its scroll position", () => {
    const card = laneCard(facts(), sample());
    expect(laneCardClip(facts(), card)).toBe("none");
    expect(card?.surface).toBe(0);
    expect(composerLayerTop(facts(), card)).toBe(500);
    expect(composerLayerTop(facts({ railRegime: true }), card)).toBe(500 + 800 - 800);
  });

  it("clips to the record's band once the deck is open", () => {
    const card = laneCard(facts(), sample({ progress: 1 }));
    expect(card).toMatchObject({ top: 500, height: 800, left: 100, width: 900, radius: 40, surface: 1 });
    expect(laneCardClip(facts(), card)).toBe("inset(500px 0px 700px 100px round 40px)");
  });

  it("uses the dock radius for a peeking card", () => {
    const peeking = facts({ active: false, deck: record({ peek }) });
    expect(laneCard(peeking, sample({ p1: 1 }))).toMatchObject({ radius: 60, surface: 1 });
  });

  it.each([
    [false, 100],
    [true, 1200 + 400 - 200],
  ])("follows the scroll with a tile band (%s)", (followScroll, top) => {
    const tile = { centerX: 0, centerY: 0, scale: 1, band: { top: 100, height: 400, left: 0, width: 1000, radius: 20 }, followScroll };
    const card = laneCard(facts({ deck: record({ tile, restMode: "tile" }) }), sample({ tileness: 1, scrollerY: 1200 }));
    expect(card).toMatchObject({ top, height: 400, radius: 20, surface: 1 });
  });

  it("starts a following tile band taller than its lane at the lane's top", () => {
    // A short conversation in a tall split pane: the band reaches past the lane's end, never above its start.
    const tile = { centerX: 0, centerY: 0, scale: 0.5, band: { top: 0, height: 1800, left: 0, width: 1000, radius: 40 }, followScroll: true };
    const card = laneCard(facts({ laneHeight: 900, deck: record({ tile, restMode: "tile" }) }), sample({ tileness: 1, scrollerY: 0 }));
    expect(card).toMatchObject({ top: 0, height: 1800 });
  });
});
