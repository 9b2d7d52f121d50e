// The sensory weather: a vertical gauge of the current load beside a small text character that
// animates faster as the load rises. Dragging writes the level live and logs once on release.
import { motion } from "motion/react";
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import type { BoardItem } from "../../records/boardItem";
import { motionDurations, motionEasings, motionSprings } from "../../ui/motion";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import { TodayLogStrip } from "../frame/TodayLogStrip";
import { isolatedPressProps } from "../frame/pressIsolation";
import { WidgetHeader, WidgetPaper, widgetMonoFont } from "../frame/widgetSurfaces";
import { sliderKeyValue } from "../sliderKeys";
import { appendLogEntry } from "../widgetLog";
import { todayEntries } from "../widgetToday";
import { toneTextProps } from "../widgetTone";
import { defaultSensoryLevel, sensoryBandOf, sensoryLevelAt, sensoryTickMs } from "./sensoryBands";
import { sensoryCharacters } from "./sensoryCharacters";

type Props = { item: BoardItem; onUpdate: (patch: Partial<BoardItem>) => void };

const instant = { duration: 0 };
const fillSpring = { type: "spring", stiffness: 260, damping: 22, mass: 0.5 } as const;
const moveSpring = { ...motionSprings.snappy, mass: 0.7 };
const gaugeTicks = [0, 1, 2, 3, 4];

function useTick(level: number, still: boolean): number {
  const [tick, setTick] = useState(0);
  useEffect(() => {
    if (still) return;
    const timer = window.setInterval(() => setTick((t) => t + 1), sensoryTickMs(level));
    return () => window.clearInterval(timer);
  }, [level, still]);
  return tick;
}

function useWidth<T extends HTMLElement>(): [React.RefObject<T | null>, number] {
  const ref = useRef<T>(null);
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    setWidth(element.getBoundingClientRect().width);
    const observer = new ResizeObserver(([entry]) => setWidth(entry.contentRect.width));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return [ref, width];
}

