import { describe, expect, it, vi } from "vitest";
import { manualFrames } from "../turns/testSupport";
import { mediaReelStrip } from "../ui/mediaReel";
import { createStripDriver } from "./stripDriver";

const strip = mediaReelStrip(
  ["a", "b", "c"].map((id) => ({ id, media: { id, type: "image" as const, url: "/a.png", name: id, detail: "", origin: "local" as const, kind: "image" } })),
  { width: 1000, height: 800 },
);

function driven(reduced = false) {
  let now = 0;
  let position = 0;
  let entry = 0;
  const frames = manualFrames();
  const timers = { setTimeout: vi.fn((run: () => void) => run), clearTimeout: vi.fn() };
  const driver = createStripDriver({
    position: { get: () => position, set: (value) => (position = value) },
    entry: { get: () => entry, set: (value) => (entry = value) },
    strip: () => strip,
    reducedMotion: () => reduced,
    frames,
    clock: { now: () => now },
    timers,
  });
  /** Runs frames 16 ms apart until none is asked for. */
  const settle = () => {
    for (let guard = 0; guard < 500 && frames.pending > 0; guard += 1) {
      now += 16;
      frames.run();
    }
  };
  const step = () => {
    now += 16;
    frames.run();
  };
  return { driver, settle, step, timers, position: () => position, entry: () => entry, frames };
}

describe("the strip driver", () => {
  it("glides to a slot and stays within the strip", () => {
    const d = driven();
    d.driver.glideTo(7);
    d.settle();
    expect(d.position()).toBe(2);
  });

  // At the top speed the friction lets a fling run a little under a slot.
  it.each([
    ["from 0.3, onto the next slot", 0.3, 1],
    ["from 1.3, to the end", 1.3, 2],
  ])("flings a fast release %s and snaps there", (_name, from, to) => {
    const d = driven();
    d.driver.nudge(from);
    d.driver.release(5.5);
    d.settle();
    expect(d.position()).toBe(to);
  });

  it("only snaps a slow release, and under reduced motion every release", () => {
    for (const [reduced, velocity] of [[false, 0.1], [true, 5]] as const) {
      const d = driven(reduced);
      d.driver.nudge(0.4);
      d.driver.release(velocity);
      d.settle();
      expect(d.position()).toBe(0);
    }
  });

  it("moves the entry to its end in a straight line and then says so; at once under reduced motion", () => {
    const d = driven();
    const done = vi.fn();
    d.driver.enter(1, 0.52, done);
    d.step();
    expect(d.entry()).toBeCloseTo(16 / 520);
    expect(done).not.toHaveBeenCalled();
    d.settle();
    expect([d.entry(), done.mock.calls.length]).toEqual([1, 1]);

    const reduced = driven(true);
    reduced.driver.enter(1, 0.52, done);
    expect([reduced.entry(), reduced.frames.pending]).toEqual([1, 0]);
  });

  it("stops a glide when a new gesture begins", () => {
    const d = driven();
    d.driver.glideTo(2);
    d.frames.run();
    d.driver.stop();
    expect(d.frames.pending).toBe(0);
    expect(d.position()).toBeLessThan(2);
  });
});
