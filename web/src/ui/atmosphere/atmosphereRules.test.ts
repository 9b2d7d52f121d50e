import { describe, expect, it } from "vitest";
import { atmosphereParticles, progressPercent } from "./atmosphereRules";

describe("the particle scatter", () => {
  it.each([
    { i: 0, delaySeconds: 0, leftPercent: 11, sizePx: 1, topPercent: 19 },
    { i: 1, delaySeconds: 6, leftPercent: 58, sizePx: 2, topPercent: 90 },
    { i: 47, delaySeconds: 10 / 3, leftPercent: 86, sizePx: 4, topPercent: 8 },
  ])("particle $i", ({ i, ...expected }) => {
    const particle = atmosphereParticles[i];
    expect(particle.delaySeconds).toBeCloseTo(expected.delaySeconds, 3);
    expect(particle).toMatchObject({ leftPercent: expected.leftPercent, sizePx: expected.sizePx, topPercent: expected.topPercent });
  });

  it("holds 48 particles", () => {
    expect(atmosphereParticles).toHaveLength(48);
  });
});

describe("the progress value", () => {
  it.each([
    [62.5, 63],
    [-5, 0],
    [140, 100],
    [0 / 0, 0],
    [Infinity, 0],
    [40, 40],
  ])("%d shows as %d", (value, shown) => {
    expect(progressPercent(value)).toBe(shown);
  });
});