export function SensoryWidget({ item, onUpdate }: Props) {
  const reduced = usePrefersReducedMotion();
  const level = item.sensoryLevel ?? defaultSensoryLevel;
  const band = sensoryBandOf(level);
  const tick = useTick(level, reduced);
  const [character, setCharacter] = useState(0);
  const [expanded, setExpanded] = useState(false);
  const dragged = useRef<number | null>(null);
  const gaugeRef = useRef<HTMLDivElement>(null);
  const [cardRef, width] = useWidth<HTMLDivElement>();
  const move = reduced ? instant : moveSpring;
  const fade = reduced ? instant : { duration: motionDurations.quick, ease: motionEasings.out };

  useEffect(() => {
    if (!expanded) return;
    const onKeyDown = (event: globalThis.KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.stopPropagation();
      setExpanded(false);
    };
    window.addEventListener("keydown", onKeyDown, true);
    return () => window.removeEventListener("keydown", onKeyDown, true);
  }, [expanded]);

  const setFrom = (clientY: number) => {
    const rect = gaugeRef.current?.getBoundingClientRect();
    const next = rect ? sensoryLevelAt(clientY, rect.top, rect.height) : null;
    if (next === null) return;
    dragged.current = next;
    onUpdate({ sensoryLevel: next });
  };
  const commit = (value: number) =>
    onUpdate({ sensoryLevel: value, sensoryLog: appendLogEntry(item.sensoryLog, { ts: new Date().toISOString(), value }) });
  const release = (event: PointerEvent<HTMLDivElement>) => {
    if (dragged.current === null) return;
    const value = dragged.current;
    dragged.current = null;
    if (event.currentTarget.hasPointerCapture(event.pointerId)) event.currentTarget.releasePointerCapture(event.pointerId);
    commit(value);
  };
  const press = isolatedPressProps<HTMLDivElement>({
    onPointerDownCapture: (event: PointerEvent<HTMLDivElement>) => {
      const rect = gaugeRef.current?.getBoundingClientRect();
      if (!rect || rect.height <= 0) return;
      event.currentTarget.setPointerCapture(event.pointerId);
      setExpanded(true);
      setFrom(event.clientY);
    },
  });
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const next = sliderKeyValue(event.key, level);
    if (next === null) return;
    event.preventDefault();
    event.stopPropagation();
    commit(next);
  };
  const rows = sensoryCharacters[character].rows(level, tick);

  return (
    <WidgetPaper>
      <div ref={cardRef} className="relative h-full w-full overflow-hidden p-4">
        <motion.div className="flex h-full flex-col pr-[56px]" animate={{ opacity: expanded ? 0 : 1 }} transition={fade} aria-hidden={expanded}>
          <WidgetHeader label="sensory" right={`${level}/100`} accent={band.tone} />
          <div className="h-[60px] shrink-0" />
          <div className="-mt-[54px] ml-[70px] min-w-0">
            <p className={`text-[20px] font-bold leading-tight ${toneTextProps(band.tone).className}`} style={toneTextProps(band.tone).style}>
              {band.label}
            </p>
            <p className="text-[12px] italic text-ink-secondary">{band.hint}</p>
          </div>
          <div className="mt-auto">
            <TodayLogStrip entries={todayEntries(item.sensoryLog)} renderGlyph={() => "▪"} emptyHint="first reading today" />
          </div>
        </motion.div>
        {expanded && (
          <motion.div
            data-sensory-cover
            className="absolute inset-0 z-[2] bg-surface-paper-translucent"
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            transition={fade}
            {...isolatedPressProps({ onClick: () => setExpanded(false) })}
          />
        )}
        <motion.div
          className="absolute left-[14px] top-[50px] z-[4]"
          animate={expanded ? { x: width / 2 - 155, y: 30, scale: 1.9 } : { x: 0, y: 0, scale: 1 }}
          transition={move}
        >
          <pre
            aria-hidden
            data-sensory-character
            className="m-0 text-[15px] font-semibold leading-[1.1] tracking-[0.02em]"
            style={{ fontFamily: widgetMonoFont, color: band.tone, transition: reduced ? undefined : "color 0.25s" }}
          >
            {rows.join("\n")}
          </pre>
          {/* The rows are a picture; the button over them carries the name. */}
          <button
            type="button"
            aria-label={`next character, now ${sensoryCharacters[character].name}`}
            {...isolatedPressProps({ onClick: () => !expanded && setCharacter((index) => (index + 1) % sensoryCharacters.length) })}
            className="absolute inset-0 rounded"
          />
        </motion.div>
        <motion.div
          ref={gaugeRef}
          role="slider"
          tabIndex={0}
          aria-label="sensory load"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={level}
          aria-valuetext={`${level}, ${band.label}`}
          data-sensory-gauge
          {...press}
          onPointerMove={(event) => dragged.current !== null && setFrom(event.clientY)}
          onPointerUp={release}
          onPointerCancel={release}
          onLostPointerCapture={release}
          onKeyDown={onKeyDown}
          className="absolute bottom-[14px] right-[14px] top-[14px] z-[3] w-[44px] touch-none select-none overflow-hidden bg-[#f1f5f9] outline outline-1 outline-[#0f172a14]"
          animate={{
            x: expanded ? -(width / 2 - 66) : 0,
            borderRadius: expanded ? 22 : 16,
            boxShadow: expanded ? `0 0 0 1.5px ${band.tone}55, 0 22px 44px -20px ${band.tone}77` : "0 0 0 0px transparent, 0 0 0 0 transparent",
          }}
          transition={move}
        >
          <motion.div className="absolute inset-x-0 bottom-0" style={{ background: band.tone }} animate={{ height: `${level}%` }} transition={reduced ? instant : fillSpring} />
          <div className="pointer-events-none absolute inset-x-0 bottom-[12px] top-[12px] flex flex-col items-center justify-between">
            {gaugeTicks.map((t) => (
              <span key={t} className="h-[2px] w-4 rounded-[2px] bg-white opacity-70 mix-blend-overlay" />
            ))}
          </div>
          <motion.span
            className="pointer-events-none absolute inset-x-0 bottom-1 text-center text-[9px]"
            style={{ fontFamily: widgetMonoFont, color: "#0f172a" }}
            animate={{ opacity: expanded ? 0 : 1 }}
            transition={reduced ? instant : { duration: 0.18 }}
          >
            {level}
          </motion.span>
        </motion.div>
        <motion.div
          className="pointer-events-none absolute inset-x-0 bottom-4 z-[3] text-center"
          initial={false}
          animate={{ opacity: expanded ? 1 : 0 }}
          transition={fade}
          aria-hidden={!expanded}
        >
          <p className="text-[10px] font-bold uppercase tracking-[0.18em] text-ink-secondary">{band.label}</p>
          <p className="text-[26px] font-bold text-ink-primary">
            {level}
            <span className="text-[14px] text-ink-secondary">/100</span>
          </p>
        </motion.div>
      </div>
    </WidgetPaper>
  );
}
