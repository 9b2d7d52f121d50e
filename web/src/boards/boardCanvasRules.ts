// The board canvas's small rules: header folding, the orb choosers, column renaming and the drop
// of a card on another status column.
import type { ColumnMeta } from "../layout/layoutWorkspace";
import type { BoardChrome, GroupingMode } from "../records/workspace";
import { clamp, progressRamp } from "../ui/motion";

export interface Orb {
  id: string;
  name: string;
  linkId: string | null;
  color: string;
}

export const viewerOrbs: readonly Orb[] = [
  { id: "orrin", name: "ORRIN", linkId: "orrin", color: "#6366f1" },
  { id: "drvasko", name: "DR VASKO", linkId: "dr-vasko", color: "#f59e0b" },
  { id: "public", name: "Public", linkId: "public", color: "#64748b" },
  { id: "all", name: "All", linkId: null, color: "#1e293b" },
];

export const sortOrbs: readonly Orb[] = [
  { id: "type", name: "Type", linkId: null, color: "#0ea5e9" },
  { id: "date", name: "Date", linkId: null, color: "#f59e0b" },
  { id: "feeling", name: "Feeling", linkId: null, color: "#ec4899" },
  { id: "off", name: "Off", linkId: null, color: "#1e293b" },
];

export function sortOrbGrouping(orbId: string): GroupingMode {
  return orbId === "type" || orbId === "date" || orbId === "feeling" ? orbId : "status";
}

export function activeSortOrb(groupingMode: GroupingMode): string | null {
  return groupingMode === "status" ? null : groupingMode;
}

export function isOrbSelected(orbId: string, activeFilter: string | null): boolean {
  return activeFilter === null ? orbId === "all" : orbId === activeFilter;
}

export const headerFoldDistance = 260;

export function headerFold(scrollTop: number): number {
  return clamp(scrollTop / headerFoldDistance, 0, 1);
}

/** The orb picker hides its label past 0.62 of the fold and shows it again below 0.35. */
export function nextOrbIdle(wasIdle: boolean, fold: number): boolean {
  if (fold > 0.62) return true;
  if (fold < 0.35) return false;
  return wasIdle;
}

export function headerButtonPose(fold: number, index: number): { scale: number; y: number; labelOpacity: number } {
  const start = 0.06 * index;
  const ramp = progressRamp(fold, start, 1);
  return { scale: 1 - 0.5 * ramp, y: -18 * ramp, labelOpacity: 1 - progressRamp(fold, start, 0.5) };
}

export function boardTitlePose(buttonScale: number): { scale: number; opacity: number } {
  return { scale: 0.62 + (buttonScale - 0.5) * 0.76, opacity: 0.45 + (buttonScale - 0.5) * 1.1 };
}

export function headerBandOpacity(fold: number): number {
  return progressRamp(fold, 0, 0.34);
}

export function headerButtonGap(fold: number): number {
  return 16 - 10 * progressRamp(fold, 0, 1);
}

const round = (value: number) => Math.round(value * 100) / 100;

/** A hexagon with rounded corners in a square of the given size, its first corner at the top. */
export function roundedHexagonPath(size: number): string {
  const centre = size / 2;
  const radius = 0.46 * size;
  const cut = 0.28 * radius;
  const vertices = Array.from({ length: 6 }, (_, k) => {
    const angle = ((k * 60 - 90) * Math.PI) / 180;
    return { x: centre + radius * Math.cos(angle), y: centre + radius * Math.sin(angle) };
  });
  const toward = (from: { x: number; y: number }, to: { x: number; y: number }) => {
    const length = Math.hypot(to.x - from.x, to.y - from.y);
    return { x: from.x + ((to.x - from.x) / length) * cut, y: from.y + ((to.y - from.y) / length) * cut };
  };
  const parts = vertices.map((vertex, k) => {
    const before = toward(vertex, vertices[(k + 5) % 6]);
    const after = toward(vertex, vertices[(k + 1) % 6]);
    const lead = k === 0 ? "M" : "L";
    return `${lead}${round(before.x)} ${round(before.y)} Q${round(vertex.x)} ${round(vertex.y)} ${round(after.x)} ${round(after.y)}`;
  });
  return `${parts.join(" ")} Z`;
}

export interface OrbPickerSizes {
  button: number;
  orb: number;
  offsets: readonly { x: number; y: number }[];
  backdrop: number;
}

export function orbPickerSizes(narrow: boolean): OrbPickerSizes {
  const [dx, dy] = narrow ? [30, 32] : [44, 46];
  return {
    button: narrow ? 56 : 92,
    orb: narrow ? 44 : 66,
    offsets: [
      { x: -dx, y: -dy },
      { x: dx, y: -dy },
      { x: -dx, y: dy },
      { x: dx, y: dy },
    ],
    backdrop: narrow ? 140 : 200,
  };
}

/** The label overrides after a rename: blanks remove the override, so the column's own label returns. */
export function renameColumnLabel(chrome: BoardChrome, columnId: string, text: string): Pick<BoardChrome, "labelOverrides"> {
  const labelOverrides = { ...chrome.labelOverrides };
  const label = text.trim();
  if (label === "") delete labelOverrides[columnId];
  else labelOverrides[columnId] = label;
  return { labelOverrides };
}

export function columnLabel(column: Pick<ColumnMeta, "id" | "label">, overrides: Readonly<Record<string, string>>): string {
  return Object.hasOwn(overrides, column.id) ? overrides[column.id] : column.label;
}

export function columnIndexAt(columns: readonly Pick<ColumnMeta, "x" | "width">[], x: number): number {
  return columns.findIndex((column) => x >= column.x && x <= column.x + column.width);
}

/** The status a released card takes, or null when the drop changes nothing. */
export function dropStatus(options: {
  groupingMode: GroupingMode;
  columns: readonly ColumnMeta[];
  trackedIndex: number;
  releaseX: number;
  itemStatus: string | undefined;
}): string | null {
  const { groupingMode, columns, trackedIndex, releaseX, itemStatus } = options;
  if (groupingMode !== "status" || trackedIndex < 0) return null;
  if (columnIndexAt(columns, releaseX) < 0) return null;
  const status = columns[trackedIndex]?.status;
  return status !== undefined && status !== (itemStatus ?? "noted") ? status : null;
}
