// A press on a deck card and what follows it: a tap selects the card, a drag up or down reorders
// it, a drag sideways takes it to the split view. The deck hook wires it to its state.
import { animate, type MotionValue } from "motion/react";
import type { CardMetrics, Viewport } from "../ui/geometry";
import { canvasSprings } from "../ui/motion";
import type { DeckReorder } from "./conversationRail";
import { splitDropPanes } from "./deckFrame";
import { deckDragMode, deckDragStartPx, deckSlotAt, reorderTargetSlot, withinDeckCard, type DeckDragMode } from "./deckState";

/** A deck card dragged sideways toward the split view, and the pane under it. */
export interface SplitDrag {
  id: string;
  target: number | null;
}

interface Gesture {
  id: string;
  fromSlot: number;
  pointerId: number;
  startX: number;
  startY: number;
  dragging: boolean;
  mode: DeckDragMode;
}

export interface DeckPointerHost {
  open(): boolean;
  splitIds(): readonly string[] | null;
  activeId(): string;
  viewport(): Viewport;
  scroller(): HTMLElement | null;
  frame(): CardMetrics | null;
  order(): readonly string[];
  progress: MotionValue<number>;
  pressedLaneId: MotionValue<string | null>;
  dragX: MotionValue<number>;
  dragY: MotionValue<number>;
  /** How much the deck magnifies its cards on screen. */
  dragScale(): number;
  reducedMotion(): boolean;
  stopScroll(): void;
  setReorder(reorder: DeckReorder | null | ((current: DeckReorder | null) => DeckReorder | null)): void;
  setSplitDrag(drag: SplitDrag | null): void;
  tap(id: string): void;
  reorder(id: string, to: number): void;
  dropOnPane(id: string, pane: number): void;
}

export function createDeckPointer(host: DeckPointerHost) {
  let gesture: Gesture | null = null;
  let swallowClick = false;

  const onDeckPointerDown = (_laneId: string, event: { clientX: number; clientY: number; pointerId: number; pointerType: string; button: number; stopPropagation(): void }) => {
    const frame = host.frame();
    const scroller = host.scroller();
    if (!host.open() || !frame || !scroller || (event.pointerType === "mouse" && event.button !== 0)) return;
    const box = scroller.getBoundingClientRect();
    const H = host.viewport().height;
    const point = { x: event.clientX - box.x, y: event.clientY - box.y };
    const slot = deckSlotAt(point.y, H, scroller.scrollTop, frame.stride);
    const pressed = host.order()[slot];
    if (!pressed) return;
    host.pressedLaneId.set(pressed);
    const card = { width: frame.cardWidth, height: frame.cardHeight, centerX: frame.centerX, stride: frame.stride };
    if (!withinDeckCard(point, slot, card, H, scroller.scrollTop) || (host.progress.get() < 0.9 && pressed !== host.activeId())) return;
    event.stopPropagation();
    host.stopScroll();
    gesture = { id: pressed, fromSlot: slot, pointerId: event.pointerId, startX: event.clientX, startY: event.clientY, dragging: false, mode: "reorder" };
    const paneAt = (clientX: number, clientY: number) => {
      const x = clientX - box.x;
      const y = clientY - box.y;
      return splitDropPanes(host.viewport(), host.splitIds(), pressed).findIndex((pane) => x >= pane.x && x <= pane.x + pane.width && y >= pane.y && y <= pane.y + pane.height);
    };
    const scale = () => Math.max(0.001, host.dragScale());

    const move = (moved: PointerEvent) => {
      if (!gesture || moved.pointerId !== gesture.pointerId) return;
      const dx = moved.clientX - gesture.startX;
      const dy = moved.clientY - gesture.startY;
      if (!gesture.dragging) {
        if (Math.hypot(dx, dy) < deckDragStartPx) return;
        gesture.dragging = true;
        gesture.mode = deckDragMode(dx, dy, host.splitIds() !== null);
      }
      host.dragX.set(dx / scale());
      host.dragY.set(dy / scale());
      const { id, fromSlot } = gesture;
      if (gesture.mode === "reorder") {
        const to = reorderTargetSlot(fromSlot, dy, frame.stride, host.order().length);
        host.setReorder((current) => (current?.to === to && current.id === id ? current : { id, to }));
      } else {
        const target = paneAt(moved.clientX, moved.clientY);
        host.setSplitDrag({ id, target: target >= 0 ? target : null });
      }
    };
    const end = (ended: PointerEvent) => {
      if (!gesture || ended.pointerId !== gesture.pointerId) return;
      const done = gesture;
      gesture = null;
      window.removeEventListener("pointermove", move);
      window.removeEventListener("pointerup", end);
      window.removeEventListener("pointercancel", end);
      host.pressedLaneId.set(null);
      // The click that follows the release belongs to the gesture.
      swallowClick = true;
      setTimeout(() => (swallowClick = false), 0);
      if (ended.type === "pointerup") {
        if (!done.dragging) host.tap(done.id);
        else if (done.mode === "reorder") {
          const to = reorderTargetSlot(done.fromSlot, ended.clientY - done.startY, frame.stride, host.order().length);
          if (to !== done.fromSlot) {
            host.reorder(done.id, to);
            // The card now stands at its new slot; its offset shrinks by the slots it moved.
            host.dragY.set(host.dragY.get() - ((to - done.fromSlot) * frame.stride) / scale());
          }
        } else {
          const target = paneAt(ended.clientX, ended.clientY);
          if (target >= 0) host.dropOnPane(done.id, target);
        }
      }
      host.setReorder(null);
      host.setSplitDrag(null);
      for (const offset of [host.dragX, host.dragY]) {
        if (host.reducedMotion()) offset.set(0);
        else animate(offset, 0, canvasSprings.object);
      }
    };
    window.addEventListener("pointermove", move);
    window.addEventListener("pointerup", end);
    window.addEventListener("pointercancel", end);
  };

  return {
    onDeckPointerDown,
    dragging: () => gesture?.dragging === true,
    /** True once for the click that ends a gesture. */
    takeSwallowedClick() {
      const swallowed = swallowClick;
      swallowClick = false;
      return swallowed;
    },
  };
}
