import { describe, expect, it } from "vitest";
import { dockCameraValues, identityCamera } from "./camera";
import { canvasWorld } from "./geometry";

const viewport = { width: 1440, height: 900 };
const world = canvasWorld({ viewport, dockZoom: 0.46, collapseZoom: 0.55, headerPad: 0 });
const base = { world, viewport, enabled: true, progress: 1, scrollerY: 0, peekScroll: 0, dockCollapse: 0 };

describe("dockCameraValues", () => {
  it.each([
    ["progress 0", { ...base, progress: 0, scrollerY: 300, dockCollapse: 1 }],
    ["disabled", { ...base, enabled: false }],
    ["no world", { ...base, world: null }],
  ])("is the identity with %s", (_name, inputs) => {
    expect(dockCameraValues(inputs)).toEqual(identityCamera);
  });

  it("zooms the rail so its centre card lands in the dock at full progress", () => {
    const { x, y, scale } = dockCameraValues(base);
    expect(scale).toBeCloseTo(1 / world.dock.k, 10);
    expect(x).toBeCloseTo(viewport.width / 2 - scale * world.dock.centerX, 6);
    expect(y).toBeCloseTo(viewport.height / 2 - scale * (world.peekTopPad + world.dock.cardHeight / 2), 6);
  });

  it("targets the collapsed column when the dock collapses", () => {
    const { scale, x } = dockCameraValues({ ...base, dockCollapse: 1 });
    expect(scale).toBeCloseTo(1 / world.collapsed.k, 10);
    expect(x).toBeCloseTo(viewport.width / 2 - scale * world.collapsed.centerX, 6);
  });
});
