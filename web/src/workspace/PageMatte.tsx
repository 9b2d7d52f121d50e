// The board-coloured page around the conversation and the list: the viewport less two rounded
// holes, so the canvas shows through only where the reading panel and the dock panel are. It fades
// away as the deck opens. It is drawn as small fixed pieces around the holes (matteCover), each a
// layer of its own: one box over the whole window was composited again on every frame the desktop
// window drew, at a cost that follows its area.
import { animate, motion, useMotionValue, useTransform, type MotionValue } from "motion/react";
import { memo, useEffect, useRef, useState, type CSSProperties } from "react";
import type { Rect, Viewport } from "../ui/geometry";
import { surfaceRadius, tuckedPanelShift } from "../ui/geometry";
import { canvasSprings, deckRevealEdge } from "../ui/motion";
import { zLayers } from "../ui/zLayers";
import { matteCover, type MatteCorner } from "./matteCover";

export interface PageMatteProps {
  viewport: Viewport;
  sidebar: Rect;
  tucked: boolean;
  sidebarOffscreen: boolean;
  conversation: Rect;
  deckProgress: MotionValue<number>;
  reveal: MotionValue<number>;
  reducedMotion: boolean;
}

export function sidebarShift(sidebar: Rect, offscreen: boolean, tucked: boolean): number {
  if (offscreen) return -(sidebar.x + sidebar.width + 10);
  return tucked ? tuckedPanelShift(sidebar.width) : 0;
}

const board = "var(--color-surface-board)";
// Where the quarter circle's centre sits in a corner's square.
const arcCentre: Record<MatteCorner, string> = {
  "top-left": "100% 100%",
  "top-right": "0% 100%",
  "bottom-left": "100% 0%",
  "bottom-right": "0% 0%",
};

const piece = (rect: Rect): CSSProperties => ({ left: rect.x, top: rect.y, width: rect.width, height: rect.height, zIndex: zLayers.pageMatte });

/** The conversation hole and the list's shift, each following its target on the canvas spring. */
function useHoles(conversation: Rect, shift: number, reducedMotion: boolean): MotionValue<number>[] {
  const x = useMotionValue(conversation.x);
  const y = useMotionValue(conversation.y);
  const width = useMotionValue(conversation.width);
  const height = useMotionValue(conversation.height);
  const sidebarX = useMotionValue(shift);
  useEffect(() => {
    const targets: [MotionValue<number>, number][] = [
      [x, conversation.x],
      [y, conversation.y],
      [width, conversation.width],
      [height, conversation.height],
      [sidebarX, shift],
    ];
    const runs = targets.map(([value, target]) => {
      if (!reducedMotion) return animate(value, target, canvasSprings.object);
      value.set(target);
      return null;
    });
    return () => runs.forEach((run) => run?.stop());
  }, [x, y, width, height, sidebarX, conversation.x, conversation.y, conversation.width, conversation.height, shift, reducedMotion]);
  return [x, y, width, height, sidebarX];
}

function PageMatteView({ viewport, sidebar, tucked, sidebarOffscreen, conversation, deckProgress, reveal, reducedMotion }: PageMatteProps) {
  const opacity = useTransform([reveal, deckProgress], ([shown, progress]: number[]) => Math.min(shown, Math.max(0, 1 - progress / deckRevealEdge)));
  const [x, y, width, height, sidebarX] = useHoles(conversation, sidebarShift(sidebar, sidebarOffscreen, tucked), reducedMotion);
  const coverNow = () =>
    matteCover(
      viewport,
      [
        { x: x.get(), y: y.get(), width: width.get(), height: height.get() },
        { ...sidebar, x: sidebar.x + sidebarX.get() },
      ],
      surfaceRadius,
    );
  const [cover, setCover] = useState(coverNow);
  const redraw = useRef(coverNow);
  redraw.current = coverNow;
  // The holes' moves arrive together in one frame, so React draws the matte once for them.
  useEffect(() => {
    const stops = [x, y, width, height, sidebarX].map((value) => value.on("change", () => setCover(redraw.current())));
    return () => stops.forEach((stop) => stop());
  }, [x, y, width, height, sidebarX]);
  // The viewport and the list's bounds are not motion values: a change of either is drawn at once.
  useEffect(() => setCover(redraw.current()), [viewport, sidebar]);
  return (
    <div aria-hidden="true">
      {cover.rects.map((rect, index) => (
        <motion.div key={`rect-${index}`} className="pointer-events-none fixed" style={{ ...piece(rect), opacity, background: board }} />
      ))}
      {cover.corners.map((corner, index) => (
        <motion.div
          key={`corner-${index}`}
          className="pointer-events-none fixed"
          style={{
            ...piece(corner),
            opacity,
            background: `radial-gradient(circle at ${arcCentre[corner.corner]}, transparent ${corner.width - 0.5}px, ${board} ${corner.width + 0.5}px)`,
          }}
        />
      ))}
    </div>
  );
}

// Renders again only when its props change or its holes move, not with every streamed frame of the workspace.
export const PageMatte = memo(PageMatteView);
