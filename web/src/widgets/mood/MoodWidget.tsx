// The mood check-in: a spring slider with a face and a line for the band the value falls in.
import { animate, motion, useMotionValue, useMotionValueEvent, useTransform } from "motion/react";
import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import type { BoardItem } from "../../records/boardItem";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import { TodayLogStrip } from "../frame/TodayLogStrip";
import { WidgetChoiceTray } from "../frame/WidgetOverlay";
import { isolatedPressProps } from "../frame/pressIsolation";
import { WidgetChoiceChip, WidgetHeader, WidgetPaper, widgetMonoFont } from "../frame/widgetSurfaces";
import { sliderKeyValue } from "../sliderKeys";
import { appendLogEntry } from "../widgetLog";
import { todayEntries } from "../widgetToday";
import { toneTextProps } from "../widgetTone";
import { defaultMood, moodAimAt, moodBandOf, moodBands } from "./moodBands";

type Props = { item: BoardItem; onUpdate: (patch: Partial<BoardItem>) => void };

const valueSpring = { type: "spring", stiffness: 380, damping: 30 } as const;
const ticks = [1, 2, 3, 4, 5];

export function MoodWidget({ item, onUpdate }: Props) {
  const reduced = usePrefersReducedMotion();
  const stored = item.moodValue ?? defaultMood;
  const value = useMotionValue(stored);
  const [shown, setShown] = useState(Math.round(stored));
  const [trayOpen, setTrayOpen] = useState(false);
  const aimed = useRef<number | null>(null);
  const sliderRef = useRef<HTMLDivElement>(null);
  const fill = useTransform(value, (v) => Math.min(1, Math.max(0, v / 100)));
  useMotionValueEvent(value, "change", (v) => setShown(Math.round(v)));

  useEffect(() => {
    if (item.moodValue === undefined || Math.round(value.get()) === item.moodValue) return;
    value.jump(item.moodValue);
    setShown(Math.round(item.moodValue));
  }, [item.moodValue, value]);

  const band = moodBandOf(shown);
  const moveTo = (target: number) => (reduced ? value.set(target) : animate(value, target, valueSpring));
  const commit = (v: number) => onUpdate({ moodValue: v, moodLog: appendLogEntry(item.moodLog, { ts: new Date().toISOString(), value: v }) });

  const aim = (clientX: number) => {
    const rect = sliderRef.current?.getBoundingClientRect();
    if (!rect) return;
    const target = moodAimAt(clientX, rect.left, rect.width);
    aimed.current = target;
    moveTo(target);
  };
  // The aimed value is committed, not the spring's: a quick tap would otherwise log a mood short of the pointer.
  const release = () => {
    if (aimed.current === null) return;
    const v = Math.round(aimed.current);
    aimed.current = null;
    commit(v);
  };
  const press = isolatedPressProps<HTMLDivElement>({
    onPointerDownCapture: (event: PointerEvent<HTMLDivElement>) => {
      event.currentTarget.setPointerCapture(event.pointerId);
      aim(event.clientX);
    },
  });
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const next = sliderKeyValue(event.key, shown);
    if (next === null) return;
    event.preventDefault();
    event.stopPropagation();
    moveTo(next);
    commit(next);
  };
  const choose = (preset: number) => {
    moveTo(preset);
    commit(preset);
    setTrayOpen(false);
  };

  return (
    <WidgetPaper className="relative p-4">
      <WidgetHeader label="mood" right={`${shown}/100`} accent={band.tone} />
      <div className="flex flex-1 flex-col items-center justify-center gap-1">
        <button
          type="button"
          aria-label="change character"
          {...isolatedPressProps({ onClick: () => setTrayOpen(true) })}
          className={`whitespace-pre text-[56px] leading-none ${toneTextProps(band.tone).className}`}
          style={{
            ...toneTextProps(band.tone).style,
            fontFamily: widgetMonoFont,
            transformOrigin: "50% 70%",
            animation: reduced ? "none" : "prattlewickBunnyIdle 5.4s ease-in-out infinite, prattlewickBunnyBlink 6.8s ease-in-out infinite",
          }}
        >
          {band.face}
        </button>
        <p data-mood-line className="text-[15px] font-bold text-ink-primary">
          {band.line}
        </p>
      </div>
      <div
        ref={sliderRef}
        role="slider"
        tabIndex={0}
        aria-label="mood"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={shown}
        aria-valuetext={`${shown}, ${band.line}`}
        data-mood-slider
        {...press}
        onPointerMove={(event) => {
          if (aimed.current !== null && (event.buttons & 1) === 1) aim(event.clientX);
        }}
        onPointerUp={release}
        onPointerCancel={release}
        onLostPointerCapture={release}
        onKeyDown={onKeyDown}
        className="relative h-10 shrink-0 touch-none select-none overflow-hidden rounded-[14px] bg-[#f1f5f9]"
      >
        <motion.div className="absolute inset-0 origin-left" style={{ scaleX: fill, background: band.tone }} />
        <div className="pointer-events-none absolute inset-0 flex items-center justify-evenly">
          {ticks.map((tick) => (
            <span key={tick} className="h-[10px] w-[2px] rounded bg-white opacity-55 mix-blend-overlay" />
          ))}
        </div>
        <span
          className="pointer-events-none absolute right-3 top-1/2 -translate-y-1/2 text-[11px]"
          style={{ fontFamily: widgetMonoFont, color: "#0f172a" }}
        >
          {shown}
        </span>
      </div>
      <div className="mt-2 h-4 shrink-0">
        <TodayLogStrip entries={todayEntries(item.moodLog)} renderGlyph={(v) => moodBandOf(v).face} emptyHint="first entry of the day" />
      </div>
      <WidgetChoiceTray open={trayOpen} onClose={() => setTrayOpen(false)} label="mood faces">
        {moodBands.map((choice, index) => (
          <WidgetChoiceChip key={choice.face} color={choice.tone} active={choice.face === band.face} delay={0.03 * index} onClick={() => choose(choice.preset)}>
            <span style={{ fontFamily: widgetMonoFont }}>{choice.face}</span>
          </WidgetChoiceChip>
        ))}
      </WidgetChoiceTray>
    </WidgetPaper>
  );
}
