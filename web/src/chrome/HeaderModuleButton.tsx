// One module of the conversation header; it narrows as the header folds. While the
// conversation is scrolled away from its top, a press or focus wakes the header instead.
import { AnimatePresence, motion, useMotionValue, useTransform, type MotionValue } from "motion/react";
import { useLayoutEffect, useRef, type ReactNode } from "react";
import { motionDurations } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { fittedScale, headerWakeScroll, moduleButtonPose, moduleName, moduleTitle } from "./headerGeometry";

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
  const pointerPress = useRef<"down" | "woke" | null>(null);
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
      onPointerDown={() => {
        pointerPress.current = "down";
      }}
      onFocus={() => {
        if (!wakes()) return;
        if (pointerPress.current === "down") pointerPress.current = "woke";
        onActivate?.();
      }}
      onBlur={() => {
        pointerPress.current = null;
      }}
      onClick={() => {
        // A mouse press focuses the button first, which woke the header already; the scroll it
        // started is not seen yet, so waking again here would jump straight back.
        const woken = pointerPress.current === "woke";
        pointerPress.current = null;
        if (wakes()) {
          if (!woken) onActivate?.();
        } else if (!disabled) onPress();
      }}
    >
      {hasIcon ? <motion.span className="grid place-items-center" style={{ scale: iconScale }}>{icon}</motion.span> : null}
      {shape === "pill" && text !== undefined ? (
        <motion.span aria-hidden className="relative h-3 overflow-hidden" style={{ width: textWidth, opacity: textOpacity }}>
          <AnimatePresence initial={false}>
            <motion.span
              key={text}
              className="absolute inset-0 flex justify-center font-mono text-[9px] font-semibold uppercase leading-3 tracking-[0.08em] whitespace-nowrap"
              initial={{ opacity: 0, y: 2 }}
              animate={{ opacity: 1, y: 0 }}
              exit={{ opacity: 0, y: -2 }}
              transition={{ duration: reducedMotion ? 0 : motionDurations.instant }}
            >
              <FittedText text={text} width={textWidth} />
            </motion.span>
          </AnimatePresence>
        </motion.span>
      ) : null}
    </motion.button>
  );
}

// A label longer than its slot (such as an orbit action's) narrows to fit instead of being cut.
function FittedText({ text, width }: { text: string; width: MotionValue<number> }) {
  const label = useRef<HTMLSpanElement>(null);
  const scaleX = useMotionValue(1);
  // Fitted again as the slot folds and when the face loads, which widens the label.
  useLayoutEffect(() => {
    const element = label.current;
    if (!element) return;
    const fit = () => scaleX.set(fittedScale(width.get(), element.offsetWidth));
    fit();
    const unsubscribe = width.on("change", fit);
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(fit);
    observer?.observe(element);
    return () => {
      unsubscribe();
      observer?.disconnect();
    };
  }, [scaleX, width, text]);
  return (
    <motion.span ref={label} className="inline-block shrink-0" style={{ scaleX }}>
      {text}
    </motion.span>
  );
}
