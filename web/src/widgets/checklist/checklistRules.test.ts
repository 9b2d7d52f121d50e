import { describe, expect, it } from "vitest";
import { addRow, checklistRows, editRow, removeRow, toggleRow } from "./checklistRules";

const now = "2026-03-02T12:00:00.000Z";
const samples = ["one", "two", "three"];
const four = checklistRows(
  { texts: ["a", "b", "c", "d"], checked: [false, true, false, true], createdAt: ["t0", "t1", "t2", "t3"] },
  samples,
  now,
);

describe("checklist rows", () => {
  it("reads missing flags as false and missing times as now", () => {
    expect(checklistRows({ texts: ["a", "b"], checked: [true], createdAt: ["t0"] }, samples, now)).toEqual({
      stored: true,
      texts: ["a", "b"],
      checked: [true, false],
      createdAt: ["t0", now],
    });
  });

  it("cuts longer flag and time lists to the rows", () => {
    const rows = checklistRows({ texts: ["a"], checked: [true, false], createdAt: ["t0", "t1"] }, samples, now);
    expect([rows.checked, rows.createdAt]).toEqual([[true], ["t0"]]);
  });

  it("shows the samples only while no text list is stored", () => {
    expect(checklistRows({}, samples, now).texts).toEqual(samples);
    expect(checklistRows({ texts: [] }, samples, now).texts).toEqual([]);
  });
});

describe("checklist edits", () => {
  it("removes the second of four rows from all three lists, each row kept whole", () => {
    expect(removeRow(four, 1)).toEqual({ texts: ["a", "c", "d"], checked: [false, false, true], createdAt: ["t0", "t2", "t3"] });
  });

  it.each([
    ["renames a row with the trimmed text", "  b2 ", { texts: ["a", "b2", "c", "d"], checked: [false, true, false, true], createdAt: ["t0", "t1", "t2", "t3"] }],
    ["removes a row edited to nothing", "   ", { texts: ["a", "c", "d"], checked: [false, false, true], createdAt: ["t0", "t2", "t3"] }],
  ])("%s", (_case, text, expected) => {
    expect(editRow(four, 1, text)).toEqual(expected);
  });

  it("flips one stored flag and writes all three lists", () => {
    expect(toggleRow(four, 0)).toEqual({ texts: ["a", "b", "c", "d"], checked: [true, true, false, true], createdAt: ["t0", "t1", "t2", "t3"] });
  });

  it("toggling a sample row stores every sample with only that one done", () => {
    expect(toggleRow(checklistRows({}, samples, now), 0)).toEqual({ texts: samples, checked: [true, false, false], createdAt: [now, now, now] });
  });

  it("appends a new row to a stored list and opens it, or starts the list from the samples", () => {
    expect(addRow(four, "new problem", now)).toEqual({
      lists: { texts: ["a", "b", "c", "d", "new problem"], checked: [false, true, false, true, false], createdAt: ["t0", "t1", "t2", "t3", now] },
      editIndex: 4,
    });
    expect(addRow(checklistRows({}, samples, now), "new problem", now)).toEqual({
      lists: { texts: ["new problem"], checked: [false], createdAt: [now] },
      editIndex: null,
    });
  });
});
