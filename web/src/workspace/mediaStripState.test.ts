import { describe, expect, it } from "vitest";
import { mediaReelStrip } from "../ui/mediaReel";
import {
  canOpenMediaStrip,
  cascadeFadeOf,
  flingFrame,
  scrubStep,
  snapTarget,
  stripActivity,
  stripGeometry,
  stripKeyTarget,
  stripSubjects,
  wheelStep,
  type MediaFocusState,
  type StripBlockers,
} from "./mediaStripState";
import { freeOverlays, laidOut } from "./testSupport";

const square = { width: 400, height: 400 };
// Reading order is by y: the second picture sits above the first message.
const entries = [laidOut("m1", 300), laidOut("p1", 100, { picture: square }), laidOut("m2", 500), laidOut("p2", 700, { picture: square }), laidOut("idle", 50, { isIdle: true })];
const viewport = { width: 1000, height: 800 };
const engaged = (subjectId = "p2"): MediaFocusState => ({ phase: "engaged", workspaceId: "chat-a", subjectId, returnState: { scrollTop: 120 } });
const open: StripBlockers = { ...freeOverlays, deckOpen: false, focusOpen: false };

describe("when the media strip may open and counts as active", () => {
  it.each(Object.keys(open) as (keyof StripBlockers)[])("is refused while %s", (blocker) => {
    expect(canOpenMediaStrip({ phase: "closed" }, open)).toBe(true);
    expect(canOpenMediaStrip({ phase: "closed" }, { ...open, [blocker]: true })).toBe(false);
  });

  it("opens only from closed", () => {
    expect(canOpenMediaStrip(engaged(), open)).toBe(false);
  });

  it.each([
    ["closed", { phase: "closed" } as MediaFocusState, "chat-a", "none"],
    ["entering", { ...engaged(), phase: "entering" } as MediaFocusState, "chat-a", "engaged"],
    ["engaged", engaged(), "chat-a", "engaged"],
    ["recovering", { ...engaged(), phase: "recovering" } as MediaFocusState, "chat-a", "leaving"],
    ["failed", { ...engaged(), phase: "failed" } as MediaFocusState, "chat-a", "leaving"],
    ["engaged on another conversation", engaged(), "chat-b", "none"],
  ])("%s → %s", (_name, state, activeId, activity) => {
    expect(stripActivity(state, activeId, true)).toBe(activity);
  });
});

describe("the strip of a conversation", () => {
  it("ranks the laid-out cards by y then x, leaving idle ones out, and takes the media in that order", () => {
    const { ranks, subjects } = stripSubjects([...entries, laidOut("m0", 300, { x: 10 })], "chat-a");
    expect([...ranks]).toEqual([["p1", 0], ["m0", 1], ["m1", 2], ["m2", 3], ["p2", 4]]);
    expect(subjects.map((subject) => subject.id)).toEqual(["p1", "p2"]);
  });

  it("centres on the viewport at the offset saved when it opened, with the subject's rank", () => {
    const geometry = stripGeometry(engaged(), entries, viewport)!;
    expect([...geometry.slots]).toEqual([["p1", 0], ["p2", 1]]);
    expect([geometry.subjectRank, geometry.centerX, geometry.centerY]).toEqual([3, 500, 520]);
  });

  it.each([
    ["no media", entries.filter((entry) => !entry.id.startsWith("p"))],
    ["the media of another conversation only", entries.map((entry) => ({ ...entry, workspaceId: "chat-b" }))],
  ])("has no geometry with %s", (_name, list) => {
    expect(stripGeometry(engaged(), list, viewport)).toBeNull();
  });

  it("has no geometry before the viewport is measured", () => {
    expect(stripGeometry(engaged(), entries, { width: 0, height: 0 })).toBeNull();
  });

  it("fades the cards behind it by their distance from the subject, over the strip's timing, at once under reduced motion", () => {
    const geometry = stripGeometry(engaged(), entries, viewport)!;
    const near = cascadeFadeOf(2, geometry, true, false);
    const far = cascadeFadeOf(0, geometry, true, false);
    expect(near.opacity).toBeLessThan(1);
    expect(far.delay).toBeGreaterThan(near.delay);
    expect(near.duration).toBeCloseTo(0.56 * 0.52);
    expect(cascadeFadeOf(2, geometry, false, false)).toMatchObject({ opacity: 1, scale: 1, duration: 0.56 * 0.42 });
    expect(cascadeFadeOf(2, geometry, true, true)).toMatchObject({ delay: 0, duration: 0 });
  });
});

describe("the strip's gestures", () => {
  const strip = mediaReelStrip(
    ["a", "b", "c"].map((id) => ({ id, media: { id, type: "image" as const, url: "/a.png", name: id, detail: "", origin: "local" as const, kind: "image", intrinsicWidth: 100, intrinsicHeight: 100 } })),
    viewport,
  );
  // Three squares of 576 px, 56 px apart: one slot is 632 px.
  const slot = 632;

  it("moves a slot forward for a drag up of one slot, halved by a zoom of two", () => {
    expect(scrubStep(strip, 0, -slot, 1)).toBeCloseTo(1);
    expect(scrubStep(strip, 0, -slot, 2)).toBeCloseTo(0.5);
  });

  it.each([
    ["pixels", 0, slot, 1],
    ["lines of 16 px", 1, slot / 16, 1],
    ["pages of the viewport", 2, 1, 800 / slot],
  ])("turns a wheel delta in %s into slots", (_name, mode, delta, slots) => {
    expect(wheelStep(strip, 0, delta, mode, 800)).toBeCloseTo(slots);
  });

  it("flings with friction, stops at an end and below the slowest speed", () => {
    const moving = flingFrame(strip, 0.5, 4, 1 / 60);
    expect(moving.position).toBeCloseTo(0.5 + 4 / 60);
    expect(moving.velocity).toBeCloseTo(4 * 0.9);
    expect(moving.done).toBe(false);
    expect(flingFrame(strip, 1.99, 5.5, 0.05)).toMatchObject({ position: 2, done: true });
    expect(flingFrame(strip, 1, 0.17, 1 / 60).done).toBe(true);
    // A fling faster than the cap moves no faster than it; a long frame counts as 50 ms.
    expect(flingFrame(strip, 0, 40, 1).position).toBeCloseTo(5.5 * 0.05);
  });

  it("snaps only when the position is off its slot by a fortieth or more", () => {
    expect(snapTarget(strip, 1.02)).toBeNull();
    expect(snapTarget(strip, 1.4)).toBe(1);
    expect(snapTarget(strip, 1.6)).toBe(2);
  });

  it.each([
    ["ArrowDown", 1.2, 2],
    ["ArrowDown", 2, 2],
    ["ArrowUp", 0.4, 0],
    ["Home", 1.7, 0],
    ["End", 0, 2],
    ["PageDown", 0, null],
  ])("%s from %s glides to %s", (key, position, target) => {
    expect(stripKeyTarget(strip, position, { key, metaKey: false, ctrlKey: false, altKey: false })).toBe(target);
  });

  it("leaves keys with a modifier alone", () => {
    expect(stripKeyTarget(strip, 0, { key: "End", metaKey: false, ctrlKey: true, altKey: false })).toBeNull();
  });
});
