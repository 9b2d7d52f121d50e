// The library boards as full-screen lanes that fold into cards on a snapping rail: scrolled,
// tapped open, dragged into a new order or deleted by keyboard. The lanes pose themselves from
// motion values; the deck renders only when its boards, its gesture or its props change.
import { animate, motion, useMotionValue, type AnimationPlaybackControls, type MotionValue } from "motion/react";
import { useCallback, useEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent, type ReactNode } from "react";
import type { CanvasWorld, Rect, Viewport } from "../ui/geometry";
import { canvasSprings, clamp, moveInList, scrollSnap, snapIndex } from "../ui/motion";
import { useDockCamera } from "../ui/useDockCamera";
import {
  boardDeckCameraY,
  boardDeckScrollHeight,
  boardLaneRecords,
  boardLaneStride,
  deckKeyAction,
  dragDecision,
  dragTargetSlot,
  openCardOnlyBelow,
  pressHitsCard,
  pressedSlot,
  releaseOpens,
  type BoardCardFrame,
  type BoardDeckDock,
} from "./boardDeckRules";
import { BoardDeckLanes } from "./BoardDeckLanes";
import type { LaneLife } from "./DeckLane";

export interface BoardDeckProps {
  /** The boards with their shown names. */
  boards: readonly DeckBoard[];
  renderBoard: (board: DeckBoard, active: boolean) => ReactNode;
  openBoardId: string | null;
  progress: MotionValue<number>;
  engaged: boolean;
  openSettled: boolean;
  viewport: Viewport;
  cardFrame: BoardCardFrame;
  onOpenBoard: (id: string) => void;
  onCloseBoard: () => void;
  onReorderBoard?: (id: string, toIndex: number) => void;
  onDeleteBoard?: (id: string) => void;
  obscured?: boolean;
  mode: "dock" | "column";
  railWorld: CanvasWorld | null;
  readingRect: Rect | null;
  peekReveal?: MotionValue<number>;
  peekScroll?: MotionValue<number>;
  dockCollapse?: MotionValue<number>;
  peekTopPad?: number;
  dyingBoardId?: string | null;
  arrivingBoardId?: string | null;
  reduceMotion?: boolean;
}

export interface DeckBoard {
  id: string;
  name: string;
}

type Gesture = { boardId: string; x: number; y: number; pointerId: number; startSlot: number; dragging: boolean; target: number };

function dockOf(world: CanvasWorld | null): BoardDeckDock | null {
  if (!world) return null;
  const { dock, collapsed } = world;
  return {
    cardWidth: dock.cardWidth,
    cardHeight: dock.cardHeight,
    stride: dock.stride,
    centerX: dock.centerX,
    collapsed: { cardWidth: collapsed.cardWidth, cardHeight: collapsed.cardHeight, stride: collapsed.stride, centerX: collapsed.centerX },
  };
}

