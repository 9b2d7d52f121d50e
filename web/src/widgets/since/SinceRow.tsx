// One "last time" row: scrubbed sideways to set how many days ago, or set by the arrow keys.
import { X } from "lucide-react";
import { motion } from "motion/react";
import { useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import { motionSprings } from "../../ui/motion";
import { RowEditor } from "../frame/RowEditor";
import { isolatedPressProps } from "../frame/pressIsolation";
import { widgetMonoFont } from "../frame/widgetSurfaces";
import { sliderKeyValue } from "../sliderKeys";
import { toneText } from "../widgetTone";
import { daysAtFraction, fillPercent, scrubMaxDays, scrubTicks, sinceCaption, sinceColor, sinceDaysText, sinceFace } from "./sinceRules";

export type SinceRowProps = {
  label: string;
  days: number;
  editing: boolean;
  dimmed: boolean;
  reduced: boolean;
  onScrub: (days: number | null) => void;
  onRelease: (days: number, moved: boolean) => void;
  onEdit: (text: string | null) => void;
  onStartEdit: () => void;
  onRemove: () => void;
};

const fractionAt = (event: PointerEvent<HTMLElement>) => {
  const rect = event.currentTarget.getBoundingClientRect();
  return rect.width > 0 ? Math.min(1, Math.max(0, (event.clientX - rect.left) / rect.width)) : 0;
};

export function SinceRow({ label, days, editing, dimmed, reduced, onScrub, onRelease, onEdit, onStartEdit, onRemove }: SinceRowProps) {
  const scrub = useRef<{ days: number; moved: boolean } | null>(null);
  const [scrubDays, setScrubDays] = useState<number | null>(null);
  const shown = scrubDays === null ? days : Math.round(scrubDays);
  const color = sinceColor(shown);
  // The row stays white in both themes, so its words take the tone deepened for white.
  const ink = toneText(color).light;
  const spring = reduced ? { duration: 0 } : motionSprings.snappy;

  const setScrub = (value: number | null) => {
    setScrubDays(value);
    onScrub(value === null ? null : Math.round(value));
  };
  // The release and the loss of capture both arrive; the first one ends the scrub.
  const end = () => {
    const current = scrub.current;
    if (!current) return;
    scrub.current = null;
    setScrub(null);
    onRelease(current.days, current.moved);
  };
  const press = isolatedPressProps<HTMLDivElement>({
    onPointerDownCapture: (event: PointerEvent<HTMLDivElement>) => {
      if ((event.target as HTMLElement).closest("input")) return;
      event.currentTarget.setPointerCapture(event.pointerId);
      if (editing) return;
      scrub.current = { days: daysAtFraction(fractionAt(event)), moved: false };
      setScrub(scrub.current.days);
    },
    onDoubleClick: onStartEdit,
  });
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (editing) return;
    const next = sliderKeyValue(event.key, Math.min(days, scrubMaxDays), scrubMaxDays);
    if (next === null) return;
    event.preventDefault();
    event.stopPropagation();
    onRelease(next, true);
  };

  return (
    <motion.div
      data-since-row={label}
      className="group relative shrink-0 overflow-hidden rounded-[16px] border bg-white"
      style={{
        height: scrubDays === null ? 44 : 56,
        transition: reduced ? undefined : "height 220ms cubic-bezier(.2,.7,.2,1)",
        borderColor: scrubDays === null ? "#0f172a0f" : `${color}66`,
        boxShadow: scrubDays === null ? "0 1px 2px rgba(15,23,42,0.05)" : `0 6px 18px -8px ${color}88`,
        zIndex: scrubDays === null ? undefined : 2,
      }}
      animate={{ opacity: dimmed ? 0 : 1, filter: dimmed ? "blur(6px)" : "blur(0px)", scale: scrubDays === null ? 1 : 1.04 }}
      transition={spring}
    >
      <div
        role="slider"
        tabIndex={0}
        aria-label={`${label}, days ago`}
        aria-valuemin={0}
        aria-valuemax={scrubMaxDays}
        aria-valuenow={Math.min(shown, scrubMaxDays)}
        aria-valuetext={sinceCaption(shown)}
        {...press}
        onPointerMove={(event) => {
          if (!scrub.current) return;
          scrub.current = { days: daysAtFraction(fractionAt(event)), moved: true };
          setScrub(scrub.current.days);
        }}
        onPointerUp={end}
        onPointerCancel={end}
        onLostPointerCapture={end}
        onKeyDown={onKeyDown}
        className="relative h-full w-full touch-none select-none rounded-[inherit]"
      >
        <motion.div className="absolute inset-y-0 left-0" style={{ background: `${color}1f` }} animate={{ width: `${fillPercent(shown)}%` }} transition={spring} />
        {scrubTicks.map((tick) => (
          <span key={tick} className="absolute inset-y-2 w-px bg-[#0f172a12]" style={{ left: `${fillPercent(tick)}%` }} />
        ))}
        <div className="relative flex h-full items-center gap-2 pl-3 pr-8">
          <div className="min-w-0 flex-1">
            {editing ? (
              <RowEditor initial={label} focusRing="ring-lime-300" onDone={onEdit} />
            ) : (
              <p className="truncate font-semibold text-[#0f172a]" style={{ fontSize: scrubDays === null ? 13 : 15 }}>
                {label}
              </p>
            )}
            {scrubDays !== null && (
              <p className="text-[10px] font-bold" style={{ fontFamily: widgetMonoFont, color: ink }}>
                {sinceCaption(shown)}
              </p>
            )}
          </div>
          <span
            className="shrink-0 rounded-pill px-2 py-0.5 text-[10.5px] font-bold"
            style={{ fontFamily: widgetMonoFont, color: ink, background: `${color}14`, border: `1.5px solid ${color}2e` }}
          >
            {sinceFace(shown)} {sinceDaysText(shown)}
          </span>
        </div>
      </div>
      <button
        type="button"
        aria-label="remove"
        {...isolatedPressProps({ onClick: onRemove })}
        className="absolute right-3 top-1/2 -translate-y-1/2 text-[#94a3b8] opacity-0 focus-visible:opacity-100 group-hover:opacity-100"
      >
        <X size={12} aria-hidden />
      </button>
    </motion.div>
  );
}
