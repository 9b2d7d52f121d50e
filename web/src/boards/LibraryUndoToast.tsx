// The note that a deleted board's cards moved to the library, or that cards were removed, with the
// Undo that brings them back.
// Keep it inside an AnimatePresence so that it fades out when removed.
import { RotateCcw } from "lucide-react";
import { motion } from "motion/react";
import type { Rect } from "../ui/geometry";
import { motionEasings } from "../ui/motion";

export interface LibraryUndoToastProps {
  label: string;
  /** What the note says; by default that the board's cards moved to the library. */
  message?: string;
  onUndo: () => void;
  rect: Rect;
  reduceMotion: boolean;
}

const toastSize = { width: 220, height: 34 };

export function LibraryUndoToast({ label, message, onUndo, rect, reduceMotion }: LibraryUndoToastProps) {
  return (
    <motion.div
      role="status"
      aria-live="polite"
      data-undo-toast
      className="fixed flex items-center gap-2 rounded-pill border border-ink-page-line/80 bg-surface-paper/96 pr-1 pl-4 text-micro text-ink-muted shadow-floating"
      style={{ ...toastSize, left: rect.x + (rect.width - toastSize.width) / 2, top: rect.y + rect.height - 20 - toastSize.height, zIndex: 5920 }}
      initial={reduceMotion ? false : { opacity: 0, y: 12 }}
      animate={{ opacity: 1, y: 0 }}
      exit={{ opacity: 0 }}
      transition={reduceMotion ? { duration: 0 } : { duration: 0.24, ease: motionEasings.out }}
    >
      <span className="min-w-0 flex-1 truncate">{message ?? `${label} moved to Library`}</span>
      <button type="button" onClick={onUndo} className="flex items-center gap-1 rounded-pill px-2.5 py-1 font-semibold text-ink-primary outline-none hover:bg-surface-select">
        <RotateCcw aria-hidden size={11} />
        Undo
      </button>
    </motion.div>
  );
}
