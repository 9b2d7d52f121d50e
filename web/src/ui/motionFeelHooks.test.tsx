// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { motionValue } from "motion/react";
import { describe, expect, it, vi } from "vitest";
import { preferReducedMotion } from "./testSupport";

// Reduced motion is read once for the page, so the preference is set before the hooks load.
preferReducedMotion();
const { usePillowPress } = await import("./usePillowPress");
const { useDragSquash } = await import("./useDragSquash");
const { useVelocityLean, useVelocityStretch } = await import("./useVelocityFeel");

describe("motion-feel hooks under reduced motion", () => {
  it("keeps a pillow press at rest whatever is hovered or pressed", () => {
    const { result } = renderHook(() => usePillowPress(true));
    act(() => {
      result.current.setHovered(true);
      result.current.setPressed(true);
    });
    const { scaleX, scaleY, lift } = result.current;
    expect([scaleX, scaleY, lift].some((value) => value.isAnimating())).toBe(false);
    expect([scaleX.get(), scaleY.get(), lift.get()]).toEqual([1, 1, 0]);
  });

  it("reports a drag without leaning or squashing, and says it is inert", () => {
    const { result } = renderHook(() => useDragSquash());
    act(() => result.current.report(900, 0));
    expect(result.current.active).toBe(false);
    const { rotate, scaleX, scaleY } = result.current;
    expect([rotate, scaleX, scaleY].some((value) => value.isAnimating())).toBe(false);
    expect([rotate.get(), scaleX.get(), scaleY.get()]).toEqual([0, 1, 1]);
  });
});

describe("velocity feel", () => {
  const x = motionValue(0);
  const y = motionValue(0);
  it.each([
    ["a lean", (enabled: boolean) => useVelocityLean(x, y, enabled)],
    ["a stretch", (enabled: boolean) => useVelocityStretch(x, y, enabled)],
  ])("switches %s on and off as a drag starts and ends, calling the same hooks every time", (_case, feel) => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { result, rerender } = renderHook(({ enabled }) => feel(enabled), { initialProps: { enabled: false } });
    rerender({ enabled: true });
    rerender({ enabled: false });
    expect(errors).not.toHaveBeenCalled();
    errors.mockRestore();
    expect(result.current.active).toBe(false);
  });
});
