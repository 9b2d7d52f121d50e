// "spoons": the day's energy budget, spent and restored one spoon at a time or set on a bar.
import { Minus, Plus } from "lucide-react";
import { motion } from "motion/react";
import { useRef, type KeyboardEvent, type PointerEvent } from "react";
import type { BoardItem } from "../../records/boardItem";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import { WidgetSheet } from "../frame/WidgetOverlay";
import { WidgetTapFace } from "../frame/WidgetTapFace";
import { isolatedPressProps } from "../frame/pressIsolation";
import { useWidgetSheet } from "../frame/useWidgetSheet";
import { WidgetHeader, WidgetPaper, widgetMonoFont } from "../frame/widgetSurfaces";
import { sliderKeyValue } from "../sliderKeys";
import { toneTextProps as tone } from "../widgetTone";
import { leftText, readSpoons, restoreOne, spendOne, spoonsAccent, spoonsLine, usedAtBar } from "./spoonsRules";

type Props = { item: BoardItem; onUpdate: (patch: Partial<BoardItem>) => void };

export function SpoonsWidget({ item, onUpdate }: Props) {
  const reduced = usePrefersReducedMotion();
  const sheet = useWidgetSheet();
  const barRef = useRef<HTMLDivElement>(null);
  const pressing = useRef(false);
  const spoons = readSpoons(item);
  const { total, used, left } = spoons;
  const setUsed = (next: number) => onUpdate({ spoonsUsed: next });
  const setFrom = (clientX: number) => {
    const rect = barRef.current?.getBoundingClientRect();
    if (rect) setUsed(usedAtBar(clientX, rect.left, rect.width, total));
  };
  const press = isolatedPressProps<HTMLDivElement>({
    onPointerDownCapture: (event: PointerEvent<HTMLDivElement>) => {
      event.currentTarget.setPointerCapture(event.pointerId);
      pressing.current = true;
      setFrom(event.clientX);
    },
  });
  const release = () => void (pressing.current = false);
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const next = sliderKeyValue(event.key, left, total);
    if (next === null) return;
    event.preventDefault();
    event.stopPropagation();
    if (next !== left) setUsed(total - next);
  };
  const accentText = tone(spoonsAccent);

  return (
    <WidgetPaper className="relative">
      <WidgetTapFace onOpen={sheet.show} buttonRef={sheet.opener} className="gap-1 p-4">
        <WidgetHeader label="spoons" right={`${left}/${total}`} accent={spoonsAccent} />
        <span className="flex items-baseline gap-1">
          <span className="text-[48px] font-bold leading-none text-ink-primary">{left}</span>
          <span className="text-[13px] text-ink-secondary">
            / {total} left
          </span>
        </span>
        <span data-spoon-glyphs aria-hidden className="flex flex-wrap text-[22px] leading-tight" style={{ fontFamily: widgetMonoFont }}>
          {Array.from({ length: total }, (_, i) => (
            <span
              key={i}
              className={`inline-block w-[18px] text-center ${i < used ? "" : accentText.className}`}
              style={{ ...(i < used ? { color: "#e2e8f0" } : accentText.style), transform: `scale(${i < used ? 0.92 : 1})`, transition: reduced ? "none" : "transform 0.18s" }}
            >
              {i < used ? "○" : "●"}
            </span>
          ))}
        </span>
        <span className="mt-auto flex items-baseline justify-between gap-2">
          <span data-spoons-line className="text-[12px] italic text-ink-secondary">
            {spoonsLine(left)}
          </span>
          <span className="shrink-0 text-[10px] font-bold uppercase text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
            tap to update
          </span>
        </span>
      </WidgetTapFace>
      <WidgetSheet open={sheet.open} onClose={sheet.close} label="spoons left">
        <div className="flex items-center justify-between">
          <span className="text-[10px] font-bold uppercase tracking-[0.2em] text-ink-secondary">spoons left</span>
          <button type="button" {...isolatedPressProps({ onClick: sheet.close })} className="rounded-pill px-3 py-1 text-[10px] font-bold uppercase tracking-[0.16em] text-ink-primary">
            done
          </button>
        </div>
        <p className="flex items-baseline gap-1">
          <span className={`text-[64px] font-bold leading-none ${accentText.className}`} style={accentText.style}>
            {left}
          </span>
          <span className="text-[14px] text-ink-secondary">/ {total}</span>
        </p>
        <div
          ref={barRef}
          role="slider"
          tabIndex={0}
          aria-label="spoons left"
          aria-valuemin={0}
          aria-valuemax={total}
          aria-valuenow={left}
          data-spoons-bar
          {...press}
          onPointerMove={(event) => {
            if (pressing.current && (event.buttons & 1) === 1) setFrom(event.clientX);
          }}
          onPointerUp={release}
          onPointerCancel={release}
          onLostPointerCapture={release}
          onKeyDown={onKeyDown}
          className="relative h-11 shrink-0 touch-none select-none overflow-hidden rounded-[14px] bg-[#f1f5f9]"
        >
          <motion.div
            className="absolute inset-y-0 left-0"
            animate={{ width: `${(left / total) * 100}%` }}
            transition={reduced ? { duration: 0 } : { duration: 0.16, ease: "easeOut" }}
            style={{ background: spoonsAccent }}
          />
          <div className="pointer-events-none absolute inset-0 flex items-center justify-between px-1">
            {Array.from({ length: total + 1 }, (_, i) => (
              <span key={i} className="h-3 w-[2px] rounded bg-white" />
            ))}
          </div>
        </div>
        <div className="mt-auto flex items-center justify-between">
          <button type="button" aria-label="spend one" {...isolatedPressProps({ onClick: () => setUsed(spendOne(spoons)) })} className="flex h-[38px] w-[38px] items-center justify-center rounded-full bg-[#e2e8f0] text-[#0f172a]">
            <Minus size={16} aria-hidden />
          </button>
          <span className="text-[12px] font-bold text-ink-primary" style={{ fontFamily: widgetMonoFont }}>
            {leftText(left)}
          </span>
          <button type="button" aria-label="restore one" {...isolatedPressProps({ onClick: () => setUsed(restoreOne(spoons)) })} className="flex h-[38px] w-[38px] items-center justify-center rounded-full text-[#0f172a]" style={{ background: spoonsAccent }}>
            <Plus size={16} aria-hidden />
          </button>
        </div>
      </WidgetSheet>
    </WidgetPaper>
  );
}
