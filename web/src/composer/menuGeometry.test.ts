import { describe, expect, it } from "vitest";
import { easedProgress, fieldCircle, menuGeometry, modelCenterY, planeOffset, type GeometryInputs } from "./menuGeometry";

const stage = (x: number, y: number, width: number, height: number) => ({ x, y, width, height, radius: 34 });
const inputs = (overrides: Partial<GeometryInputs> = {}): GeometryInputs => ({
  stage: stage(100, 20, 1000, 800),
  composer: { left: 400, top: 700, width: 400 },
  window: { width: 1200, height: 840 },
  ...overrides,
});

describe("where the menus stand", () => {
  it.each([
    ["a stage 500 px high: its middle", 500, 40 + 250],
    ["a stage 300 px high: 176 px below its top", 300, 40 + 176],
    ["a tall stage: its middle", 1000, 40 + 500],
  ])("puts the carousel's centre at %s", (_case, height, centre) => {
    expect(modelCenterY({ y: 40, height })).toBe(centre);
  });

  it.each<[string, Partial<GeometryInputs>, Partial<ReturnType<typeof menuGeometry>>]>([
    ["120 px wider than a 400 px composer", { stage: stage(0, 0, 1000, 800) }, { width: 520 }],
    ["never wider than the stage less 24 px", { stage: stage(0, 0, 380, 800) }, { width: 356 }],
    ["at least 360 px beside a narrow composer", { composer: { left: 400, top: 700, width: 100 } }, { width: 360 }],
    ["at most 720 px", { composer: { left: 200, top: 700, width: 900 } }, { width: 720 }],
    ["18 px above the composer's top", {}, { bottom: 840 - 700 - 18 }],
    ["never lower than 72 px above the bottom", { composer: { left: 400, top: 800, width: 400 } }, { bottom: 72 }],
    ["over the composer's centre", {}, { left: 600 }],
    ["kept 12 px inside the stage's left edge (360 px wide)", { composer: { left: 90, top: 700, width: 200 } }, { left: 100 + 12 + 180 }],
    ["kept 12 px inside the stage's right edge", { composer: { left: 950, top: 700, width: 200 } }, { left: 1100 - 12 - 180 }],
    ["over the whole window without a stage", { stage: null }, { frameX: 0, frameY: 0, frameWidth: 1200, frameHeight: 840, frameRadius: 0, modelCenterY: 420 }],
  ])("the attach menu is %s", (_case, given, expected) => {
    expect(menuGeometry(inputs(given))).toMatchObject(expected);
  });
});

describe("the carousel's opening", () => {
  const geometry = menuGeometry(inputs({ stage: stage(0, 0, 1000, 600) }));
  const button = { x: 700, y: 560, width: 48, height: 48 };

  it("eases its flight in and out", () => {
    expect([0, 0.5, 1].map(easedProgress)).toEqual([0, 0.5, 1]);
    expect(easedProgress(0.25)).toBeCloseTo(0.15625);
  });

  it("flies the glyph from the persona button's centre to the stage's middle", () => {
    expect(planeOffset(geometry, button)).toEqual({ x: 500 - 724, y: 300 - 584 });
  });

  it.each([
    ["closed, a small circle on the persona button", 0, { x: 724, y: 584, radius: 30 }],
    // The farthest corner lies 583 px from the centre; 56 px more of room.
    ["open, a circle over the whole stage from its middle", 1, { x: 500, y: 300, radius: 30 + 62 + (Math.hypot(500, 300) + 56 - 92) }],
  ])("opens the field through %s", (_case, p, expected) => {
    const circle = fieldCircle(p, geometry, { x: 724, y: 584 });
    expect(circle.x).toBeCloseTo(expected.x);
    expect(circle.y).toBeCloseTo(expected.y);
    expect(circle.radius).toBeCloseTo(expected.radius);
  });

  it("grows from the bottom middle of the stage when no button was measured", () => {
    expect(fieldCircle(0, geometry, null)).toEqual({ x: 500, y: 600, radius: 30 });
  });
});
