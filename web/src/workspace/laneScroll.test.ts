// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import type { ReadingMode } from "./conversationViewState";
import { createLaneScroll, distanceToEnd, followMove, readingModeAt, tailHoldHeight, type FollowedLayout } from "./laneScroll";

// A scroller of a given content height in an 800 px viewport, whose offset the test moves.
function scroller(contentHeight: number) {
  const element = document.createElement("div");
  let offset = 0;
  let reads = 0;
  // Like a browser, a scroller moved by script reports a scroll.
  Object.defineProperty(element, "scrollTop", {
    get: () => {
      reads += 1;
      return offset;
    },
    set: (value: number) => {
      offset = value;
      element.dispatchEvent(new Event("scroll"));
    },
  });
  Object.defineProperty(element, "scrollHeight", { get: () => contentHeight });
  Object.defineProperty(element, "clientHeight", { get: () => 800 });
  return {
    element,
    /** Reads of the offset so far: each one forces a layout in a browser. */
    reads: () => reads,
    scrollTo(value: number) {
      offset = value;
      element.dispatchEvent(new Event("scroll"));
    },
    /** A move whose scroll event the browser has not dispatched yet. */
    moveBeforeItsEvent(value: number) {
      offset = value;
    },
  };
}

function fixture(options: { contentHeight?: number; deckClosed?: boolean; jumpsInstead?: boolean } = {}) {
  const deck = { closed: options.deckClosed ?? true };
  const modes: ReadingMode[] = [];
  const frames: (() => void)[] = [];
  const holdChanges = vi.fn();
  const lane = createLaneScroll({
    frames: { request: (callback) => frames.push(callback), cancel: () => undefined },
    deckClosed: () => deck.closed,
    setReadingMode: (mode) => modes.push(mode),
    jumpsInstead: () => options.jumpsInstead ?? false,
    onTailHoldChange: holdChanges,
  });
  const page = scroller(options.contentHeight ?? 3000);
  lane.attach(page.element);
  const runFrames = () => frames.splice(0).forEach((callback) => callback());
  return { lane, page, modes, runFrames, holdChanges, deck };
}

describe("lane scroll rules", () => {
  it.each([
    { case: "a lane with its own end", offset: 1000, laneMax: 1100, range: 2200, expected: 100 },
    { case: "a lane end beyond the scroller's reach", offset: 1000, laneMax: 3000, range: 1050, expected: 50 },
    { case: "a lane without scroll", offset: 10, laneMax: 0, range: 60, expected: 50 },
  ])("measures the distance to the end of $case", ({ offset, laneMax, range, expected }) => {
    expect(distanceToEnd(offset, laneMax, range)).toBe(expected);
  });

  it.each([
    { distance: 87.9, expected: "following" },
    { distance: 88, expected: "held" },
  ])("reads $distance px from the end as $expected", ({ distance, expected }) => {
    expect(readingModeAt(distance)).toBe(expected);
  });

  it.each([
    { offset: 1001, expected: 0 },
    { offset: 1001.5, expected: 1801.5 },
  ])("holds the tail of a 1000 px lane scrolled to $offset at $expected", ({ offset, expected }) => {
    expect(tailHoldHeight(offset, 1000, 800)).toBe(expected);
  });
});

