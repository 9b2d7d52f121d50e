import { describe, expect, it } from "vitest";
import type { ConversationViewItem } from "../turns/turnProjection";
import { defaultConversationView } from "../ui/theme/conversationView";
import { zLayers } from "../ui/zLayers";
import { computeBoardLayout, emptyBoardLayout, workspaceCenters, type BoardLayoutInput } from "./boardLayout";
import { createBoardLayoutCache } from "./boardLayoutCache";
import { focusZoom } from "./focusZoom";
import { assistantMessage, boardLayoutInput, layoutTestWorkspace, userMessage } from "./testSupport";

const other = "ws-other";
const hello = userMessage("u1", "hello", { sequence: 1 });
const hi = assistantMessage("a1", "hi", { sequence: 2 });
const elsewhere = userMessage("o1", "hello", { workspaceId: other, sequence: 1 });

const input = (fields: Partial<BoardLayoutInput> = {}) =>
  boardLayoutInput([hello, hi, elsewhere], { workspaces: [{ id: layoutTestWorkspace }, { id: other }], ...fields });

describe("computeBoardLayout", () => {
  it.each([
    ["no width", { width: 0 }],
    ["no height", { height: 0 }],
  ])("is empty with %s", (_, fields) => {
    expect(computeBoardLayout(input(fields), createBoardLayoutCache())).toEqual(emptyBoardLayout);
  });

  it("gives entries in input order with the active workspace's lanes and heights", () => {
    const result = computeBoardLayout(input({ bottomReserves: { [layoutTestWorkspace]: 300 } }), createBoardLayoutCache());
    expect(result.layout.map((entry) => entry.id)).toEqual(["u1", "a1", "o1"]);
    expect(result.columnMeta.map((lane) => lane.count)).toEqual([1, 1]);
    expect(result.activeWorkspaceHeight).toBe(800);
    expect(result.layout[0].y).toBe(800 - 300 - 134);
    expect(result.totalHeight).toBe(800);
    expect(result.zoomTransform).toBeUndefined();
  });

  it("gives the held id only to the active workspace", () => {
    const result = computeBoardLayout(input({ sendHeldShellId: "o1" }), createBoardLayoutCache());
    expect(result.layout.find((entry) => entry.id === "o1")?.conversationHeld).toBeUndefined();
  });

  it("hides items without an entry at their workspace centre", () => {
    const idle = userMessage("idle", "x", { isIdle: true, workspaceId: other });
    const stray = userMessage("stray", "x", { isIdle: true, workspaceId: "ws-unlisted" });
    const result = computeBoardLayout(input({ items: [hello, idle, stray] }), createBoardLayoutCache());
    const centre = result.wsCenters[other];
    expect(result.layout[1]).toMatchObject({ x: centre.x - 150, y: centre.y - 200, width: 300, height: 400, scale: 0.5, opacity: 0, borderRadius: 32 });
    const first = result.wsCenters[layoutTestWorkspace];
    expect(result.layout[2]).toMatchObject({ x: first.x - 150, y: first.y - 200 });
  });

  it("gives a new entry only to the card whose item changed", () => {
    const cache = createBoardLayoutCache();
    const before = computeBoardLayout(input(), cache);
    const typed = assistantMessage("a1", "hi there", { sequence: 2 });
    const after = computeBoardLayout(input({ items: [hello, typed, elsewhere] }), cache);
    expect(after.layout[2]).toBe(before.layout[2]);
    expect(after.layout[0]).toBe(before.layout[0]);
    expect(after.layout[1]).not.toBe(before.layout[1]);
    expect(after.layout[1].content).toBe("hi there");
    // A card that moves gets a new entry too.
    const taller = assistantMessage("a1", "hi\nthere\nagain", { sequence: 2 });
    const moved = computeBoardLayout(input({ items: [hello, taller, elsewhere] }), cache);
    expect(moved.layout[0]).not.toBe(after.layout[0]);
    expect(moved.layout[0].y).toBe(after.layout[0].y - 2 * 21);
  });

  it.each([
    ["a font remeasure", { remeasureTick: 1 }],
    ["new view preferences", { view: { ...defaultConversationView } }],
    ["another bottom reserve", { bottomReserves: { [other]: 248 + 1 } }],
  ])("lays out again after %s", (_, fields) => {
    const cache = createBoardLayoutCache();
    const before = computeBoardLayout(input(), cache);
    const after = computeBoardLayout(input(fields), cache);
    expect(after.layout[2]).not.toBe(before.layout[2]);
  });

  it("measures an item object once until the fonts change the metrics", () => {
    const cache = createBoardLayoutCache();
    const note = userMessage("u9", "hello", { sequence: 9 });
    const first = computeBoardLayout(input({ items: [note] }), cache);
    // Items are never changed in place; doing it here shows which layouts measured again.
    note.content = "hello\nagain\nand again";
    const moved = computeBoardLayout(input({ items: [note], bottomReserves: { [layoutTestWorkspace]: 200 } }), cache);
    expect(moved.layout[0].height).toBe(first.layout[0].height);
    const remeasured = computeBoardLayout(input({ items: [note], remeasureTick: 1 }), cache);
    expect(remeasured.layout[0].height).toBe(first.layout[0].height + 2 * 21);
  });

  it("drops the cache of a workspace that is gone", () => {
    const cache = createBoardLayoutCache();
    computeBoardLayout(input(), cache);
    computeBoardLayout(input({ items: [hello, hi] }), cache);
    expect([...cache.workspaces.keys()]).toEqual([layoutTestWorkspace]);
  });

  it("zooms onto a target entry and fades every other", () => {
    const result = computeBoardLayout(input({ zoomTargetId: "a1", scrollTop: 40 }), createBoardLayoutCache());
    const target = result.layout[1];
    expect(target).toMatchObject({ scale: 1, opacity: 1, zIndex: zLayers.spatialFocus });
    expect(result.layout.filter((entry) => entry.id !== "a1").map((entry) => entry.opacity)).toEqual([0, 0]);
    const zoom = result.zoomTransform;
    if (!zoom) throw new Error("no zoom");
    const expected = focusZoom({ width: target.width, height: target.height, viewportWidth: 1200, viewportHeight: 800, scrollTop: 40 });
    expect(zoom.scale).toBe(expected.scale);
    expect((target.x + target.width / 2) * zoom.scale + zoom.x).toBeCloseTo(600);
    expect((target.y + target.height / 2) * zoom.scale + zoom.y).toBeCloseTo(expected.visualCenterY);
  });

  it("leaves everything visible for a zoom target without an entry", () => {
    const idle: ConversationViewItem = userMessage("idle", "x", { isIdle: true });
    const result = computeBoardLayout(input({ items: [hello, idle], zoomTargetId: "idle" }), createBoardLayoutCache());
    expect(result.zoomTransform).toBeUndefined();
    expect(result.layout[0].opacity).toBe(1);
  });
});

