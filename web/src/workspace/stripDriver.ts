// What moves the media strip between renders: glides to a slot, flings with friction, the snap
// after a gesture, and the entry progress. It runs on animation frames against a clock and sets
// plain values, so the cards seated in the strip follow without a render.
import { cubicBezier } from "motion/react";
import type { Clock, FrameScheduler, Timers } from "../turns/ports";
import type { MediaReelStrip } from "../ui/mediaReel";
import { motionEasings, reelEntryDuration, reelGlideDuration, reelMotion } from "../ui/motion";
import { clampToSlots, flingFrame, flingStarts, snapTarget } from "./mediaStripState";

export interface StripValue {
  get(): number;
  set(value: number): void;
}

export interface StripDriverPorts {
  position: StripValue;
  entry: StripValue;
  strip(): MediaReelStrip | null;
  reducedMotion(): boolean;
  frames: FrameScheduler;
  clock: Clock;
  timers: Timers;
}

export interface StripDriver {
  /** A new gesture stops glides, flings and the pending snap. */
  stop(): void;
  /** Moves by some slots at once, within the strip. */
  nudge(slots: number): void;
  glideTo(index: number): void;
  /** Snaps to the nearest slot after the settle delay. */
  snapSoon(): void;
  /** A release: flings with the velocity, or only snaps when it is slow. */
  release(velocity: number): void;
  /** The entry progress moves to 1 or 0; done runs when it arrives. */
  enter(target: 0 | 1, seconds: number, done: () => void): void;
  dispose(): void;
}

const easeOut = cubicBezier(...motionEasings.out);

export function createStripDriver(ports: StripDriverPorts): StripDriver {
  const { position, entry, frames, clock, timers } = ports;
  let motionFrame: unknown = null;
  let entryFrame: unknown = null;
  let snapTimer: unknown = null;

  const cancelMotion = () => {
    if (motionFrame !== null) frames.cancel(motionFrame);
    motionFrame = null;
  };
  const cancelSnap = () => {
    if (snapTimer !== null) timers.clearTimeout(snapTimer);
    snapTimer = null;
  };

  const glideTo = (index: number) => {
    const strip = ports.strip();
    if (!strip) return;
    cancelMotion();
    const to = clampToSlots(strip, index);
    const from = position.get();
    const seconds = reelGlideDuration(to - from);
    if (ports.reducedMotion() || seconds <= 0 || from === to) {
      position.set(to);
      return;
    }
    const start = clock.now();
    const step = () => {
      const t = Math.min(1, (clock.now() - start) / (seconds * 1000));
      position.set(from + (to - from) * easeOut(t));
      motionFrame = t < 1 ? frames.request(step) : null;
    };
    motionFrame = frames.request(step);
  };

  const snap = () => {
    const strip = ports.strip();
    const target = strip ? snapTarget(strip, position.get()) : null;
    if (target !== null) glideTo(target);
  };

  const fling = (velocity: number) => {
    let current = velocity;
    let last: number | null = null;
    const step = () => {
      const strip = ports.strip();
      if (!strip) return;
      const now = clock.now();
      const dt = last === null ? 1 / 60 : (now - last) / 1000;
      last = now;
      const frame = flingFrame(strip, position.get(), current, dt);
      position.set(frame.position);
      current = frame.velocity;
      if (frame.done) {
        motionFrame = null;
        snap();
      } else {
        motionFrame = frames.request(step);
      }
    };
    motionFrame = frames.request(step);
  };

  return {
    stop: () => {
      cancelMotion();
      cancelSnap();
    },
    nudge: (slots) => {
      const strip = ports.strip();
      if (strip) position.set(clampToSlots(strip, position.get() + slots));
    },
    glideTo,
    snapSoon: () => {
      cancelSnap();
      snapTimer = timers.setTimeout(() => {
        snapTimer = null;
        snap();
      }, reelMotion.settleDelayMs);
    },
    release: (velocity) => {
      cancelMotion();
      cancelSnap();
      if (flingStarts(velocity, ports.reducedMotion())) fling(velocity);
      else snap();
    },
    enter: (target, seconds, done) => {
      if (entryFrame !== null) frames.cancel(entryFrame);
      entryFrame = null;
      const from = entry.get();
      const duration = reelEntryDuration(seconds, Math.abs(target - from));
      if (Math.abs(target - from) <= 0.0001 || ports.reducedMotion() || duration <= 0) {
        entry.set(target);
        done();
        return;
      }
      const start = clock.now();
      const step = () => {
        const t = Math.min(1, (clock.now() - start) / (duration * 1000));
        entry.set(from + (target - from) * t);
        if (t < 1) {
          entryFrame = frames.request(step);
        } else {
          entryFrame = null;
          done();
        }
      };
      entryFrame = frames.request(step);
    },
    dispose: () => {
      cancelMotion();
      cancelSnap();
      if (entryFrame !== null) frames.cancel(entryFrame);
      entryFrame = null;
    },
  };
}
