// "heart": a beating heart and the rate the item holds; nothing feeds it, so it says it is sample data.
import { motion } from "motion/react";
import type { BoardItem } from "../../records/boardItem";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import { AxisLabels, DisplayHead, SheetHead } from "../frame/displayPieces";
import { PixelText } from "../frame/PixelText";
import { WidgetSheet } from "../frame/WidgetOverlay";
import { WidgetTapFace } from "../frame/WidgetTapFace";
import { useWidgetSheet } from "../frame/useWidgetSheet";
import { widgetMonoFont, WidgetPaper } from "../frame/widgetSurfaces";
import { heartTone, readHeart, shownBpm, tracePath } from "./heartRules";

export function HeartWidget({ item }: { item: BoardItem }) {
  const reduced = usePrefersReducedMotion();
  const sheet = useWidgetSheet();
  const { average, current, periodS } = readHeart(item);
  const beat = reduced ? undefined : { scale: [1, 1.14, 0.97, 1] };
  const beatTiming = { duration: periodS, times: [0, 0.18, 0.36, 1], ease: "easeInOut" as const, repeat: Infinity };
  return (
    <WidgetPaper className="relative">
      <WidgetTapFace onOpen={sheet.show} buttonRef={sheet.opener} className="items-center gap-1 p-4">
        <DisplayHead label="heart" accent={heartTone} />
        <motion.span
          aria-hidden
          data-heart-beat={periodS}
          className="text-[88px] leading-none"
          style={{ color: heartTone, textShadow: `0 0 24px ${heartTone}66` }}
          animate={beat}
          transition={beatTiming}
        >
          ♥
        </motion.span>
        <span className="flex items-center gap-1">
          <PixelText text={String(shownBpm(current))} width={60} height={24} cell={4} />
          <span className="text-[10px] font-bold text-ink-secondary">BPM</span>
        </span>
        <span className="mt-auto text-[9px] tracking-[0.18em] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
          SAMPLE DATA
        </span>
      </WidgetTapFace>
      <WidgetSheet open={sheet.open} onClose={sheet.close} label="heart today">
        <SheetHead label="heart · today" right={`avg ${shownBpm(average)}`} accent={heartTone} />
        <div className="relative mt-2 min-h-0 flex-1">
          <motion.span aria-hidden className="absolute inset-0 flex items-center justify-center text-[80px] opacity-10" style={{ color: heartTone }} animate={beat} transition={beatTiming}>
            ♥
          </motion.span>
          <svg viewBox="0 0 100 40" preserveAspectRatio="none" className="relative h-full w-full" aria-hidden>
            {[0, 1, 2, 3, 4].map((i) => (
              <line key={`h${i}`} x1={0} x2={100} y1={i * 10} y2={i * 10} stroke={`${heartTone}10`} strokeWidth={0.5} />
            ))}
            {Array.from({ length: 10 }, (_, i) => (
              <line key={`v${i}`} y1={0} y2={40} x1={i * 10} x2={i * 10} stroke={`${heartTone}10`} strokeWidth={0.5} />
            ))}
            <path d={tracePath} fill="none" stroke={heartTone} strokeOpacity={0.25} strokeWidth={1} />
            <motion.path
              d={tracePath}
              fill="none"
              stroke={heartTone}
              strokeWidth={1.2}
              initial={reduced ? false : { pathLength: 0 }}
              animate={reduced ? { pathLength: 1, opacity: 1 } : { pathLength: [0, 1, 1, 0], opacity: [0.9, 1, 0.95, 0] }}
              transition={reduced ? { duration: 0 } : { duration: periodS * 6, times: [0, 0.92, 0.98, 1], ease: "linear", repeat: Infinity }}
            />
          </svg>
        </div>
        <AxisLabels labels={["07:00", "14:00", "22:00"]} />
      </WidgetSheet>
    </WidgetPaper>
  );
}
