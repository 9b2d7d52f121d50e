import { describe, expect, it } from "vitest";
import type { ColumnMeta } from "../layout/layoutWorkspace";
import { defaultBoardChrome } from "../records/workspace";
import {
  activeSortOrb,
  columnLabel,
  dropStatus,
  headerButtonPose,
  headerFold,
  nextOrbIdle,
  renameColumnLabel,
  roundedHexagonPath,
  sortOrbGrouping,
} from "./boardCanvasRules";

describe("header fold", () => {
  it("folds halfway after 130 px of scroll", () => {
    expect(headerFold(130)).toBe(0.5);
    expect(headerFold(-20)).toBe(0);
    expect(headerFold(900)).toBe(1);
  });

  it("hides the orb label only past 0.62 and shows it again below 0.35", () => {
    const folds = [0.5, 0.6, 0.63, 0.5, 0.36, 0.34, 0.5];
    const idle: boolean[] = [];
    folds.reduce((wasIdle, fold) => {
      const next = nextOrbIdle(wasIdle, fold);
      idle.push(next);
      return next;
    }, false);
    expect(idle).toEqual([false, false, true, true, true, false, false]);
  });

  it("shrinks the later buttons later", () => {
    expect(headerButtonPose(0, 3)).toMatchObject({ scale: 1, labelOpacity: 1 });
    expect(headerButtonPose(0, 3).y).toBeCloseTo(0);
    expect(headerButtonPose(1, 0)).toEqual({ scale: 0.5, y: -18, labelOpacity: 0 });
    expect(headerButtonPose(0.3, 3).scale).toBeGreaterThan(headerButtonPose(0.3, 0).scale);
  });
});

describe("sort orbs", () => {
  it.each([
    { orb: "type", mode: "type" },
    { orb: "date", mode: "date" },
    { orb: "feeling", mode: "feeling" },
    { orb: "off", mode: "status" },
  ] as const)("$orb sets $mode", ({ orb, mode }) => {
    expect(sortOrbGrouping(orb)).toBe(mode);
  });

  it("shows no active orb for status grouping", () => {
    expect(activeSortOrb("status")).toBeNull();
    expect(activeSortOrb("date")).toBe("date");
  });

  it("draws a closed hexagon starting at its top corner", () => {
    const path = roundedHexagonPath(100);
    expect(path.startsWith("M")).toBe(true);
    expect(path.match(/Q/g)).toHaveLength(6);
    expect(path).toContain("Q50 4 ");
    expect(path.endsWith("Z")).toBe(true);
  });
});

describe("column renaming", () => {
  const chrome = { ...defaultBoardChrome, labelOverrides: { "status:noted": "Inbox" } };

  it.each([
    { text: "  Later  ", expected: { "status:noted": "Inbox", "status:tracking": "Later" }, column: "status:tracking" },
    { text: "   ", expected: {}, column: "status:noted" },
  ])("saving $text on $column", ({ text, column, expected }) => {
    expect(renameColumnLabel(chrome, column, text)).toEqual({ labelOverrides: expected });
  });

  it("shows the override, else the column's own label", () => {
    expect(columnLabel({ id: "status:noted", label: "NOTED" }, chrome.labelOverrides)).toBe("Inbox");
    expect(columnLabel({ id: "status:resolved", label: "RESOLVED" }, chrome.labelOverrides)).toBe("RESOLVED");
  });
});

describe("dropping a card on a column", () => {
  const columns: ColumnMeta[] = ["noted", "to-discuss", "tracking", "resolved"].map((status, k) => ({
    id: `status:${status}`,
    label: status,
    status,
    x: 32 + k * 239.25,
    width: 219.25,
    count: 0,
  }));
  it.each([
    { case: "another status column", groupingMode: "status", trackedIndex: 2, releaseX: 560, itemStatus: undefined, expected: "tracking" },
    { case: "its own column", groupingMode: "status", trackedIndex: 0, releaseX: 100, itemStatus: "noted", expected: null },
    { case: "type grouping", groupingMode: "type", trackedIndex: 2, releaseX: 560, itemStatus: "noted", expected: null },
    { case: "between columns", groupingMode: "status", trackedIndex: 2, releaseX: 260, itemStatus: "noted", expected: null },
    { case: "no column tracked", groupingMode: "status", trackedIndex: -1, releaseX: 560, itemStatus: "noted", expected: null },
  ] as const)("on $case", ({ groupingMode, trackedIndex, releaseX, itemStatus, expected }) => {
    expect(dropStatus({ groupingMode, columns, trackedIndex, releaseX, itemStatus })).toBe(expected);
  });
});
