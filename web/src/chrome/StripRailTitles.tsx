// The titles of the page strip's rails, crossing over as the strip moves between tabs.
import { motion, useTransform, type MotionValue } from "motion/react";
import { tabLabelMotion } from "../ui/navigation";
import { zLayers } from "../ui/zLayers";

export interface StripRailTitlesProps {
  rails: readonly { id: string; title: string }[];
  stripProgress: MotionValue<number>;
  opacity?: number;
  reduceMotion?: boolean;
}

function RailTitle({ title, index, stripProgress, reduceMotion }: { title: string; index: number; stripProgress: MotionValue<number>; reduceMotion: boolean }) {
  const opacity = useTransform(stripProgress, (progress) => tabLabelMotion(progress, index).opacity);
  const x = useTransform(stripProgress, (progress) => (reduceMotion ? 0 : tabLabelMotion(progress, index).x));
  return (
    <motion.span style={{ opacity, x }} className="absolute inset-0 grid place-items-center font-mono text-micro font-[850] uppercase text-ink-secondary">
      {title}
    </motion.span>
  );
}

export function StripRailTitles({ rails, stripProgress, opacity = 1, reduceMotion = false }: StripRailTitlesProps) {
  return (
    <div aria-hidden className="pointer-events-none fixed inset-x-0 top-0 h-14" style={{ zIndex: zLayers.stripChrome, opacity }}>
      {rails.map((rail, index) => (
        <RailTitle key={rail.id} title={rail.title} index={index} stripProgress={stripProgress} reduceMotion={reduceMotion} />
      ))}
    </div>
  );
}