describe("createLaneScroll", () => {
  it("holds at once when the reader scrolls away and follows again, once a frame, near the end", () => {
    const { lane, page, modes, runFrames } = fixture();
    lane.setLaneMaxScroll(2200);
    page.scrollTo(1000);
    expect(modes).toEqual(["held"]);
    page.scrollTo(2150);
    page.scrollTo(2160);
    runFrames();
    expect(modes).toEqual(["held", "following"]);
    expect(lane.scrollValue.get()).toBe(2160);
  });

  it("keeps following a lane that grows and is followed to its new end before its frame", () => {
    const { lane, page, modes, runFrames } = fixture();
    lane.setLaneMaxScroll(2000);
    page.scrollTo(2000);
    // A streamed frame grows the lane and the follow rule moves the scroller to its new end.
    lane.setLaneMaxScroll(2200);
    page.moveBeforeItsEvent(2200);
    runFrames();
    expect(modes).toEqual(["following"]);
  });

  it("leaves the reading mode alone while the deck is open", () => {
    const { lane, page, modes, runFrames } = fixture({ deckClosed: false });
    lane.setLaneMaxScroll(2200);
    page.scrollTo(100);
    runFrames();
    page.element.dispatchEvent(new Event("wheel"));
    expect(modes).toEqual([]);
    expect(lane.scrollValue.get()).toBe(100);
  });

  it("holds the tail of a lane that shrank under the reader until the glide has brought it back", async () => {
    const { lane, page, holdChanges } = fixture();
    lane.setLaneMaxScroll(2200);
    page.scrollTo(2200);
    expect(lane.tailHold(800)).toBe(0);
    lane.setLaneMaxScroll(1500);
    expect(holdChanges).toHaveBeenCalledTimes(1);
    expect(lane.tailHold(800)).toBe(3000);
    await vi.waitFor(() => expect(lane.isGliding()).toBe(false));
    expect(page.element.scrollTop).toBeCloseTo(1500, 0);
    expect(lane.tailHold(800)).toBe(0);
    expect(holdChanges).toHaveBeenCalledTimes(2);
  });

  it("holds no tail while the deck is open", () => {
    const { lane, page } = fixture({ deckClosed: false });
    lane.setLaneMaxScroll(2200);
    page.scrollTo(2200);
    lane.setLaneMaxScroll(1500);
    expect(lane.tailHold(800)).toBe(0);
    expect(page.element.scrollTop).toBe(2200);
  });

  it("jumps back into a shorter lane when it may not glide", () => {
    const { lane, page } = fixture({ jumpsInstead: true });
    lane.setLaneMaxScroll(2200);
    page.scrollTo(2200);
    lane.setLaneMaxScroll(1500);
    expect(page.element.scrollTop).toBe(1500);
    expect(lane.isGliding()).toBe(false);
  });

  it("glides back into a shorter lane, and a wheel turn stops the glide and holds", async () => {
    const { lane, page, modes } = fixture();
    lane.setLaneMaxScroll(2200);
    page.scrollTo(2200);
    lane.setLaneMaxScroll(1500);
    expect(lane.isGliding()).toBe(true);
    await vi.waitFor(() => expect(lane.isGliding()).toBe(false));
    expect(page.element.scrollTop).toBeCloseTo(1500, 0);

    lane.setLaneMaxScroll(2200);
    page.scrollTo(2200);
    lane.setLaneMaxScroll(1000);
    page.element.dispatchEvent(new Event("wheel"));
    expect(lane.isGliding()).toBe(false);
    expect(modes.at(-1)).toBe("held");
  });

  it("reads the offset only when the lane shrank or the reader passed its end, also while it is followed, and brings back a reader past the end of a growing lane", async () => {
    const { lane, page } = fixture();
    lane.setLaneMaxScroll(1000);
    page.scrollTo(900);
    const readsBeforeGrowth = page.reads();
    for (const max of [1100, 1200, 1300]) lane.setLaneMaxScroll(max);
    expect(page.reads()).toBe(readsBeforeGrowth);

    // Followed to each new end: only the scroll events read the offset, one each.
    const readsBeforeFollow = page.reads();
    for (const max of [1310, 1320, 1330]) {
      lane.setLaneMaxScroll(max);
      page.element.scrollTop = max;
    }
    expect(page.reads() - readsBeforeFollow).toBe(3);

    page.scrollTo(1800);
    lane.setLaneMaxScroll(1400);
    expect(lane.isGliding()).toBe(true);
    await vi.waitFor(() => expect(lane.isGliding()).toBe(false));
    expect(page.element.scrollTop).toBeCloseTo(1400, 0);

    const readsBeforeShrink = page.reads();
    lane.setLaneMaxScroll(1350);
    expect(page.reads()).toBeGreaterThan(readsBeforeShrink);
    expect(lane.isGliding()).toBe(true);
  });

  it("carries a followed reader to the end in one step when told, stopping a glide on the way", () => {
    const { lane, page } = fixture();
    lane.setLaneMaxScroll(2200);
    page.scrollTo(1000);
    lane.follow(2200, false);
    expect(lane.isGliding()).toBe(true);
    lane.follow(2200, true);
    expect(lane.isGliding()).toBe(false);
    expect(page.element.scrollTop).toBe(2200);
  });

  it("glides a followed reader 1 px or more from the end there, and leaves one already there", async () => {
    const { lane, page, modes } = fixture();
    lane.setLaneMaxScroll(2200);
    page.scrollTo(2199.5);
    lane.follow(2200, false);
    expect(lane.isGliding()).toBe(false);
    page.scrollTo(1900);
    modes.length = 0;
    lane.follow(2200, false);
    expect(lane.isGliding()).toBe(true);
    await vi.waitFor(() => expect(lane.isGliding()).toBe(false));
    expect(page.element.scrollTop).toBeCloseTo(2200, 0);
    // The glide's own scrolls do not turn the reader into one holding a place.
    expect(modes).not.toContain("held");
  });

  it("stops the glide when the deck opens, and follows nothing while it is open", async () => {
    const { lane, page, deck } = fixture();
    lane.setLaneMaxScroll(2200);
    page.scrollTo(1000);
    lane.follow(2200, false);
    deck.closed = false;
    const reached = page.element.scrollTop;
    await vi.waitFor(() => expect(lane.isGliding()).toBe(false));
    expect(page.element.scrollTop).toBe(reached);
    lane.follow(2200, true);
    expect(page.element.scrollTop).toBe(reached);
  });

  it("leaves a reader who scrolls during a glide, by keys or the scroll bar, where they scrolled to", async () => {
    const { lane, page, runFrames } = fixture();
    lane.setLaneMaxScroll(2200);
    page.scrollTo(1900);
    lane.follow(2200, false);
    expect(lane.isGliding()).toBe(true);
    // A scroll that is not the glide's own: no wheel or pointer tells of it.
    page.scrollTo(1840);
    expect(lane.isGliding()).toBe(false);
    await new Promise((resolve) => requestAnimationFrame(resolve));
    await new Promise((resolve) => requestAnimationFrame(resolve));
    runFrames();
    expect(page.element.scrollTop).toBe(1840);
    expect(lane.scrollValue.get()).toBe(1840);
  });

  it("leaves a reader whose scroll event comes after the glide's next frame where they scrolled to", async () => {
    const { lane, page } = fixture();
    lane.setLaneMaxScroll(2200);
    page.scrollTo(1900);
    lane.follow(2200, false);
    page.moveBeforeItsEvent(1840);
    await vi.waitFor(() => expect(lane.isGliding()).toBe(false));
    expect(page.element.scrollTop).toBe(1840);
  });
});

