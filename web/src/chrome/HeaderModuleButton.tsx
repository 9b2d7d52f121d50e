// One module of the conversation header; it narrows as the header folds. While the
// conversation is scrolled away from its top, a press or focus wakes the header instead.
import { AnimatePresence, motion, useTransform, type MotionValue } from "motion/react";
import type { ReactNode } from "react";
import { motionDurations } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { headerWakeScroll, moduleButtonPose, moduleName, moduleTitle } from "./headerGeometry";

export type HeaderShortcut = {
  id: string;
  label: string;
  icon?: ReactNode;
  text?: string;
  shape: "pill" | "circle";
  active?: boolean;
  expanded?: boolean;
  disabled?: boolean;
  onPress: () => void;
};

export type HeaderModuleButtonProps = { shortcut: HeaderShortcut; fold: MotionValue<number>; scrollY: MotionValue<number>; onActivate?: () => void };

export function HeaderModuleButton({ shortcut, fold, scrollY, onActivate }: HeaderModuleButtonProps) {
  const { id, label, icon, text, shape, active = false, expanded, disabled = false, onPress } = shortcut;
  const reducedMotion = usePrefersReducedMotion();
  const hasIcon = icon !== undefined;
  const pose = useTransform(fold, (f) => moduleButtonPose(shape, hasIcon, f));
  const width = useTransform(pose, (p) => p.width);
  const height = useTransform(pose, (p) => p.height);
  const iconScale = useTransform(pose, (p) => p.iconScale);
  const textWidth = useTransform(pose, (p) => p.textWidth);
  const textOpacity = useTransform(pose, (p) => p.textOpacity);
  const wakes = () => onActivate !== undefined && scrollY.get() > headerWakeScroll;
  return (
    <motion.button
      type="button"
      aria-label={moduleName(label, text)}
      title={moduleTitle(label, disabled)}
      aria-pressed={expanded === undefined ? active : undefined}
      aria-expanded={expanded}
      aria-haspopup={expanded === undefined ? undefined : "menu"}
      aria-disabled={disabled || undefined}
      data-header-module={id}
      data-conversation-toolbox-trigger={id === "toolbox" ? "" : undefined}
      className={`flex shrink-0 items-center justify-center gap-1 overflow-hidden rounded-pill shadow-resting focus-visible:shadow-[var(--shadow-resting),var(--shadow-focus-ring)] ${active ? "bg-surface-select text-ink-primary" : "bg-surface-paper text-ink-secondary"} ${disabled ? "cursor-not-allowed" : ""}`}
      style={{ width, height }}
      onFocus={() => {
        if (wakes()) onActivate?.();
      }}
      onClick={() => {
        if (wakes()) onActivate?.();
        else if (!disabled) onPress();
      }}
    >
      {hasIcon ? <motion.span className="grid place-items-center" style={{ scale: iconScale }}>{icon}</motion.span> : null}
      {shape === "pill" && text !== undefined ? (
        <motion.span aria-hidden className="relative h-3 overflow-hidden" style={{ width: textWidth, opacity: textOpacity }}>
          <AnimatePresence initial={false}>
            <motion.span
              key={text}
              className="absolute inset-0 text-center font-mono text-[9px] font-semibold uppercase leading-3 tracking-[0.08em] whitespace-nowrap"
              initial={{ opacity: 0, y: 2 }}
              animate={{ opacity: 1, y: 0 }}
              exit={{ opacity: 0, y: -2 }}
              transition={{ duration: reducedMotion ? 0 : motionDurations.instant }}
            >
              {text}
            </motion.span>
          </AnimatePresence>
        </motion.span>
      ) : null}
    </motion.button>
  );
}
