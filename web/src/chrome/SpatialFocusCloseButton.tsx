// The close control of the spatial focus, at the top right of the view.
import { AnimatePresence, motion } from "motion/react";
import { memo, type SyntheticEvent } from "react";
import { createPortal } from "react-dom";
import { zLayers } from "../ui/zLayers";

export interface SpatialFocusCloseButtonProps {
  shown: boolean;
  onClose(): void;
  reducedMotion: boolean;
}

const keep = (event: SyntheticEvent) => event.stopPropagation();

function SpatialFocusCloseButtonView({ shown, onClose, reducedMotion }: SpatialFocusCloseButtonProps) {
  const transition = reducedMotion ? { duration: 0 } : { duration: 0.2, ease: "easeOut" as const };
  return createPortal(
    <AnimatePresence>
      {shown && (
        <motion.button
          key="close-spatial-focus"
          type="button"
          aria-label="Close spatial focus"
          className="fixed grid size-10 place-items-center rounded-full bg-surface-paper text-xl leading-none text-ink-primary shadow-floating hover:bg-surface-select focus-visible:outline-2 focus-visible:outline-brand-accent"
          style={{ top: 20, right: 20, zIndex: zLayers.focusControl }}
          initial={{ opacity: 0, y: -8, scale: 0.92 }}
          animate={{ opacity: 1, y: 0, scale: 1 }}
          exit={{ opacity: 0, y: -6, scale: 0.94 }}
          transition={transition}
          onPointerDown={keep}
          onClick={(event) => {
            event.stopPropagation();
            onClose();
          }}
        >
          <span aria-hidden>×</span>
        </motion.button>
      )}
    </AnimatePresence>,
    document.body,
  );
}

export const SpatialFocusCloseButton = memo(SpatialFocusCloseButtonView);
