// The shared look of widget faces: paper, header, the add pill, choice chips and the chart card of
// a clinician back face.
import { Plus } from "lucide-react";
import { motion } from "motion/react";
import type { CSSProperties, ReactNode } from "react";
import { tautSpring } from "../../ui/motion";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import { toneTextProps as tone } from "../widgetTone";
import { isolatedPressProps } from "./pressIsolation";

export const widgetMonoFont = '"JetBrains Mono", ui-monospace, "SF Mono", monospace';

/** A colour written "#rrggbb" with a two-digit alpha added. */
const withAlpha = (color: string, alpha: string) => `${color}${alpha}`;

export function WidgetPaper({ children, className = "" }: { children?: ReactNode; className?: string }) {
  return <div className={`flex h-full w-full flex-col overflow-hidden rounded-[inherit] bg-surface-paper ${className}`}>{children}</div>;
}

export function WidgetHeader({ label, right, accent = "#cbd5e1" }: { label: string; right?: ReactNode; accent?: string }) {
  return (
    <div className="flex items-baseline justify-between">
      <span className="text-[10px] font-bold uppercase tracking-[0.2em] text-ink-secondary">{label}</span>
      {right !== undefined && (
        <span className={`text-[10px] font-bold ${tone(accent).className}`} style={{ fontFamily: widgetMonoFont, ...tone(accent).style }}>
          {right}
        </span>
      )}
    </div>
  );
}

export function WidgetAddButton({ accent, onClick, label = "add" }: { accent: string; onClick: () => void; label?: string }) {
  return (
    <button
      type="button"
      {...isolatedPressProps({ onClick })}
      className={`inline-flex items-center gap-1 rounded-pill text-[10px] font-bold uppercase tracking-[0.16em] ${tone(accent).className}`}
      style={{
        ...tone(accent).style,
        padding: "5px 11px 5px 8px",
        background: withAlpha(accent, "12"),
        border: `1.5px solid ${withAlpha(accent, "28")}`,
      }}
    >
      <Plus size={11} strokeWidth={2.8} aria-hidden />
      {label}
    </button>
  );
}

export type WidgetChoiceChipProps = {
  color: string;
  active?: boolean;
  delay?: number;
  onClick: () => void;
  small?: boolean;
  children: ReactNode;
};

export function WidgetChoiceChip({ color, active = false, delay = 0, onClick, small = false, children }: WidgetChoiceChipProps) {
  const reduced = usePrefersReducedMotion();
  const look: CSSProperties = active
    ? { color: "#fff", background: color, border: `1.5px solid ${color}` }
    : { color, background: withAlpha(color, "12"), border: `1.5px solid ${withAlpha(color, "28")}` };
  return (
    <motion.button
      type="button"
      aria-pressed={active}
      {...isolatedPressProps({ onClick })}
      initial={reduced ? false : { scale: 0.5, opacity: 0 }}
      animate={{ scale: 1, opacity: 1 }}
      transition={reduced ? { duration: 0 } : { ...tautSpring, delay }}
      whileHover={reduced ? undefined : { scale: 1.08 }}
      whileTap={reduced ? undefined : { scale: 0.92 }}
      className="rounded-pill tracking-[0.06em]"
      style={{ ...look, fontSize: small ? 10 : 11, padding: small ? "4px 10px" : "6px 14px" }}
    >
      {children}
    </motion.button>
  );
}

export function ChartCard({ label, accent, right, children }: { label: string; accent: string; right?: ReactNode; children?: ReactNode }) {
  const reduced = usePrefersReducedMotion();
  return (
    <div className="flex h-full w-full flex-col overflow-hidden rounded-[inherit] bg-surface-paper" style={{ padding: "16px 16px 12px" }}>
      <div className="flex items-center gap-2">
        <motion.span
          aria-hidden
          className="h-2 w-2 rounded-full"
          style={{ background: accent }}
          animate={reduced ? undefined : { scale: [1, 1.18, 1], opacity: [0.85, 1, 0.85] }}
          transition={{ duration: 2.4, repeat: Infinity, ease: "easeInOut" }}
        />
        <span className="text-[11px] font-bold uppercase tracking-[0.2em] text-ink-primary">{label}</span>
        {right !== undefined && (
          <span className={`ml-auto text-[11px] ${tone(accent).className}`} style={{ fontFamily: widgetMonoFont, ...tone(accent).style }}>
            {right}
          </span>
        )}
      </div>
      <div className="min-h-0 flex-1">{children}</div>
    </div>
  );
}
