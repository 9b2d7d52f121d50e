import { describe, expect, it } from "vitest";
import { moodAimAt, moodBandOf, moodBands } from "./moodBands";

describe("moodBandOf", () => {
  it.each([
    [12, "flat as a parking lot"],
    [13, "soft hoodie kind of day"],
    [58, "all systems nominal"],
    [59, "pleasantly buzzing"],
    [100, "UNHINGED IN A GOOD WAY"],
    [12.5, "all systems nominal"],
    [-3, "all systems nominal"],
    [140, "all systems nominal"],
  ])("reads %s as %s", (value, line) => {
    expect(moodBandOf(value).line).toBe(line);
  });

  it("gives each band's preset to its own band", () => {
    expect(moodBands.map((band) => moodBandOf(band.preset))).toEqual(moodBands);
    expect(moodBands[1].face).toBe("( ´°ω°\u0060 )");
  });
});

describe("moodAimAt", () => {
  it.each([
    [100, 0],
    [150, 25],
    [300, 100],
    [340, 100],
    [60, 0],
  ])("aims a pointer at x %s on a 200 px slider from 100 at %s", (x, value) => {
    expect(moodAimAt(x, 100, 200)).toBe(value);
  });
});
