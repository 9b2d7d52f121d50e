import { describe, expect, it } from "vitest";
import { canvasWorld, deckCardMetrics, panelRect, railCardMetrics, splitPaneRects, tuckedPanelShift } from "./geometry";
import { laneTextWidth, viewportDensity } from "./density";

describe("railCardMetrics", () => {
  it.each([
    // width, height, cardWidth, cardHeight, radius
    [320, 480, 220, 220 / 1.5, 28],
    [1440, 900, 426, 284, 38],
    [3000, 3000, 426, 284, 38],
    [200, 200, 220, 220 / 1.5, 28],
  ])("%d × %d", (width, height, cardWidth, cardHeight, radius) => {
    const rail = railCardMetrics({ width, height });
    expect(rail.cardWidth).toBe(cardWidth);
    expect(rail.cardHeight).toBeCloseTo(cardHeight, 10);
    expect(rail.stride).toBeCloseTo(cardHeight + 28, 10);
    expect(rail.radius).toBe(radius);
  });
});

describe("canvasWorld", () => {
  it("places the dock column and the collapsed column beyond the left edge", () => {
    const world = canvasWorld({ viewport: { width: 1440, height: 900 }, dockZoom: 0.46, collapseZoom: 0.55, headerPad: 40 });
    // rail 426 wide; dock card round(426 × 0.46) = 196
    expect(world.panelWidth).toBe(216);
    expect(world.dockWidth).toBe(236);
    expect(world.dockSliver).toBe(28);
    expect(world.dock.cardWidth).toBeCloseTo(196, 10);
    expect(world.dock.centerX).toBe(118);
    expect(world.collapsed.cardWidth).toBeCloseTo(108, 10);
    expect(world.collapsed.centerX).toBeCloseTo(-54, 10);
    expect(world.rail.centerX).toBe(720);
    expect(world.peekTopPad).toBe(50);
  });
});

describe("deckCardMetrics", () => {
  it.each([
    [1000, 400, 160],
    [1000, 800, 240],
    [1000, 2000, 320],
  ])("height %d of a %d wide viewport", (width, height, cardHeight) => {
    const deck = deckCardMetrics({ width, height }, 300);
    expect(deck.cardHeight).toBe(cardHeight);
    expect(deck.k).toBeCloseTo(cardHeight / height, 10);
    expect(deck.stride).toBeCloseTo((cardHeight / height) * 300, 10);
  });
});

describe("panels", () => {
  it("leaves the reading panel right of the dock", () => {
    expect(panelRect({ width: 1000, height: 700 }, 236)).toEqual({ x: 236, y: 10, width: 754, height: 680 });
    expect(panelRect({ width: 100, height: 10 }, 236)).toEqual({ x: 236, y: 10, width: 0, height: 0 });
    expect(tuckedPanelShift(216)).toBe(-212);
  });

  it.each([
    [1, 2],
    [2, 2],
    [3, 3],
    [7, 4],
  ])("splitPaneRects with count %d gives %d panes", (count, panes) => {
    const rects = splitPaneRects({ viewport: { width: 1001, height: 801 }, count });
    expect(rects).toHaveLength(panes);
    for (const rect of rects) {
      expect(Number.isInteger(rect.x) && Number.isInteger(rect.width)).toBe(true);
    }
  });

  it("fills two columns or a two-by-two grid", () => {
    expect(splitPaneRects({ viewport: { width: 1000, height: 800 }, count: 2 })).toEqual([
      { x: 24, y: 24, width: 464, height: 752 },
      { x: 512, y: 24, width: 464, height: 752 },
    ]);
    expect(splitPaneRects({ viewport: { width: 1000, height: 800 }, count: 4 })[3]).toEqual({
      x: 512,
      y: 412,
      width: 464,
      height: 364,
    });
  });
});

describe("density", () => {
  it.each([
    [735, 900, 215, "compact"],
    [736, 900, 216, "roomy"],
    [1440, 900, 645, "roomy"],
    [390, 844, 64, "compact"],
  ])("a %d × %d viewport", (width, height, textWidth, density) => {
    expect(laneTextWidth({ width, height })).toBe(textWidth);
    expect(viewportDensity({ width, height })).toBe(density);
  });
});
