import { describe, expect, it } from "vitest";
import { entriesInLasso, isBeyondDeadZone, lassoRect } from "./lasso";

describe("lasso", () => {
  it.each([
    [3, 3, false],
    [4, 0, true],
    [0, -4, true],
  ])("a drag of %d × %d leaves the dead zone: %s", (dx, dy, expected) => {
    expect(isBeyondDeadZone(lassoRect({ x: 10, y: 10 }, { x: 10 + dx, y: 10 + dy }))).toBe(expected);
  });

  it("selects boxes that overlap strictly, shifted by the page offset", () => {
    const entries = [
      { id: "inside", x: 20, y: 20, width: 10, height: 10 },
      { id: "touching", x: 50, y: 20, width: 10, height: 10 },
      { id: "shifted", x: 1010, y: 20, width: 10, height: 10 },
    ];
    const rect = lassoRect({ x: 50, y: 50 }, { x: 0, y: 0 });
    expect(rect).toEqual({ x: 0, y: 0, w: 50, h: 50 });
    expect([...entriesInLasso(entries, rect)]).toEqual(["inside"]);
    expect([...entriesInLasso(entries, rect, 1000)]).toEqual(["shifted"]);
  });
});
