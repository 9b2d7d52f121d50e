// A widget on a card: its face, faded to its kind badge while parked, and the park button.
import { motion } from "motion/react";
import { useCallback } from "react";
import { dispatchWidgetUpdate } from "../lib/windowEvents";
import type { BoardItem } from "../records/boardItem";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { WidgetKindBadge } from "../widgets/KindBadge";
import { WidgetCard, type ViewerMode, type WidgetPatch } from "../widgets/WidgetCard";
import { ParkDeleteButton } from "./ParkDeleteButton";

export function WidgetHost({ item, idle, viewerMode, onDelete }: { item: BoardItem; idle: boolean; viewerMode: ViewerMode; onDelete?: (id: string) => void }) {
  const reduced = usePrefersReducedMotion();
  const onUpdate = useCallback((patch: WidgetPatch) => dispatchWidgetUpdate(item.id, patch), [item.id]);
  return (
    <div className="relative h-full w-full">
      <motion.div
        className="h-full w-full"
        inert={idle}
        animate={{ opacity: idle ? 0 : 1 }}
        transition={reduced ? { duration: 0 } : { duration: 0.28 }}
        style={{ pointerEvents: idle ? "none" : "auto" }}
      >
        <WidgetCard item={item} onUpdate={onUpdate} viewerMode={viewerMode} />
      </motion.div>
      {idle && (
        <motion.div
          className="absolute inset-0"
          initial={reduced ? false : { scale: 0.86, opacity: 0 }}
          animate={{ scale: 1, opacity: 1 }}
          transition={reduced ? { duration: 0 } : { delay: 0.08 }}
        >
          <WidgetKindBadge kind={item.widgetKind ?? "quote"} />
        </motion.div>
      )}
      {!idle && onDelete && <ParkDeleteButton kind="widget" onConfirm={() => onDelete(item.id)} />}
    </div>
  );
}
