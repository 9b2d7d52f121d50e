import { describe, expect, it } from "vitest";
import { laneSides, readingPanelLeft, stageFrame, workspaceLayout } from "./readingPanel";

const wide = { width: 1400, height: 900 };
const layout = (fields: Partial<Parameters<typeof workspaceLayout>[0]> = {}) =>
  workspaceLayout({ viewport: wide, railMode: "dock", activeIsConversation: true, splitViewOpen: false, headerPad: 220, ...fields });

describe("workspaceLayout", () => {
  it.each([
    ["a wide window docks the list", {}, { compact: false, column: false, dock: true }],
    ["the column rail mode", { railMode: "column" as const }, { compact: false, column: true, dock: false }],
    ["a window narrower than the compact threshold", { viewport: { width: 520, height: 800 } }, { compact: true, column: true, dock: false }],
    ["an open split view", { splitViewOpen: true }, { compact: false, column: false, dock: false }],
    ["a board as the active workspace", { activeIsConversation: false }, { compact: false, column: false, dock: false }],
    ["an unmeasured viewport", { viewport: { width: 0, height: 0 } }, { compact: false, column: false, dock: false }],
  ])("%s", (_name, fields, expected) => {
    expect(layout(fields)).toMatchObject(expected);
  });

  it("has a canvas world only once both sides are measured", () => {
    expect(layout().world).not.toBeNull();
    expect(layout({ viewport: { width: 1400, height: 0 } }).world).toBeNull();
  });
});

describe("readingPanelLeft", () => {
  const world = layout().world;
  it.each([
    ["the dock width beside an open list", { dock: true, world, listTuckedSettled: false, mediaMenuOpen: false }, world?.dockWidth],
    ["144 without a world", { dock: true, world: null, listTuckedSettled: false, mediaMenuOpen: false }, 144],
    ["24 once the list has settled tucked", { dock: true, world, listTuckedSettled: true, mediaMenuOpen: false }, 24],
    ["0 while the media menu is open", { dock: true, world, listTuckedSettled: false, mediaMenuOpen: true }, 0],
    ["0 outside the dock layout", { dock: false, world, listTuckedSettled: false, mediaMenuOpen: false }, 0],
  ])("%s", (_name, input, expected) => {
    expect(readingPanelLeft(input)).toBe(expected);
  });
});

describe("stageFrame", () => {
  it("is the reading panel with the surface radius in the dock layout", () => {
    expect(stageFrame(wide, true, 200)).toEqual({ x: 200, y: 10, width: 1190, height: 880, radius: 34 });
  });

  it.each([
    ["outside the dock layout", wide, false],
    ["before the viewport is measured", { width: 0, height: 900 }, true],
  ])("is absent %s", (_name, viewport, dock) => {
    expect(stageFrame(viewport, dock, 200)).toBeNull();
  });
});

describe("laneSides", () => {
  // A notice's glow reaches far past its card on both sides; the lane ends it at the panel.
  it.each([
    ["beside the open list, at the dock's width", stageFrame(wide, true, 200), { left: 200, width: 1190 }],
    ["beside the tucked list, at its inset", stageFrame(wide, true, 24), { left: 24, width: 1366 }],
    ["under the open media menu, at the window's left", stageFrame(wide, true, 0), { left: 0, width: 1390 }],
    ["outside the dock layout, nowhere: the lane is the window", stageFrame(wide, false, 0), null],
  ])("bounds the cards %s", (_name, stage, expected) => {
    expect(laneSides(stage)).toEqual(expected);
  });
});
