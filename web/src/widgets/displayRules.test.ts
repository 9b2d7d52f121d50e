import { afterEach, describe, expect, it } from "vitest";
import { readHeart, shownBpm } from "./heart/heartRules";
import { donutArcs, hoursText, readMinutes, totalMinutes } from "./screentime/screenTimeRules";
import { readSteps, shownSteps, stepsBars, stepsTrack } from "./steps/stepsRules";

const zoneAtStart = process.env.TZ;
afterEach(() => {
  process.env.TZ = zoneAtStart;
});

describe("the display widgets' readings", () => {
  it.each([
    ["no log and no average", {}, 0, 1],
    ["an average of 120", { heartRateAvg: 120 }, 120, 0.6],
    ["an average of 40", { heartRateAvg: 40 }, 40, 1.4],
    ["a log without an average", { heartRateLog: [{ ts: "t", bpm: 60 }, { ts: "t" }, { ts: "t", bpm: 80 }] }, 70, 60 / 70],
  ])("beats for %s", (_case, fields, average, periodS) => {
    const heart = readHeart(fields as never);
    expect(heart.average).toBe(average);
    expect(shownBpm(heart.average)).toBe(average || 72);
    expect(heart.periodS).toBeCloseTo(periodS);
  });

  it("shows the sample count, an 80 % track and a full ring past the goal", () => {
    expect(shownSteps(readSteps({}).today)).toBe("6,420");
    const track = stepsTrack(readSteps({}).progress);
    expect(track.lower.indexOf(">")).toBe(22);
    expect(track.shownShare).toBe(80);
    expect(readSteps({ stepsToday: 9000, stepsGoal: 8000 }).progress).toBe(1);
  });

  it.each([0, -5])("reads a goal of %i as the default", (stepsGoal) => {
    expect(readSteps({ stepsToday: 4000, stepsGoal })).toEqual({ today: 4000, goal: 8000, progress: 0.5 });
  });

  it.each(["UTC", "America/Los_Angeles", "Pacific/Kiritimati", "Asia/Kolkata"])("writes a Wednesday's entry as W in %s", (zone) => {
    process.env.TZ = zone;
    expect(stepsBars([{ date: "2026-05-20", count: 5000 }], 8000).map((bar) => bar.initial)).toEqual(["W"]);
  });

  it("totals the default screen time as 5:26 and draws no arc for minutes summing to 0", () => {
    expect(hoursText(totalMinutes(readMinutes({})))).toBe("5:26");
    const none = { social: 0, productivity: 0, entertainment: 0, other: 0 };
    expect(donutArcs(none, 300)).toEqual([]);
    expect(readMinutes({ screenTimeMinutes: {} as never })).toEqual({ social: 142, productivity: 88, entertainment: 64, other: 32 });
  });
});
