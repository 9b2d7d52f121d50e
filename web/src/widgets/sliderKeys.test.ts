import { describe, expect, it } from "vitest";
import { sliderKeyValue } from "./sliderKeys";

describe("sliderKeyValue", () => {
  it.each<[string, number, number | null]>([
    ["ArrowRight", 55, 56],
    ["ArrowUp", 55.4, 56],
    ["ArrowLeft", 55, 54],
    ["ArrowDown", 0, 0],
    ["ArrowUp", 100, 100],
    ["Home", 55, 0],
    ["End", 55, 100],
    ["Enter", 55, null],
  ])("%s from %s gives %s", (key, value, expected) => {
    expect(sliderKeyValue(key, value)).toBe(expected);
  });
});
