import { describe, expect, it } from "vitest";
import { createRailWatch, railProbeChannels } from "./railProbe";

const scrollTop = railProbeChannels.findIndex((channel) => channel.name === "scrollTop");
const deckProgress = railProbeChannels.findIndex((channel) => channel.name === "deckProgress");

/** A frame's readings: every channel still at 0 but those given. */
function readings(values: Record<number, number>): number[] {
  return railProbeChannels.map((_, index) => values[index] ?? 0);
}

/** Feeds the scroll offsets one frame each, then `quiet` frames without movement; returns every report. */
function run(offsets: readonly number[], quiet = 20) {
  const watch = createRailWatch();
  const reports = [];
  for (const offset of offsets) reports.push(watch.observe(readings({ [scrollTop]: offset })));
  for (let frame = 0; frame < quiet; frame += 1) reports.push(watch.observe(readings({ [scrollTop]: offsets.at(-1) ?? 0 })));
  return reports.filter((report) => report !== null);
}

const steady = Array.from({ length: 10 }, (_, frame) => frame * 2);

describe("the rail probe's watch", () => {
  it("reports one jump after steady scrolling once the page has been still for 20 frames", () => {
    const watch = createRailWatch();
    const offsets = [...steady, 58.25];
    offsets.forEach((offset) => expect(watch.observe(readings({ [scrollTop]: offset }))).toBeNull());
    for (let frame = 1; frame < 20; frame += 1) expect(watch.observe(readings({ [scrollTop]: 58.25 }))).toBeNull();
    const report = watch.observe(readings({ [scrollTop]: 58.25 }));
    expect(report).toEqual({
      overlay: "rail probe — 1 discontinuity\nframe 11: scrollTop 18.0→58.3 (Δ40.3)",
      title: "[rail probe] 1 discontinuities",
      lines: ["frame 11: scrollTop 18.0→58.3 (Δ40.3)"],
    });
    // Reported once: the list starts again empty.
    for (let frame = 0; frame < 40; frame += 1) expect(watch.observe(readings({ [scrollTop]: 58.25 }))).toBeNull();
  });

  it("always records the first changes above the threshold, while the history is short", () => {
    const [report] = run([0, 20, 40]);
    expect(report.lines).toEqual(["frame 2: scrollTop 0.0→20.0 (Δ20.0)", "frame 3: scrollTop 20.0→40.0 (Δ20.0)"]);
    expect(report.overlay.split("\n")[0]).toBe("rail probe — 2 discontinuities");
  });

  it("records no change of 12 px or less", () => {
    expect(run([...steady, 30])).toEqual([]);
  });

  it("records no jump within six times the usual change", () => {
    // Scrolling fast: 40 px is no jump against a usual 20 px a frame. The first three changes
    // are recorded while the history is short.
    const [report] = run([0, 20, 40, 60, 80, 100, 140, 160]);
    expect(report.lines.map((line) => line.split(":")[0])).toEqual(["frame 2", "frame 3", "frame 4"]);
  });

  it("groups the jumps of one frame on one line and shows the last six frames", () => {
    const watch = createRailWatch();
    const later = ["camX", "lane.top", "lane.left", "lane.width", "composer.top", "composer.left", "composer.width"].map((name) =>
      railProbeChannels.findIndex((channel) => channel.name === name),
    );
    // Frame 2 moves two channels; each later frame moves one more channel, which then stays.
    const frames: Record<number, number>[] = [{}, { [deckProgress]: 1, [scrollTop]: 100 }];
    for (const channel of later) frames.push({ ...frames[frames.length - 1], [channel]: 100 });
    for (let frame = 0; frame < 19; frame += 1) frames.push(frames[frames.length - 1]);
    for (const values of frames) expect(watch.observe(readings(values))).toBeNull();
    const report = watch.observe(readings(frames[frames.length - 1]));
    expect(report?.lines).toHaveLength(8);
    expect(report?.lines[0]).toBe("frame 2: deckProgress 0.0→1.0 (Δ1.0), scrollTop 0.0→100.0 (Δ100.0)");
    expect(report?.lines[7]).toBe("frame 9: composer.width 0.0→100.0 (Δ100.0)");
    const shown = report?.overlay.split("\n") ?? [];
    expect(shown[0]).toBe("rail probe — 8 discontinuities");
    expect(shown.slice(1)).toEqual(report?.lines.slice(-6));
  });

  it("skips a channel whose value is no number", () => {
    const watch = createRailWatch();
    const missing = readings({ [scrollTop]: Number.NaN });
    watch.observe(missing);
    watch.observe(missing);
    let report = null;
    for (let frame = 0; frame < 20; frame += 1) report = watch.observe(readings({ [scrollTop]: 500 })) ?? report;
    expect(report).toBeNull();
  });
});
