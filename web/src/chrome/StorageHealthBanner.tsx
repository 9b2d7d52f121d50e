// Tells the clinician that this device is not keeping their work, with a way to export it now.
import { TriangleAlert } from "lucide-react";
import { motion } from "motion/react";
import { memo, useEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import type { StorageStatus } from "../store/localStore";
import { canvasSprings, motionDurations } from "../ui/motion";
import { zLayers } from "../ui/zLayers";
import { storageHealthTexts } from "./storageHealthTexts";

/** Above every layer of the conversation surface. */
export const storageBannerZ = Math.max(...Object.values(zLayers)) + 10;
export const reopenBannerTitle = "On-device saving needs attention — press to reopen";

function StorageHealthBannerView({ state, onBackup, reducedMotion }: { state: StorageStatus; onBackup: () => void; reducedMotion: boolean }) {
  const [collapsed, setCollapsed] = useState(false);
  const [shownState, setShownState] = useState(state);
  // Whoever collapsed or reopened it keeps the focus on the control that replaced the one pressed.
  const moveFocus = useRef(false);
  const focusTarget = useRef<HTMLButtonElement>(null);
  if (shownState !== state) {
    setShownState(state);
    setCollapsed(false);
  }
  useEffect(() => {
    if (!moveFocus.current) return;
    moveFocus.current = false;
    focusTarget.current?.focus();
  }, [collapsed]);
  const text = storageHealthTexts[state];
  if (!text) return null;
  const toggle = (next: boolean) => {
    moveFocus.current = true;
    setCollapsed(next);
  };
  return createPortal(
    <div className="pointer-events-none fixed inset-x-0 top-4 flex justify-center" style={{ zIndex: storageBannerZ }}>
      <motion.div
        role="status"
        aria-live="polite"
        data-storage-health={state}
        data-collapsed={collapsed ? "true" : undefined}
        className="pointer-events-auto rounded-card bg-surface-paper text-ink-primary shadow-floating"
        style={{ maxWidth: "min(560px, calc(100vw - 32px))" }}
        initial={{ opacity: 0, y: -12 }}
        animate={{ opacity: 1, y: 0 }}
        transition={reducedMotion ? { duration: 0 } : canvasSprings.object}
      >
        {collapsed ? (
          <button
            ref={focusTarget}
            type="button"
            title={reopenBannerTitle}
            className="flex items-center gap-2 rounded-card px-4 py-2 font-mono text-xs font-semibold tracking-widest"
            onClick={() => toggle(false)}
          >
            <motion.span
              aria-hidden
              className="block size-2 rounded-full bg-semantic-ink-warning"
              animate={reducedMotion ? { opacity: 1 } : { opacity: [0.55, 1, 0.55] }}
              transition={reducedMotion ? { duration: 0 } : { duration: motionDurations.breathe, repeat: Infinity, ease: "easeInOut" }}
            />
            {text.label}
          </button>
        ) : (
          <div className="flex flex-col gap-2 px-4 py-3">
            <p className="flex items-center gap-2 font-mono text-xs font-semibold tracking-widest">
              <TriangleAlert aria-hidden size={16} className="text-semantic-ink-warning" />
              {text.label}
            </p>
            <p className="text-sm text-ink-secondary">{text.line}</p>
            <div className="flex gap-2">
              <button type="button" className="rounded-pill bg-ink-primary px-3 py-1 text-sm text-ink-inverse" onClick={onBackup}>
                Export backup now
              </button>
              <button ref={focusTarget} type="button" className="rounded-pill px-3 py-1 text-sm text-ink-primary underline" onClick={() => toggle(true)}>
                Collapse
              </button>
            </div>
          </div>
        )}
      </motion.div>
    </div>,
    document.body,
  );
}

// Renders again only when its props change, not with every streamed frame of the workspace.
export const StorageHealthBanner = memo(StorageHealthBannerView);
