import { describe, expect, it } from "vitest";
import { readSpoons, restoreOne, spendOne, spoonsLine, usedAtBar } from "./spoonsRules";

describe("the spoon budget", () => {
  it("clamps a used count above the total, and restores from the clamped count", () => {
    const spoons = readSpoons({ spoonsTotal: 8, spoonsUsed: 10 });
    expect(spoons).toEqual({ total: 8, used: 8, left: 0 });
    expect(spoonsLine(spoons.left)).toBe("one left. permission to do nothing.");
    expect(restoreOne(spoons)).toBe(7);
    expect(spendOne(spoons)).toBe(8);
  });

  it.each([
    ["absent", undefined, 8],
    ["0", 0, 1],
    ["negative", -2, 1],
    ["fractional", 8.5, 9],
  ])("reads a %s total as a whole number of at least one", (_case, spoonsTotal, total) => {
    expect(readSpoons({ spoonsTotal }).total).toBe(total);
  });

  it.each([
    [300, 0],
    [100, 8],
    [0, 8],
    [200, 4],
  ])("writes a bar press at x %i as %i used", (x, used) => {
    expect(usedAtBar(x, 100, 200, 8)).toBe(used);
  });

  it.each([
    [1, "one left. permission to do nothing."],
    [3, "budget tightly. dishes can wait."],
    [4, "respectable stack for today."],
  ])("says what %i left means", (left, line) => {
    expect(spoonsLine(left)).toBe(line);
  });
});
