// The lateness sheet: past lateness as a small chart, and a slider that logs only on the session day.
import { animate, motion, useMotionValue } from "motion/react";
import { useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import type { BoardItem } from "../../records/boardItem";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import { WidgetSheet } from "../frame/WidgetOverlay";
import { isolatedPressProps } from "../frame/pressIsolation";
import { widgetMonoFont } from "../frame/widgetSurfaces";
import { sliderKeyValue } from "../sliderKeys";
import { toneTextProps as tone } from "../widgetTone";
import { appendLateness, appointmentAccent, fieldValueIso, latenessAt, latenessBandOf, latenessMax, latenessPoints, latenessStart, localFieldValue } from "./appointmentRules";

type Props = { item: BoardItem; onUpdate: (patch: Partial<BoardItem>) => void; open: boolean; onClose: () => void; sessionDay: boolean; atMs: number | null };

const snappy = { type: "spring", stiffness: 500, damping: 34 } as const;

function LatenessChart({ log }: { log: BoardItem["appointmentLatenessLog"] }) {
  const points = latenessPoints(log);
  if (points.length === 0) return <p className="flex h-[42px] items-center text-[10px] text-ink-secondary">no history yet</p>;
  const line = points.map((point, i) => `${i === 0 ? "M" : "L"} ${point.x} ${point.y}`).join(" ");
  return (
    <svg data-lateness-chart viewBox="0 -6 100 34" preserveAspectRatio="none" className="h-[42px] w-full" aria-label="past lateness" role="img">
      <path d={`${line} L ${points.at(-1)?.x} 28 L ${points[0].x} 28 Z`} fill={`${appointmentAccent}1f`} />
      <path d={line} fill="none" stroke={appointmentAccent} strokeWidth={1} vectorEffect="non-scaling-stroke" />
      {points.map((point, i) => (
        <g key={i}>
          <circle cx={point.x} cy={point.y} r={2} fill={appointmentAccent} />
          <text x={point.x} y={point.y - 3} fontSize={6} textAnchor="middle" fill="#475569">
            {point.mins}m
          </text>
        </g>
      ))}
    </svg>
  );
}

export function LatenessSheet({ item, onUpdate, open, onClose, sessionDay, atMs }: Props) {
  const reduced = usePrefersReducedMotion();
  const [value, setShown] = useState(latenessStart);
  const latest = useRef(latenessStart);
  const setValue = (next: number) => {
    latest.current = next;
    setShown(next);
  };
  const [rescheduling, setRescheduling] = useState(false);
  const pressing = useRef(false);
  const sliderRef = useRef<HTMLDivElement>(null);
  const shake = useMotionValue(0);
  const band = latenessBandOf(value);
  const log = (mins: number) => onUpdate({ appointmentLatenessLog: appendLateness(item.appointmentLatenessLog, { ts: new Date().toISOString(), mins }) as BoardItem["appointmentLatenessLog"] });
  const refuse = () => void (reduced ? undefined : animate(shake, [-6, 6, -4, 4, -2, 0], { duration: 0.36 }));
  const setFrom = (clientX: number) => {
    const rect = sliderRef.current?.getBoundingClientRect();
    if (rect) setValue(latenessAt(clientX, rect.left, rect.width));
  };
  // Release and the loss of capture that follows it both end a press: only the first one logs.
  const end = () => {
    if (!pressing.current) return;
    pressing.current = false;
    log(latest.current);
  };
  const press = isolatedPressProps<HTMLDivElement>({
    onPointerDownCapture: (event: PointerEvent<HTMLDivElement>) => {
      if (!sessionDay) return refuse();
      event.currentTarget.setPointerCapture(event.pointerId);
      pressing.current = true;
      setFrom(event.clientX);
    },
  });
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const next = sliderKeyValue(event.key, value, latenessMax);
    if (next === null) return;
    event.preventDefault();
    event.stopPropagation();
    if (!sessionDay) return refuse();
    if (next === value) return;
    setValue(next);
    log(next);
  };
  const fill = sessionDay ? band.tone : "#94a3b8";

  return (
    <WidgetSheet open={open} onClose={onClose} label="lateness">
      <div className="flex items-baseline justify-between">
        <span className={`text-[10px] font-bold uppercase ${tone(appointmentAccent).className}`} style={tone(appointmentAccent).style}>
          lateness
        </span>
        <span className="text-[9px] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
          {sessionDay ? "TODAY · LIVE" : "PREVIEW"}
        </span>
      </div>
      <LatenessChart log={item.appointmentLatenessLog} />
      <motion.div
        ref={sliderRef}
        role="slider"
        tabIndex={0}
        aria-label="minutes late"
        aria-valuemin={0}
        aria-valuemax={latenessMax}
        aria-valuenow={value}
        aria-valuetext={sessionDay ? `${value} minutes, ${band.line}` : "not session day"}
        aria-disabled={!sessionDay}
        data-lateness-slider
        {...press}
        onPointerMove={(event) => {
          if (pressing.current) setFrom(event.clientX);
        }}
        onPointerUp={end}
        onPointerCancel={end}
        onLostPointerCapture={end}
        onKeyDown={onKeyDown}
        className={`relative h-9 shrink-0 touch-none select-none overflow-hidden rounded-[14px] border ${sessionDay ? "" : "cursor-not-allowed"}`}
        style={{ x: shake, background: sessionDay ? `${band.tone}1a` : "#f1f5f9", borderColor: sessionDay ? `${band.tone}55` : "#e2e8f0", opacity: sessionDay ? 1 : 0.78 }}
      >
        <motion.div
          className="absolute inset-y-0 left-0"
          animate={{ width: `${(value / latenessMax) * 100}%` }}
          transition={reduced ? { duration: 0 } : snappy}
          style={{ background: fill, opacity: sessionDay ? 0.85 : 0.4 }}
        />
        <span className="absolute inset-0 flex items-center justify-between px-3 text-[11px] font-bold text-white mix-blend-difference" style={{ fontFamily: widgetMonoFont }}>
          <span>{sessionDay ? band.face : "(╬ ಠ益ಠ)"}</span>
          <span>{sessionDay ? `${value}m` : "not session day"}</span>
        </span>
      </motion.div>
      <p data-lateness-line className="mt-1 text-[11px] text-ink-secondary">
        {sessionDay ? band.line : "come back the day of — slider only logs real data"}
      </p>
      <div className="relative mt-auto flex justify-between">
        <button
          type="button"
          {...isolatedPressProps({ onClick: () => setRescheduling(true) })}
          className={`rounded-pill px-3 py-1 text-[10px] font-bold uppercase tracking-[0.16em] ${tone(appointmentAccent).className}`}
          style={{ ...tone(appointmentAccent).style, background: `${appointmentAccent}12`, border: `1.5px solid ${appointmentAccent}28` }}
        >
          reschedule
        </button>
        <button type="button" {...isolatedPressProps({ onClick: onClose })} className="rounded-pill px-3 py-1 text-[10px] font-bold uppercase tracking-[0.16em] text-ink-primary">
          done
        </button>
        {rescheduling && (
          <input
            type="datetime-local"
            aria-label="appointment time"
            autoFocus
            defaultValue={localFieldValue(atMs)}
            {...isolatedPressProps({})}
            onChange={(event) => {
              const iso = fieldValueIso(event.target.value);
              if (iso) onUpdate({ appointmentAt: iso });
            }}
            onBlur={() => setRescheduling(false)}
            onKeyDown={(event) => {
              event.stopPropagation();
              if (event.key === "Enter" || event.key === "Escape") event.currentTarget.blur();
            }}
            className="absolute inset-x-0 bottom-0 rounded-[10px] border border-ink-page-line bg-surface-paper px-2 py-1 text-[12px] text-ink-primary"
          />
        )}
      </div>
    </WidgetSheet>
  );
}