describe("followMove", () => {
  const at: FollowedLayout = { laneId: "a", end: 2000, following: true, deckClosed: true, flying: false, replyRunning: false, instant: false };
  it.each<{ case: string; before: Partial<FollowedLayout> | null; now: Partial<FollowedLayout>; expected: ReturnType<typeof followMove> }>([
    { case: "a lane shown for the first time", before: null, now: {}, expected: "jump" },
    { case: "a layout that kept the end (the reader scrolled 60 px up and still follows)", before: {}, now: {}, expected: "none" },
    { case: "a reader who now follows again at an unchanged end", before: { following: false }, now: {}, expected: "none" },
    { case: "a grown end", before: { end: 1800 }, now: {}, expected: "glide" },
    { case: "a grown end under reduced motion or a composer hop", before: { end: 1800 }, now: { instant: true }, expected: "jump" },
    { case: "a grown end while a reply streams", before: { end: 1800, replyRunning: true }, now: { replyRunning: true }, expected: "jump" },
    { case: "a flight that just landed while a reply runs", before: { flying: true }, now: { replyRunning: true }, expected: "glide" },
    { case: "another conversation", before: { laneId: "b" }, now: {}, expected: "jump" },
    { case: "the deck just closed", before: { deckClosed: false }, now: {}, expected: "jump" },
    { case: "a held reader", before: { end: 1800, following: false }, now: { following: false }, expected: "none" },
    { case: "a flight under way", before: { end: 1800 }, now: { flying: true }, expected: "none" },
    { case: "an open deck or a switch", before: { end: 1800 }, now: { deckClosed: false }, expected: "none" },
  ])("moves a followed reader after $case: $expected", ({ before, now, expected }) => {
    expect(followMove(before && { ...at, ...before }, { ...at, ...now })).toBe(expected);
  });
});
