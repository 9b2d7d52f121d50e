// "steps": today's count against the goal and the week's bars; nothing feeds it, so it is marked sample.
import { motion } from "motion/react";
import type { BoardItem } from "../../records/boardItem";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import { DisplayHead, SheetHead } from "../frame/displayPieces";
import { PixelText } from "../frame/PixelText";
import { WidgetSheet } from "../frame/WidgetOverlay";
import { WidgetTapFace } from "../frame/WidgetTapFace";
import { useWidgetSheet } from "../frame/useWidgetSheet";
import { widgetMonoFont, WidgetPaper } from "../frame/widgetSurfaces";
import { readSteps, shownSteps, stepsBars, stepsTone, stepsTrack, thousands } from "./stepsRules";

const ringLength = 2 * Math.PI * 26;

export function StepsWidget({ item }: { item: BoardItem }) {
  const reduced = usePrefersReducedMotion();
  const sheet = useWidgetSheet();
  const { today, goal, progress } = readSteps(item);
  const track = stepsTrack(progress);
  const bars = stepsBars(item.stepsHistory, goal);
  return (
    <WidgetPaper className="relative">
      <WidgetTapFace onOpen={sheet.show} buttonRef={sheet.opener} className="gap-2 p-4">
        <DisplayHead label="steps" accent={stepsTone} />
        <span className="flex items-center gap-3">
          <span className="relative h-16 w-16 shrink-0">
            <svg viewBox="0 0 64 64" className="h-16 w-16 -rotate-90" aria-hidden>
              <circle cx={32} cy={32} r={26} fill="none" stroke="#e2e8f0" strokeWidth={6} />
              <motion.circle
                data-steps-ring={progress}
                cx={32}
                cy={32}
                r={26}
                fill="none"
                stroke={stepsTone}
                strokeOpacity={0.45}
                strokeWidth={6}
                strokeLinecap="round"
                strokeDasharray={ringLength}
                initial={reduced ? false : { strokeDashoffset: ringLength }}
                animate={{ strokeDashoffset: ringLength * (1 - progress) }}
                transition={reduced ? { duration: 0 } : { duration: 0.9 }}
              />
            </svg>
            <span aria-hidden className="absolute inset-0 flex items-center justify-center text-[18px]">
              👟
            </span>
          </span>
          <span className="flex flex-col gap-1">
            <PixelText text={shownSteps(today)} width={92} height={28} cell={4} />
            <span className="flex items-center gap-1 text-[9px] font-bold text-ink-secondary">
              OF <PixelText text={String(Math.round(goal))} width={36} height={10} color="#94a3b8" cell={2} /> · SAMPLE
            </span>
          </span>
        </span>
        <span data-steps-track aria-hidden className="whitespace-pre text-[10px] leading-tight text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
          {track.upper}
          {"\n"}
          {track.lower}
        </span>
        <span className="flex justify-between text-[9px] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
          <span>0</span>
          <span data-steps-share>SAMPLE · {track.shownShare}%</span>
          <span>{thousands(goal)}</span>
        </span>
      </WidgetTapFace>
      <WidgetSheet open={sheet.open} onClose={sheet.close} label="steps this week">
        <SheetHead label="steps · week" right={`goal ${thousands(goal)}`} accent={stepsTone} />
        <div className="mt-2 flex min-h-0 flex-1 items-end gap-1">
          {bars.map((bar) => (
            <div key={bar.key} className="flex h-full flex-1 flex-col items-center justify-end gap-0.5">
              <span className="text-[8px] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
                {(bar.count / 1000).toFixed(1)}k
              </span>
              <span className="w-full rounded-t" style={{ height: `${bar.height * 70}%`, background: bar.reached ? stepsTone : `${stepsTone}88`, boxShadow: bar.reached ? `0 0 8px ${stepsTone}88` : undefined }} />
              <span data-weekday className="text-[9px] font-bold text-ink-secondary">
                {bar.initial}
              </span>
            </div>
          ))}
        </div>
      </WidgetSheet>
    </WidgetPaper>
  );
}
