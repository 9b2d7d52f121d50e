// The board deck's geometry and gestures: where each board lane rests, which card a press hits,
// when a press becomes a drag or a tap, and what the deck's keys do. Pure, tested without a browser.
import type { Rect, Viewport } from "../ui/geometry";
import { dockCardRadius } from "../ui/geometry";
import { clamp, snapIndex } from "../ui/motion";
import type { DeckLaneBand, DeckLaneRecord, DeckPeek } from "./deckLanePose";

export interface BoardCardFrame {
  cardWidth: number;
  cardHeight: number;
  stride: number;
  centerX: number;
  radius: number;
}

/** The dock geometry the deck peeks into; the canvas world's dock and collapsed cards. */
export interface BoardDeckDock {
  cardWidth: number;
  cardHeight: number;
  stride: number;
  centerX: number;
  collapsed: { cardWidth: number; cardHeight: number; stride: number; centerX: number };
}

export const dragStartPx = 12;
export const tapSlopPx = 10;
/** Below this deck progress only the open board's card takes a press. */
export const openCardOnlyBelow = 0.9;

export function boardLaneStride(viewportHeight: number): number {
  return Math.max(640, viewportHeight + 120);
}

export function boardDeckCameraY(openIndex: number, laneStride: number): number {
  return -Math.max(0, openIndex) * laneStride;
}

export function boardDeckBand(frame: BoardCardFrame, viewport: Viewport, readingRect: Rect | null, dock: BoardDeckDock | null): { band: DeckLaneBand; railScale: number } {
  const rect = readingRect ?? { x: 0, y: 0, width: viewport.width, height: viewport.height };
  const width = Math.max(1, rect.width);
  const railScale = frame.cardWidth / width;
  const height = frame.cardWidth === 0 ? rect.height : (width * frame.cardHeight) / frame.cardWidth;
  const radius = railScale === 0 ? frame.radius : frame.radius / railScale;
  const dockRadius = dock ? dockCardRadius / Math.max(0.000001, dock.cardWidth / width) : radius;
  return { band: { top: rect.y + (rect.height - height) / 2, height, left: rect.x, width, radius, dockRadius }, railScale };
}

export function boardLaneRecords(options: {
  boardIds: readonly string[];
  openBoardId: string | null;
  mode: "dock" | "column";
  frame: BoardCardFrame;
  viewport: Viewport;
  readingRect: Rect | null;
  dock: BoardDeckDock | null;
  peekTopPad: number;
}): Map<string, DeckLaneRecord> {
  const { frame, viewport, readingRect, dock, mode } = options;
  const { band, railScale } = boardDeckBand(frame, viewport, readingRect, dock);
  const width = band.width;
  const records = new Map<string, DeckLaneRecord>();
  options.boardIds.forEach((id, index) => {
    const peek: DeckPeek | null =
      mode === "dock" && dock
        ? {
            index,
            topPad: options.peekTopPad,
            cardWidth: dock.cardWidth,
            cardHeight: dock.cardHeight,
            stride: dock.stride,
            dockCenterX: dock.centerX,
            scale: dock.cardWidth / width,
            collapsed: { ...dock.collapsed, scale: dock.collapsed.cardWidth / width },
          }
        : null;
    records.set(id, {
      mode,
      railIndex: index,
      railStride: frame.stride,
      railScale,
      railCenterX: frame.centerX,
      pinned: false,
      peek,
      viewport,
      convScroll: 0,
      band,
      restMode: id === options.openBoardId ? "thread" : "hidden",
      tile: null,
    });
  });
  return records;
}

export function boardDeckScrollHeight(count: number, stride: number, viewportHeight: number): number {
  return Math.max(0, count - 1) * stride + viewportHeight;
}

export function pressedSlot(pointerY: number, viewportHeight: number, scroll: number, stride: number): number {
  return stride > 0 ? Math.round((pointerY - viewportHeight / 2 + scroll) / stride) : 0;
}

export function pressHitsCard(options: { x: number; y: number; slot: number; frame: BoardCardFrame; viewportHeight: number; scroll: number }): boolean {
  const { x, y, slot, frame, viewportHeight, scroll } = options;
  const centreY = viewportHeight / 2 + slot * frame.stride - scroll;
  return Math.abs(x - frame.centerX) <= frame.cardWidth / 2 && Math.abs(y - centreY) <= frame.cardHeight / 2;
}

export type DragDecision = "wait" | "abandon" | "drag";

/** Before a drag starts: nothing within 12 px, a sideways gesture is abandoned, else it drags. */
export function dragDecision(dx: number, dy: number): DragDecision {
  if (Math.hypot(dx, dy) <= dragStartPx) return "wait";
  return Math.abs(dx) > Math.abs(dy) ? "abandon" : "drag";
}

export function dragTargetSlot(startSlot: number, dy: number, cameraScale: number, stride: number, count: number): number {
  if (!(stride > 0)) return startSlot;
  return clamp(Math.round(startSlot + dy / Math.max(0.001, cameraScale) / stride), 0, Math.max(0, count - 1));
}

export function releaseOpens(dx: number, dy: number): boolean {
  return Math.abs(dx) <= tapSlopPx && Math.abs(dy) <= tapSlopPx;
}

export type DeckKeyAction =
  | { kind: "snap"; slot: number }
  | { kind: "reorder"; from: number; to: number }
  | { kind: "open"; slot: number }
  | { kind: "delete"; slot: number }
  | { kind: "none" };

export function deckKeyAction(key: string, altKey: boolean, scroll: number, stride: number, count: number): DeckKeyAction {
  if (count <= 0) return { kind: "none" };
  const slot = snapIndex(scroll, stride, count);
  const last = count - 1;
  if (altKey && (key === "ArrowUp" || key === "ArrowDown")) {
    const to = slot + (key === "ArrowUp" ? -1 : 1);
    return to < 0 || to > last ? { kind: "none" } : { kind: "reorder", from: slot, to };
  }
  switch (key) {
    case "ArrowDown":
    case "ArrowRight":
      return { kind: "snap", slot: Math.min(last, slot + 1) };
    case "ArrowUp":
    case "ArrowLeft":
      return { kind: "snap", slot: Math.max(0, slot - 1) };
    case "Home":
      return { kind: "snap", slot: 0 };
    case "End":
      return { kind: "snap", slot: last };
    case "Enter":
    case " ":
      return { kind: "open", slot };
    case "Delete":
    case "Backspace":
      return { kind: "delete", slot };
    default:
      return { kind: "none" };
  }
}
