import { Cloud, Cpu } from "lucide-react";
import { motion } from "motion/react";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import type { ConnectionStatus } from "./connectionStatus";
import { focusRingClass, monoCapsLabelClass, StatusIndicator } from "../ui/metroControls";

export const setupWorkspaceId = "connection-setup-workspace";

export function ConnectionGlyph({ local, active }: { local: boolean; active: boolean }) {
  const reduced = usePrefersReducedMotion();
  const drifting = active && !reduced;
  const Icon = local ? Cpu : Cloud;
  return (
    <span aria-hidden="true" className={`relative flex size-12 shrink-0 items-center justify-center overflow-hidden rounded-[18px] bg-surface-canvas ${active ? "shadow-floating" : ""}`}>
      <motion.span
        className="absolute inset-0 opacity-20"
        style={{ background: "radial-gradient(circle, var(--color-brand-accent) 0%, transparent 70%)" }}
        animate={drifting ? { x: ["-18%", "20%", "-18%"], y: ["12%", "-14%", "12%"] } : { x: "0%", y: "0%" }}
        transition={drifting ? { duration: 8, ease: "easeInOut", repeat: Infinity } : { duration: 0 }}
      />
      <Icon className="relative text-ink-secondary" size={21} strokeWidth={1.65} />
    </span>
  );
}

export function ConnectionCard({
  label,
  description,
  count,
  local,
  status,
  selected,
  onSelect,
}: {
  label: string;
  description: string;
  count: string;
  local: boolean;
  status: ConnectionStatus;
  selected: boolean;
  onSelect: () => void;
}) {
  const reduced = usePrefersReducedMotion();
  return (
    <motion.button
      type="button"
      aria-controls={setupWorkspaceId}
      aria-expanded={selected}
      onClick={onSelect}
      whileTap={reduced ? undefined : { scale: 0.992 }}
      className={`flex min-h-[150px] w-full cursor-pointer flex-col justify-between gap-4 rounded-card-lg bg-surface-paper p-5 text-left transition-colors hover:bg-surface-paper-soft ${
        selected ? "shadow-floating" : "shadow-resting"
      } ${focusRingClass}`}
    >
      <span className="flex items-start justify-between gap-3">
        <ConnectionGlyph local={local} active={selected} />
        <StatusIndicator state={status.tone}>{status.label}</StatusIndicator>
      </span>
      <span className="flex items-end justify-between gap-3">
        <span className="flex flex-col gap-1">
          <span className="text-body-lg font-semibold text-ink-primary">{label}</span>
          <span className="text-small text-ink-muted">{description}</span>
        </span>
        <span className={`${monoCapsLabelClass} shrink-0 text-ink-muted`}>{count}</span>
      </span>
    </motion.button>
  );
}
