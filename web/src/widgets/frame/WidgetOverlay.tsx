// A sheet or a tray drawn inside the card over the widget's face while it is open.
import { AnimatePresence, motion } from "motion/react";
import { useEffect, type ReactNode } from "react";
import { motionDurations, motionEasings, motionSprings } from "../../ui/motion";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import { isolatedPressProps } from "./pressIsolation";

export type WidgetOverlayLayout = "fill" | "center";
export type WidgetOverlayProps = { open: boolean; onClose: () => void; layout: WidgetOverlayLayout; label?: string; children?: ReactNode };

const instant = { duration: 0 };

export function WidgetOverlay({ open, onClose, layout, label, children }: WidgetOverlayProps) {
  const reduced = usePrefersReducedMotion();
  useEffect(() => {
    if (!open) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      // The overlay is the innermost layer: the board must not close as well.
      event.stopPropagation();
      onClose();
    };
    window.addEventListener("keydown", onKeyDown, true);
    return () => window.removeEventListener("keydown", onKeyDown, true);
  }, [open, onClose]);

  const fill = layout === "fill";
  // Stopped as it bubbles, not on its way in: a stop in the capture phase here would keep every
  // press from the sliders and bars inside the sheet.
  const { onPointerDownCapture: _inward, ...press } = isolatedPressProps<HTMLDivElement>({
    onClick: (event) => {
      if (event.target === event.currentTarget) onClose();
    },
  });
  return (
    <AnimatePresence>
      {open && (
        <motion.div
          key="widget-overlay"
          role="dialog"
          aria-label={label}
          data-widget-overlay={layout}
          {...press}
          className={
            fill
              ? "absolute inset-0 z-40 flex flex-col bg-surface-paper-translucent p-[14px] backdrop-blur-[10px]"
              : "absolute inset-0 z-30 flex items-center justify-center bg-surface-paper/85 p-3 backdrop-blur-sm"
          }
          initial={{ opacity: 0 }}
          animate={{ opacity: 1, transition: reduced ? instant : { duration: motionDurations.quick, ease: motionEasings.out } }}
          exit={{ opacity: 0, transition: reduced ? instant : { duration: motionDurations.instant, ease: motionEasings.in } }}
        >
          {fill ? (
            <motion.div
              className="flex h-full w-full flex-col"
              initial={reduced ? false : { scale: 0.94 }}
              animate={{ scale: 1 }}
              exit={reduced ? undefined : { scale: 0.96 }}
              transition={reduced ? instant : motionSprings.taut}
            >
              {children}
            </motion.div>
          ) : (
            <div className="flex max-w-[94%] flex-wrap items-center justify-center gap-1.5">{children}</div>
          )}
        </motion.div>
      )}
    </AnimatePresence>
  );
}

type SheetProps = Omit<WidgetOverlayProps, "layout">;
export const WidgetSheet = (props: SheetProps) => <WidgetOverlay {...props} layout="fill" />;
export const WidgetChoiceTray = (props: SheetProps) => <WidgetOverlay {...props} layout="center" />;
