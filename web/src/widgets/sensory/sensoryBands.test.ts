import { describe, expect, it } from "vitest";
import { sensoryBandOf, sensoryEyes, sensoryLevelAt, sensoryMouth, sensoryTickMs } from "./sensoryBands";
import { sensoryCharacters } from "./sensoryCharacters";

describe("sensory bands, eyes and mouth", () => {
  it.each([
    [0, "asleep", "-", "_"],
    [14, "asleep", "-", "_"],
    [15, "still & quiet", "o", "w"],
    [50, "getting busier", "O", "o"],
    [77, "too much", "*", "O"],
    [81, "too much", "*", "A"],
    [95, "overloaded", "x", "A"],
    [150, "overloaded", "x", "A"],
  ])("level %s is %s with eyes %s and mouth %s", (level, label, eyes, mouth) => {
    expect([sensoryBandOf(level).label, sensoryEyes(level), sensoryMouth(level)]).toEqual([label, eyes, mouth]);
  });

  it.each([
    [0, 1400],
    [100, 600],
    [150, 220],
  ])("ticks at level %s every %s ms", (level, ms) => {
    expect(sensoryTickMs(level)).toBe(ms);
  });

  it.each([
    [10, 100],
    [60, 50],
    [110, 0],
    [0, 100],
    [130, 0],
  ])("sets the level from y %s on a 100 px gauge from 10 to %s", (y, level) => {
    expect(sensoryLevelAt(y, 10, 100)).toBe(level);
  });

  it("ignores the pointer on a gauge of no height", () => {
    expect(sensoryLevelAt(10, 10, 0)).toBeNull();
  });
});

describe("sensory characters", () => {
  const rowsOf = (name: string, level: number, tick: number) => sensoryCharacters.find((character) => character.name === name)?.rows(level, tick);

  it("draws all six at level 50", () => {
    expect(sensoryCharacters.map((character) => [character.name, character.rows(50, 0)])).toEqual([
      ["cat", [" /\\_/\\ ", "( O O )", " > o < "]],
      ["ghost", ["  .-.  ", " (OoO) ", " \\___/ "]],
      ["robot", [" ┌───┐ ", " │O O│ ", " │ o │ ", " └─┬─┘ "]],
      ["moon", ["  *  . ", "   ☾   ", " .     "]],
      ["plant", [" \\|/ ", "  |  ", "  |  ", "__|__"]],
      ["wave", [" ♪ . ♫ ", "  ╭╮   ", "  ╰┘   "]],
    ]);
  });

  it.each([
    ["moon", 20, 1, ["  ·  . ", "   ☾   ", " .  ·  "]],
    ["moon", 70, 3, ["  ✦  . ", "   ☾   ", " .  ✦  "]],
    ["wave", 10, 1, [" ♪ . ♫ ", "  ┌╮   ", "  ╰╯   "]],
    ["wave", 80, 2, [" ♪ . ♫ ", "  ╭┐   ", "  └╯   "]],
    ["plant", 70, 0, [" \\▼/ ", "  |  ", "  |  ", "__|__"]],
  ])("draws the %s at level %s on tick %s", (name, level, tick, rows) => {
    expect(rowsOf(name, level, tick)).toEqual(rows);
  });
});
