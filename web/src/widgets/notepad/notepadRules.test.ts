import { describe, expect, it } from "vitest";
import { drawablePath, eraseAlong, leftTexts, pathOf, pointsOf, toCanvas, toolbarToggleAllowed, typedTexts } from "./notepadRules";

const box = { left: 10, top: 20, width: 120, height: 90 };

describe("notepad drawing", () => {
  it("clamps a stroke that leaves the box to the canvas and writes one decimal per number", () => {
    const points = [toCanvas(10, 20, box), toCanvas(400, 500, box), toCanvas(-50, 65.3, box), toCanvas(70, 65, box)];
    expect(pathOf(points)).toBe("M 0.0 0.0 L 240.0 180.0 L 0.0 90.6 L 120.0 90.0");
  });

  it("redraws a stored path that holds anything but numbers from what reads", () => {
    expect(pointsOf("M 1 2 L 3 4")).toEqual([{ x: 1, y: 2 }, { x: 3, y: 4 }]);
    expect(drawablePath("M 1 2 L NaN 4")).toBe("M 1.0 2.0");
    expect(drawablePath(undefined)).toBe("");
  });

  it("removes the two strokes an eraser pass crosses and keeps the third", () => {
    const strokes = [
      { id: "a", color: "#0f172a", width: 2, d: "M 10.0 10.0 L 100.0 10.0" },
      { id: "b", color: "#0f172a", width: 2, d: "M 10.0 50.0 L 100.0 50.0" },
      { id: "c", color: "#0f172a", width: 2, d: "M 10.0 150.0 L 100.0 150.0" },
    ];
    const pass = [{ x: 50, y: 0 }, { x: 50, y: 30 }, { x: 52, y: 55 }];
    expect(eraseAlong(strokes, pass).map((stroke) => (stroke as { id: string }).id)).toEqual(["c"]);
  });

  it("drops a blank label on the next keystroke in another, and the open one when left blank", () => {
    const texts = [
      { id: "t-1", x: 1, y: 1, color: "#0f172a", size: 12, content: "  " },
      { id: "t-2", x: 2, y: 2, color: "#0f172a", size: 12, content: "" },
    ];
    expect(typedTexts(texts, "t-2", "h")).toEqual([{ ...texts[1], content: "h" }]);
    expect(leftTexts(texts, "t-2")).toEqual([texts[0]]);
  });

  it("does not toggle the toolbar within 350 ms after a stroke ended", () => {
    expect(toolbarToggleAllowed(1_349, 1_000)).toBe(false);
    expect(toolbarToggleAllowed(1_350, 1_000)).toBe(true);
  });
});
