// What every details tile receives, and the small pieces they share: the caption, the bar that
// grows once its tile has entered, and the numeral that counts up.
import { animate, motion } from "motion/react";
import { useEffect, useRef, type ReactNode } from "react";
import { monoCapsLabelClass } from "../ui/metroControls";
import { motionDurations, motionEasings, motionSprings } from "../ui/motion";
import type { ConversationChartActions } from "./chartActions";
import type { DetailDigest } from "./digests";
import { formatCount } from "./listPrices";

export interface DetailTileProps {
  digest: DetailDigest;
  entered: boolean;
  reduceMotion: boolean;
  actions: ConversationChartActions;
}

export function TileCaption({ children }: { children: ReactNode }) {
  return <span className={`block ${monoCapsLabelClass} text-ink-muted`}>{children}</span>;
}

/** A bar filled to `fill` (0 to 1), growing from `from` with the drop-settle spring once entered. */
export function GrowingBar({ fill, color, entered, reduceMotion, className, from = 0 }: { fill: number; color: string; entered: boolean; reduceMotion: boolean; className: string; from?: number }) {
  return (
    <span aria-hidden="true" className={`relative block overflow-hidden rounded-pill bg-ink-page-line ${className}`}>
      <motion.span
        className="absolute inset-y-0 left-0 block origin-left rounded-pill"
        style={{ width: "100%", background: color }}
        initial={{ scaleX: reduceMotion ? fill : from }}
        animate={{ scaleX: entered || reduceMotion ? fill : from }}
        transition={reduceMotion ? { duration: 0 } : motionSprings.dropSettle}
      />
    </span>
  );
}

/** A whole number counting up from 0 over the sweep once its tile has entered. */
export function CountUp({ value, entered, reduceMotion, className }: { value: number; entered: boolean; reduceMotion: boolean; className: string }) {
  const text = useRef<HTMLSpanElement>(null);
  const started = useRef(false);
  useEffect(() => {
    const element = text.current;
    if (!element) return;
    if (reduceMotion || started.current) {
      element.textContent = formatCount(value);
      return;
    }
    if (!entered) return;
    started.current = true;
    const run = animate(0, value, { duration: motionDurations.sweep, ease: motionEasings.out, onUpdate: (shown) => (element.textContent = formatCount(shown)) });
    return () => run.stop();
  }, [value, entered, reduceMotion]);
  return (
    <span ref={text} className={className}>
      {reduceMotion ? formatCount(value) : "0"}
    </span>
  );
}
