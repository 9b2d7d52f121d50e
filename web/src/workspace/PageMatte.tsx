// The board-coloured page around the conversation and the list: an SVG that fills the viewport
// through a mask with two rounded holes, so the canvas shows through only where the reading panel
// and the dock panel are. It fades away as the deck opens.
import { motion, useTransform, type MotionValue } from "motion/react";
import { memo, useId } from "react";
import type { Rect, Viewport } from "../ui/geometry";
import { surfaceRadius, tuckedPanelShift } from "../ui/geometry";
import { canvasSprings, deckRevealEdge } from "../ui/motion";
import { zLayers } from "../ui/zLayers";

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

function PageMatteView({ viewport, sidebar, tucked, sidebarOffscreen, conversation, deckProgress, reveal, reducedMotion }: PageMatteProps) {
  const maskId = `page-matte-${useId().replace(/:/g, "")}`;
  const opacity = useTransform([reveal, deckProgress], ([shown, progress]: number[]) => Math.min(shown, Math.max(0, 1 - progress / deckRevealEdge)));
  const transition = reducedMotion ? { duration: 0 } : canvasSprings.object;
  return (
    <motion.svg
      aria-hidden="true"
      className="pointer-events-none fixed top-0 left-0"
      width={viewport.width}
      height={viewport.height}
      style={{ zIndex: zLayers.pageMatte, opacity }}
    >
      <defs>
        <mask id={maskId} maskUnits="userSpaceOnUse" x={0} y={0} width={viewport.width} height={viewport.height}>
          <rect x={0} y={0} width={viewport.width} height={viewport.height} fill="white" />
          <motion.rect initial={false} animate={conversation} transition={transition} rx={surfaceRadius} fill="black" />
          <motion.g initial={false} animate={{ x: sidebarShift(sidebar, sidebarOffscreen, tucked) }} transition={transition}>
            <rect x={sidebar.x} y={sidebar.y} width={sidebar.width} height={sidebar.height} rx={surfaceRadius} fill="black" />
          </motion.g>
        </mask>
      </defs>
      <rect x={0} y={0} width={viewport.width} height={viewport.height} fill="var(--color-surface-board)" mask={`url(#${maskId})`} />
    </motion.svg>
  );
}

// Renders again only when its props change, not with every streamed frame of the workspace.
export const PageMatte = memo(PageMatteView);
