// @vitest-environment jsdom
import { renderHook } from "@testing-library/react";
import { motionValue } from "motion/react";
import { describe, expect, it } from "vitest";
import { dockCameraValues } from "./camera";
import { canvasWorld } from "./geometry";
import { useDockCamera } from "./useDockCamera";

const viewport = { width: 1200, height: 800 };
const world = canvasWorld({ viewport, dockZoom: 0.46, collapseZoom: 0.55, headerPad: 0 });

function inputs(progress: number) {
  return {
    world,
    viewport,
    enabled: true,
    progress: motionValue(progress),
    scrollerY: motionValue(120),
    peekScroll: motionValue(40),
    dockCollapse: motionValue(0.5),
  };
}

describe("useDockCamera", () => {
  it("derives its values from the motion inputs", () => {
    const options = inputs(0.6);
    const { result } = renderHook(() => useDockCamera(options));
    const expected = dockCameraValues({ world, viewport, enabled: true, progress: 0.6, scrollerY: 120, peekScroll: 40, dockCollapse: 0.5 });
    expect(result.current.scale.get()).toBeCloseTo(expected.scale, 10);
    expect(result.current.x.get()).toBeCloseTo(expected.x, 10);
    expect(result.current.y.get()).toBeCloseTo(expected.y, 10);
  });

  it.each([
    ["progress 0", { ...inputs(0) }],
    ["disabled", { ...inputs(1), enabled: false }],
  ])("is the identity with %s", (_name, options) => {
    const { result } = renderHook(() => useDockCamera(options));
    expect([result.current.x.get(), result.current.y.get(), result.current.scale.get()]).toEqual([0, 0, 1]);
  });
});
