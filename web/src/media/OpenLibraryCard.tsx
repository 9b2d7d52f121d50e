// The media browser's last slot: the card that opens the full library, an option of the browser's
// listbox like the media before it.
import { ArrowRight } from "lucide-react";
import { motion } from "motion/react";
import { canvasSprings, motionSprings } from "../ui/motion";
import { pillowPressPose } from "../ui/motionFeel";
import { openLibraryId, optionId, type BrowserSlot } from "./mediaBrowserLayout";
import { mediaPlaneTexts } from "./mediaPlaneTexts";
import { selectionRing, type Pose } from "./MediaPlaneTile";

export interface OpenLibraryCardProps {
  card: BrowserSlot;
  zIndex: number;
  /** Where the card comes from as the browser opens. */
  from: Pose;
  visible: boolean;
  selected: boolean;
  committing: boolean;
  reducedMotion: boolean;
  /** The delay of its flight in, after the media before it. */
  delay: number;
  onSelect(id: string): void;
  onActivate(id: string): void;
}

export function OpenLibraryCard({ card, zIndex, from, visible, selected, committing, reducedMotion, delay, onSelect, onActivate }: OpenLibraryCardProps) {
  return (
    <motion.div
      className="absolute left-0 top-0"
      style={{ width: card.width, height: card.height, zIndex, pointerEvents: card.reachable ? "auto" : "none", clipPath: `inset(0 ${card.clipRight}px 0 ${card.clipLeft}px round var(--radius-media))` }}
      initial={from}
      animate={{ x: card.x, y: card.y, rotate: 0, scale: selected ? 1.015 : 1, opacity: visible ? 1 : 0 }}
      transition={reducedMotion ? { duration: 0 } : { ...canvasSprings.object, delay }}
      whileHover={reducedMotion ? undefined : { y: card.y - 3 }}
      whileTap={reducedMotion ? undefined : { scaleX: pillowPressPose.scaleX, scaleY: pillowPressPose.scaleY, transition: motionSprings.bouncy }}
    >
      <div aria-hidden className="flex h-full w-full flex-col justify-between rounded-card bg-surface-paper p-4 shadow-resting">
        <span className="text-micro font-semibold uppercase tracking-[0.12em] text-ink-muted">{mediaPlaneTexts.openLibraryMore}</span>
        <span className="flex items-center gap-1.5 text-small font-semibold text-ink-primary">
          {mediaPlaneTexts.openLibrary}
          <ArrowRight size={14} aria-hidden />
        </span>
      </div>
      <button
        type="button"
        role="option"
        id={optionId(openLibraryId)}
        tabIndex={-1}
        aria-selected={selected}
        aria-label={mediaPlaneTexts.openLibraryName}
        disabled={committing}
        aria-disabled={committing || undefined}
        className={`absolute inset-0 cursor-pointer rounded-card bg-transparent ${selected ? selectionRing : ""}`}
        onPointerEnter={() => onSelect(openLibraryId)}
        onClick={() => onActivate(openLibraryId)}
      />
    </motion.div>
  );
}
