// The labels over a board's columns; a double-click renames one (not in date grouping).
import { motion } from "motion/react";
import { useRef, useState } from "react";
import type { ColumnMeta } from "../layout/layoutWorkspace";
import type { GroupingMode } from "../records/workspace";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { columnLabel } from "./boardCanvasRules";

export interface ColumnHeadersProps {
  columnMeta: readonly ColumnMeta[];
  groupingMode: GroupingMode;
  labelOverrides: Readonly<Record<string, string>>;
  onRenameColumn: (id: string, text: string) => void;
  isDraggingItem: boolean;
  dragColumnIndex: number;
  topOffsetPx?: number;
}

// Lighter than this and the labels lose the contrast small text needs.
const restOpacity = 0.62;
const labelType = "text-[11px] font-semibold uppercase tracking-[0.2em]";

function ColumnLabel({ column, text, renamable, dragOver, onRename }: { column: ColumnMeta; text: string; renamable: boolean; dragOver: boolean; onRename: (text: string) => void }) {
  const reduced = usePrefersReducedMotion();
  const [editing, setEditing] = useState(false);
  const open = useRef(false);
  const start = () => {
    if (!renamable) return;
    open.current = true;
    setEditing(true);
  };
  const finish = (value: string | null) => {
    if (!open.current) return;
    open.current = false;
    if (value !== null) onRename(value);
    setEditing(false);
  };
  return (
    <motion.div
      className="flex shrink-0 justify-center"
      style={{ width: column.width }}
      initial={false}
      animate={{ opacity: editing || dragOver ? 1 : restOpacity }}
      transition={reduced ? { duration: 0 } : { type: "spring", stiffness: 300, damping: 25 }}
    >
      {editing ? (
        <input
          autoFocus
          aria-label={`Rename column ${text}`}
          defaultValue={text}
          className={`${labelType} w-full rounded-small bg-surface-paper px-2 py-1 text-center text-ink-primary outline-none focus-visible:shadow-focus-ring`}
          onKeyDown={(event) => {
            if (event.key !== "Enter" && event.key !== "Escape") return;
            event.preventDefault();
            finish(event.key === "Enter" ? event.currentTarget.value : null);
          }}
          onBlur={(event) => finish(event.currentTarget.value)}
        />
      ) : (
        <span
          role={renamable ? "button" : undefined}
          tabIndex={renamable ? 0 : undefined}
          title={renamable ? "Double-click to rename" : undefined}
          data-column-id={column.id}
          className={`${labelType} select-none rounded-small px-2 py-1 outline-none ${dragOver ? "text-semantic-ink-info" : "text-ink-primary"} ${renamable ? "" : "pointer-events-none"}`}
          onDoubleClick={start}
          onKeyDown={(event) => {
            if (event.key !== "Enter" && event.key !== "F2") return;
            event.preventDefault();
            start();
          }}
        >
          {text}
        </span>
      )}
    </motion.div>
  );
}

export function ColumnHeaders({ columnMeta, groupingMode, labelOverrides, onRenameColumn, isDraggingItem, dragColumnIndex, topOffsetPx = 136 }: ColumnHeadersProps) {
  const renamable = groupingMode !== "date";
  return (
    <div className="absolute inset-x-0 z-50 flex gap-5 px-8" style={{ top: topOffsetPx }}>
      {columnMeta.map((column, index) => (
        <ColumnLabel
          key={column.id}
          column={column}
          text={columnLabel(column, labelOverrides)}
          renamable={renamable}
          dragOver={isDraggingItem && groupingMode === "status" && index === dragColumnIndex}
          onRename={(text) => onRenameColumn(column.id, text)}
        />
      ))}
    </div>
  );
}