describe("workspaceCenters", () => {
  it("centres each row of cells across the width", () => {
    // 1000 px: 4 columns of 300 px, so five workspaces take a full row and one centred cell.
    expect(workspaceCenters(5, 1000, 800)).toEqual([
      { x: -100 + 150, y: 200 },
      { x: -100 + 450, y: 200 },
      { x: -100 + 750, y: 200 },
      { x: -100 + 1050, y: 200 },
      { x: 500, y: 600 },
    ]);
  });

  it("keeps at least two columns in a narrow window", () => {
    expect(workspaceCenters(3, 300, 400).map((centre) => centre.y)).toEqual([0, 0, 400]);
  });
});

describe("focusZoom", () => {
  it.each([
    ["a small card grows to the cap", { width: 100, height: 100 }, 1.85],
    ["a wide card fills the width", { width: 580, height: 100 }, 1],
    ["a card larger than the room is not shrunk", { width: 2000, height: 2000 }, 1],
    ["a tall card fits between the safe bands", { width: 100, height: 440 }, (800 - 72 - 68) / 440],
  ])("%s", (_, size, scale) => {
    expect(focusZoom({ ...size, viewportWidth: 620, viewportHeight: 800, scrollTop: 0 }).scale).toBeCloseTo(scale);
  });

  it("centres the card vertically but never above the top band", () => {
    expect(focusZoom({ width: 100, height: 100, viewportWidth: 620, viewportHeight: 800, scrollTop: 50, maxScale: 1 })).toEqual({
      scale: 1, screenVisualTop: 350, screenVisualCenterY: 400, visualTop: 400, visualCenterY: 450, visualBottom: 500,
    });
    expect(focusZoom({ width: 100, height: 2000, viewportWidth: 620, viewportHeight: 800, scrollTop: 0 }).screenVisualTop).toBe(72);
  });
});