export function BoardDeck(props: BoardDeckProps) {
  const { boards, openBoardId, progress, engaged, viewport, cardFrame, mode, railWorld, reduceMotion = false, obscured = false } = props;
  const stride = cardFrame.stride;
  const count = boards.length;
  const laneStride = boardLaneStride(viewport.height);
  const zero = useMotionValue(0);
  const peekReveal = props.peekReveal ?? zero;
  const peekScroll = props.peekScroll ?? zero;
  const dockCollapse = props.dockCollapse ?? zero;
  const scrollerY = useMotionValue(0);
  const cameraY = useMotionValue(0);
  const dragX = useMotionValue(0);
  const dragY = useMotionValue(0);
  const pressedLaneId = useMotionValue<string | null>(null);
  const railChangeOrigin = useMotionValue<number | null>(null);
  const scroller = useRef<HTMLDivElement>(null);
  const gesture = useRef<Gesture | null>(null);
  const snapping = useRef<AnimationPlaybackControls | null>(null);
  const settleTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const [drag, setDrag] = useState<{ boardId: string; target: number } | null>(null);
  // The window listeners read the latest callbacks without being added again on every render.
  const latest = useRef(props);
  latest.current = props;
  const dockEnabled = mode === "dock" && railWorld !== null;
  const camera = useDockCamera({ world: railWorld, viewport, progress, scrollerY, peekScroll, dockCollapse, enabled: dockEnabled });

  const ids = useMemo(() => boards.map((board) => board.id), [boards]);
  const railOrder = useMemo(() => (drag ? moveInList(ids, drag.boardId, drag.target) : ids), [ids, drag]);
  const openIndex = ids.indexOf(openBoardId ?? "");
  const records = useMemo(
    () =>
      boardLaneRecords({
        boardIds: railOrder,
        openBoardId,
        mode,
        frame: cardFrame,
        viewport,
        readingRect: props.readingRect,
        dock: mode === "dock" ? dockOf(railWorld) : null,
        peekTopPad: props.peekTopPad ?? 0,
      }),
    [railOrder, openBoardId, mode, cardFrame, viewport, props.readingRect, railWorld, props.peekTopPad],
  );

  useEffect(() => {
    cameraY.set(boardDeckCameraY(openIndex, laneStride));
    // Every derived position is computed again for the new open board.
    const p = progress.get();
    progress.set(p + 1e-6);
    progress.set(p);
  }, [cameraY, openIndex, laneStride, progress]);

  useEffect(() => {
    const changing = props.dyingBoardId ?? props.arrivingBoardId;
    if (changing) {
      const index = railOrder.indexOf(changing);
      railChangeOrigin.set(index < 0 ? null : index);
    }
  }, [props.dyingBoardId, props.arrivingBoardId, railOrder, railChangeOrigin]);

  const snapTo = useCallback(
    (slot: number, instant = false) => {
      const element = scroller.current;
      if (!element) return;
      const target = clamp(Math.round(slot), 0, Math.max(0, count - 1)) * stride;
      snapping.current?.stop();
      if (reduceMotion || instant) {
        element.scrollTop = target;
        scrollerY.set(target);
        return;
      }
      const run = animate(element.scrollTop, target, { ...canvasSprings.settle, onUpdate: (value) => (element.scrollTop = value) });
      snapping.current = run;
      void run.finished.then(() => {
        if (snapping.current === run) snapping.current = null;
      });
    },
    [count, stride, reduceMotion, scrollerY],
  );

  // The rail opens on the board that was being read; only when the deck engages, not on every
  // change of the open board while it is engaged.
  const openSlot = useRef(openIndex);
  openSlot.current = openIndex;
  useEffect(() => {
    if (engaged && openSlot.current >= 0) snapTo(openSlot.current, true);
  }, [engaged, snapTo]);

  useEffect(() => () => clearTimeout(settleTimer.current), []);

  const onScroll = () => {
    const element = scroller.current;
    if (!element) return;
    scrollerY.set(element.scrollTop);
    if (!engaged || reduceMotion || !(stride > 0) || snapping.current) return;
    clearTimeout(settleTimer.current);
    settleTimer.current = setTimeout(() => {
      const scroll = element.scrollTop;
      const slot = snapIndex(scroll, stride, count);
      if (Math.abs(scroll - slot * stride) >= scrollSnap.tolerance * stride) snapTo(slot);
    }, scrollSnap.settleDelayMs);
  };

  const settleDrag = useCallback(() => {
    if (reduceMotion) dragY.set(0);
    else animate(dragY, 0, canvasSprings.object);
  }, [dragY, reduceMotion]);

  const onDeckPointerDown = useCallback(
    (_id: string, event: ReactPointerEvent<HTMLDivElement>) => {
      if (!engaged || (event.pointerType === "mouse" && event.button !== 0)) return;
      const box = scroller.current?.getBoundingClientRect();
      const x = event.clientX - (box?.left ?? 0);
      const y = event.clientY - (box?.top ?? 0);
      const scroll = scrollerY.get();
      const slot = pressedSlot(y, viewport.height, scroll, stride);
      const boardId = railOrder[slot];
      if (boardId === undefined || !pressHitsCard({ x, y, slot, frame: cardFrame, viewportHeight: viewport.height, scroll })) {
        pressedLaneId.set(null);
        return;
      }
      if (progress.get() < openCardOnlyBelow && boardId !== openBoardId) return;
      pressedLaneId.set(boardId);
      event.stopPropagation();
      gesture.current = { boardId, x: event.clientX, y: event.clientY, pointerId: event.pointerId, startSlot: slot, dragging: false, target: slot };
    },
    [engaged, scrollerY, viewport.height, stride, railOrder, cardFrame, pressedLaneId, progress, openBoardId],
  );

  useEffect(() => {
    const end = () => {
      gesture.current = null;
      pressedLaneId.set(null);
    };
    const onMove = (event: PointerEvent) => {
      const current = gesture.current;
      if (!current || event.pointerId !== current.pointerId) return;
      const dx = event.clientX - current.x;
      const dy = event.clientY - current.y;
      if (!current.dragging) {
        const decision = dragDecision(dx, dy);
        if (decision === "wait") return;
        if (decision === "abandon" || !latest.current.onReorderBoard) return end();
        current.dragging = true;
      }
      const scale = Math.max(0.001, camera.scale.get());
      dragY.set(dy / scale);
      const target = dragTargetSlot(current.startSlot, dy, scale, stride, count);
      if (target !== current.target || !drag) {
        current.target = target;
        setDrag({ boardId: current.boardId, target });
      }
    };
    const onUp = (event: PointerEvent) => {
      const current = gesture.current;
      if (!current || event.pointerId !== current.pointerId) return;
      end();
      if (!current.dragging) {
        if (releaseOpens(event.clientX - current.x, event.clientY - current.y)) latest.current.onOpenBoard(current.boardId);
        return;
      }
      setDrag(null);
      if (current.target !== current.startSlot) {
        railChangeOrigin.set(current.target);
        latest.current.onReorderBoard?.(current.boardId, current.target);
        dragY.set(dragY.get() - (current.target - current.startSlot) * stride);
      }
      settleDrag();
    };
    const onCancel = (event: PointerEvent) => {
      const current = gesture.current;
      if (!current || event.pointerId !== current.pointerId) return;
      end();
      setDrag(null);
      settleDrag();
    };
    window.addEventListener("pointermove", onMove);
    window.addEventListener("pointerup", onUp);
    window.addEventListener("pointercancel", onCancel);
    return () => {
      window.removeEventListener("pointermove", onMove);
      window.removeEventListener("pointerup", onUp);
      window.removeEventListener("pointercancel", onCancel);
    };
  }, [camera.scale, count, drag, dragY, pressedLaneId, railChangeOrigin, settleDrag, stride]);

  useEffect(() => {
    // Capture: the deck's keys act before the workspace's, and mark the key handled.
    const onNavigate = (event: KeyboardEvent) => {
      if (!engaged || event.defaultPrevented || event.metaKey || event.ctrlKey) return;
      const action = deckKeyAction(event.key, event.altKey, scrollerY.get(), stride, count);
      if (action.kind === "none") return;
      const { onDeleteBoard, onOpenBoard, onReorderBoard } = latest.current;
      if (action.kind === "delete" && !onDeleteBoard) return;
      event.preventDefault();
      if (action.kind === "snap") snapTo(action.slot);
      else if (action.kind === "open") onOpenBoard(railOrder[action.slot]);
      else if (action.kind === "delete") onDeleteBoard?.(railOrder[action.slot]);
      else {
        onReorderBoard?.(railOrder[action.from], action.to);
        snapTo(action.to);
      }
    };
    // Bubble: a picker or panel open on the board claims Escape first.
    const onEscape = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented || openBoardId === null) return;
      event.preventDefault();
      latest.current.onCloseBoard();
    };
    window.addEventListener("keydown", onNavigate, true);
    window.addEventListener("keydown", onEscape);
    return () => {
      window.removeEventListener("keydown", onNavigate, true);
      window.removeEventListener("keydown", onEscape);
    };
  }, [engaged, scrollerY, stride, count, railOrder, snapTo, openBoardId]);

  const railRegime = mode === "column" || engaged;
  const lifeOf = (id: string): LaneLife => (id === props.dyingBoardId ? "leaving" : id === props.arrivingBoardId ? "arriving" : "present");
  return (
    <div
      ref={scroller}
      data-rail-scroll
      role="region"
      aria-label="Library boards deck"
      tabIndex={engaged ? 0 : -1}
      className="rail-scroll absolute inset-0 [overflow-anchor:none] [scrollbar-width:none]"
      style={{ overflowY: engaged ? "auto" : "hidden", overflowX: "hidden" }}
      onScroll={onScroll}
    >
      {/* The lanes scroll with the content; each lane's pose takes the scroll back out while it reads. */}
      <div className="relative" style={{ height: boardDeckScrollHeight(count, stride, viewport.height) }}>
        <motion.div aria-hidden className="absolute inset-0 bg-surface-canvas" style={{ opacity: mode === "dock" ? progress : 1 }} />
        <motion.div className="absolute inset-x-0 top-0" style={{ height: viewport.height, x: camera.x, y: camera.y, scale: camera.scale, transformOrigin: "0 0" }}>
          <BoardDeckLanes
            boards={boards}
            records={records}
            openBoardId={openBoardId}
            railRegime={railRegime}
            engaged={engaged}
            interactive={props.openSettled && !obscured}
            lifeOf={lifeOf}
            draggedId={drag?.boardId ?? null}
            laneStride={laneStride}
            viewportHeight={viewport.height}
            motion={{ cameraY, progress, scrollerY, dragX, dragY, camScale: camera.scale, peekReveal, peekScroll, dockCollapse, pressedLaneId, railChangeOrigin }}
            onDeckPointerDown={onDeckPointerDown}
            renderBoard={props.renderBoard}
          />
        </motion.div>
      </div>
    </div>
  );
}
