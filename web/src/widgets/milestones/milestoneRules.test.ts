import { describe, expect, it } from "vitest";
import { daysUntil, labelToSave, milestoneCaption, milestoneGlyphOf, milestoneGlyphs, monthDay, newMilestone, orderMilestones, readMilestone, ringFraction, targetFromField } from "./milestoneRules";

const now = new Date(2026, 4, 10, 15, 30);
const onDay = (offset: number, hour = 9) => new Date(2026, 4, 10 + offset, hour).toISOString();

describe("milestone days", () => {
  it("counts calendar days, whatever the hour", () => {
    expect(daysUntil(new Date(2026, 4, 11, 0, 5), now)).toBe(1);
    expect(daysUntil(new Date(2026, 4, 10, 23, 59), now)).toBe(0);
    expect(daysUntil(new Date(2026, 4, 9, 23, 59), now)).toBe(-1);
  });

  it("orders upcoming ones soonest first, then past ones most recent first", () => {
    const shown = [5, 0, -2, -1, 30].map((offset, index) => readMilestone({ id: `m${index}`, label: `d${offset}`, targetDate: onDay(offset) }, index, now));
    expect(orderMilestones(shown, now).map((milestone) => milestone.label)).toEqual(["d0", "d5", "d30", "d-1", "d-2"]);
  });

  it.each([
    [120, 0.02],
    [45, 0.5],
    [0, 1],
    [-2, 1],
  ])("%s days draws a ring of %s", (days, fraction) => {
    expect(ringFraction(days)).toBe(fraction);
  });

  it.each([
    [-2, "DAYS AGO"],
    [0, "TODAY"],
    [5, "DAYS LEFT"],
  ])("%s days is captioned %s", (days, caption) => {
    expect(milestoneCaption(days)).toBe(caption);
  });
});

describe("milestoneGlyphOf", () => {
  it("hashes the id's code units in unsigned 32-bit arithmetic", () => {
    expect(milestoneGlyphOf("m-1")).toBe("( · )");
    expect(milestoneGlyphOf("")).toBe("( ◔ )");
    // A long id overflows 32 bits many times; the glyph must still be one of the eight.
    const long = `m-${"9".repeat(40)}`;
    expect(milestoneGlyphs).toContain(milestoneGlyphOf(long));
    let h = 0n;
    for (const c of long) h = (h * 31n + BigInt(c.charCodeAt(0))) % 2n ** 32n;
    expect(milestoneGlyphOf(long)).toBe(milestoneGlyphs[Number(h % 8n)]);
  });
});

describe("milestone entries", () => {
  it("draws an entry without a label or readable date with defaults", () => {
    expect(readMilestone({ targetDate: "soon" }, 2, now)).toMatchObject({ index: 2, label: "milestone", target: now, color: "#818cf8", note: "" });
  });

  it("changes nothing for an emptied or unreadable date field, and sets local midnight otherwise", () => {
    expect(targetFromField("")).toBeNull();
    expect(targetFromField("2026-13-45x")).toBeNull();
    expect(targetFromField("2026-05-20")).toBe(new Date(2026, 4, 20).toISOString());
  });

  it("saves an empty label as milestone", () => {
    expect([labelToSave("  "), labelToSave(" trip ")]).toEqual(["milestone", "trip"]);
  });

  it("adds a week out, coloured by the list's length", () => {
    const nowMs = now.getTime();
    expect(newMilestone(7, nowMs)).toEqual({ id: `m-${nowMs}`, label: "new milestone", targetDate: new Date(nowMs + 7 * 86_400_000).toISOString(), color: "#fb7185" });
    expect(monthDay(new Date(2026, 4, 20))).toBe("MAY 20");
  });
});
