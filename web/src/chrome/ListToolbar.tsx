// The tiles above the conversation list. As the list scrolls they fold one after another
// into a compact strip; a folded strip opens again when pressed or focused.
import { motion, useSpring, useTransform, type MotionValue } from "motion/react";
import type { ReactNode } from "react";
import type { Rect } from "../ui/geometry";
import { motionDurations } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { hiddenChromeProps } from "./hiddenChrome";
import { toolbarFoldSpring, toolbarTilePose } from "./listToolbarGeometry";

export type ToolbarTile = { id: string; span: number; node: ReactNode };

export type ListToolbarProps = {
  tiles: readonly ToolbarTile[];
  layout: Readonly<Record<string, Rect>>;
  collapsedLayout: Readonly<Record<string, Rect>>;
  fold: MotionValue<number>;
  folded?: boolean;
  inset: number;
  hidden?: boolean;
  /** The tile whose place another surface has taken over. */
  vacated?: string | null;
  /** Another surface is passing over the toolbar. */
  passing?: boolean;
  onExpand: () => void;
};

export function ListToolbar({ tiles, layout, collapsedLayout, fold, folded = false, inset, hidden = false, vacated = null, passing = false, onExpand }: ListToolbarProps) {
  const reducedMotion = usePrefersReducedMotion();
  const smoothed = useSpring(fold, toolbarFoldSpring);
  const driven = reducedMotion ? fold : smoothed;
  const chrome = hiddenChromeProps(hidden);
  return (
    <motion.div
      className="absolute top-0"
      style={{ left: inset }}
      inert={chrome.inert}
      aria-hidden={chrome["aria-hidden"]}
      initial={false}
      animate={{ opacity: hidden ? 0 : 1 }}
      transition={{ duration: reducedMotion ? 0 : motionDurations.quick }}
      onFocusCapture={folded ? onExpand : undefined}
    >
      {tiles.map((tile, index) => {
        const rest = layout[tile.id];
        const collapsed = collapsedLayout[tile.id] ?? rest;
        if (!rest) return null;
        const look = tile.id === vacated ? { opacity: 0, scale: 0.86 } : passing ? { opacity: 0.26, scale: 0.94 } : { opacity: 1, scale: 1 };
        return (
          <FoldingTile key={tile.id} index={index} rest={rest} collapsed={collapsed} fold={driven} look={look} reducedMotion={reducedMotion} folded={folded} onExpand={onExpand}>
            {tile.node}
          </FoldingTile>
        );
      })}
    </motion.div>
  );
}

type FoldingTileProps = {
  index: number;
  rest: Rect;
  collapsed: Rect;
  fold: MotionValue<number>;
  look: { opacity: number; scale: number };
  reducedMotion: boolean;
  folded: boolean;
  onExpand: () => void;
  children: ReactNode;
};

// The tile clips its control, so the tile draws the control's focus ring.
function FoldingTile({ index, rest, collapsed, fold, look, reducedMotion, folded, onExpand, children }: FoldingTileProps) {
  const pose = useTransform(fold, (f) => toolbarTilePose(f, index, rest, collapsed));
  const x = useTransform(pose, (p) => p.x);
  const y = useTransform(pose, (p) => p.y);
  const width = useTransform(pose, (p) => p.width);
  const height = useTransform(pose, (p) => p.height);
  const borderRadius = useTransform(pose, (p) => p.radius);
  const backing = useTransform(pose, (p) => p.backing);
  return (
    <motion.div className="absolute left-0 top-0 overflow-hidden bg-surface-select has-[:focus-visible]:shadow-[var(--shadow-focus-ring)]" style={{ x, y, width, height, borderRadius }} initial={{ opacity: 0, scale: 0.82 }} animate={look} transition={{ duration: reducedMotion ? 0 : motionDurations.quick }}>
      <motion.div aria-hidden className="absolute inset-0 bg-surface-paper shadow-resting" style={{ opacity: backing, borderRadius }} />
      <div className="relative size-full" style={{ borderRadius: "inherit" }}>
        {children}
      </div>
      {folded ? <button type="button" tabIndex={-1} aria-hidden className="absolute inset-0 cursor-pointer opacity-0" onClick={onExpand} /> : null}
    </motion.div>
  );
}
