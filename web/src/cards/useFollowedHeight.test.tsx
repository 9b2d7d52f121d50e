// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Spring } from "../ui/motion";
import { useFollowedHeight, type HeightFollow, type HeightTarget } from "./useFollowedHeight";

// The animation loop keeps the frame function it finds when it loads, so the clock is faked first.
vi.hoisted(() => vi.useFakeTimers());

const spring: Spring = { type: "spring", stiffness: 170, damping: 27, mass: 1.05 };

function mount(shown: number, follow: HeightFollow = spring) {
  return renderHook(({ target, follows }) => useFollowedHeight(target, follows ? follow : undefined, () => shown), {
    initialProps: { target: shown, follows: true },
  });
}

describe("useFollowedHeight", () => {
  it("starts where the card stands, not at its new target", () => {
    const { result, rerender } = renderHook(({ target, follows }) => useFollowedHeight(target, follows ? spring : undefined, () => 120), {
      initialProps: { target: 400, follows: false },
    });
    expect(result.current).toBeUndefined();
    rerender({ target: 400, follows: true });
    expect(result.current?.get()).toBe(120);
  });

  it("keeps up with a target that grows on every frame while frames come 50 ms apart", () => {
    const { result, rerender } = mount(100);
    let target = 100;
    for (let frame = 0; frame < 80; frame += 1) {
      target += 40;
      rerender({ target, follows: true });
      act(() => vi.advanceTimersByTime(50));
    }
    // 800 px a second on this spring trails by about 0.16 s of growth; restarting from rest each frame fell thousands behind.
    expect(target - (result.current?.get() ?? 0)).toBeLessThan(200);
  });

  it("settles on the target once it stops moving", () => {
    const { result, rerender } = mount(100);
    rerender({ target: 900, follows: true });
    act(() => vi.advanceTimersByTime(3_000));
    expect(result.current?.get()).toBeCloseTo(900, 0);
  });

  it("takes every target at once when told to", () => {
    const { result, rerender } = mount(100, "instant");
    expect(result.current?.get()).toBe(100);
    rerender({ target: 460, follows: true });
    expect(result.current?.get()).toBe(460);
  });

  it("tells each drawn height while it follows, from where the card stands, and nothing after", () => {
    const drawn: number[] = [];
    const { result, rerender } = renderHook(({ target, follows }) => useFollowedHeight(target, follows ? spring : undefined, () => 100, (height) => drawn.push(height)), {
      initialProps: { target: 100, follows: true },
    });
    rerender({ target: 700, follows: true });
    act(() => vi.advanceTimersByTime(200));
    expect(drawn[0]).toBe(100);
    expect(drawn.at(-1)).toBe(result.current?.get());
    expect(drawn.at(-1)).toBeLessThan(700);
    rerender({ target: 700, follows: false });
    const told = drawn.length;
    act(() => vi.advanceTimersByTime(3_000));
    expect(drawn).toHaveLength(told);
  });

  it.each([
    { follow: spring as HeightFollow, after: 3_000 },
    { follow: "instant" as HeightFollow, after: 0 },
  ])("follows a target that moves between renders ($follow), and lets it go with the follow", ({ follow, after }) => {
    const listeners = new Set<() => void>();
    let value = 100;
    const moving: HeightTarget = { get: () => value, subscribe: (listener) => (listeners.add(listener), () => listeners.delete(listener)) };
    const move = (to: number) => {
      value = to;
      for (const listener of listeners) listener();
      act(() => vi.advanceTimersByTime(after));
    };
    const { result, rerender } = renderHook(({ follows }) => useFollowedHeight(100, follows ? follow : undefined, () => 100, undefined, moving), {
      initialProps: { follows: true },
    });
    move(640);
    expect(result.current?.get()).toBeCloseTo(640, 0);
    move(900);
    expect(result.current?.get()).toBeCloseTo(900, 0);
    rerender({ follows: false });
    expect(listeners.size).toBe(0);
  });

  it("hands the height back once the follow is withdrawn", () => {
    const { result, rerender } = mount(100);
    rerender({ target: 300, follows: false });
    expect(result.current).toBeUndefined();
  });
});
