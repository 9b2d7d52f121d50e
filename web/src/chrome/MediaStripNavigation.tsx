// The media strip's navigation bar at the top of the view: previous and next medium, where the
// strip stands, and the close control.
import { motion } from "motion/react";
import { ChevronDown, ChevronUp, X } from "lucide-react";
import { memo, type SyntheticEvent } from "react";
import { createPortal } from "react-dom";
import { motionDurations } from "../ui/motion";
import { zLayers } from "../ui/zLayers";
import { stripCounterText, stripSteps } from "./mediaStripNavigationText";

export interface MediaStripNavigationProps {
  index: number;
  count: number;
  onGlide(index: number): void;
  onClose(): void;
  reducedMotion: boolean;
}

const roundButton = "grid size-10 place-items-center rounded-full text-ink-primary hover:bg-surface-select focus-visible:outline-2 focus-visible:outline-brand-accent disabled:opacity-40 disabled:hover:bg-transparent";
// Nothing pressed here reaches the scroller beneath, whose background click would close the strip.
const keep = (event: SyntheticEvent) => event.stopPropagation();

function MediaStripNavigationView({ index, count, onGlide, onClose, reducedMotion }: MediaStripNavigationProps) {
  const steps = stripSteps(index, count);
  return createPortal(
    <motion.nav
      aria-label="Media focus navigation"
      className="fixed left-1/2 flex items-center gap-1 rounded-pill bg-surface-paper p-1 text-ink-primary shadow-floating"
      style={{ top: 20, x: "-50%", zIndex: zLayers.focusControl }}
      initial={{ opacity: 0, y: -8 }}
      animate={{ opacity: 1, y: 0 }}
      transition={reducedMotion ? { duration: 0 } : { duration: motionDurations.quick }}
      onPointerDown={keep}
      onClick={keep}
    >
      <button type="button" aria-label="Previous media" className={roundButton} disabled={!steps.previous} onClick={() => onGlide(index - 1)}>
        <ChevronUp aria-hidden size={18} />
      </button>
      <span className="px-1 font-mono text-xs text-ink-secondary" aria-live="polite">
        {stripCounterText(index, count)}
      </span>
      <button type="button" aria-label="Next media" className={roundButton} disabled={!steps.next} onClick={() => onGlide(index + 1)}>
        <ChevronDown aria-hidden size={18} />
      </button>
      <span aria-hidden className="mx-1 h-5 w-px bg-ink-page-line" />
      <button type="button" aria-label="Close media focus" className={roundButton} onClick={onClose}>
        <X aria-hidden size={17} />
      </button>
    </motion.nav>,
    document.body,
  );
}

export const MediaStripNavigation = memo(MediaStripNavigationView);
