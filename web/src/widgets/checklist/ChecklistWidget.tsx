// The face the twin checklists share; each kind passes its words, colours and fields.
import { Check, X } from "lucide-react";
import { motion } from "motion/react";
import { useState } from "react";
import type { BoardItem } from "../../records/boardItem";
import { tautSpring } from "../../ui/motion";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import { RowEditor } from "../frame/RowEditor";
import { isolatedPressProps } from "../frame/pressIsolation";
import { WidgetAddButton, WidgetHeader, WidgetPaper } from "../frame/widgetSurfaces";
import { addRow, checklistRows, editRow, removeRow, toggleRow, type ChecklistLists } from "./checklistRules";

export interface ChecklistKind {
  accent: string;
  label: string;
  addLabel: string;
  newRowText: string;
  doneLabels: { done: string; notDone: string };
  focusRing: string;
  samples: readonly string[];
  read: (item: BoardItem) => Partial<ChecklistLists>;
  write: (lists: ChecklistLists) => Partial<BoardItem>;
}

type Props = { item: BoardItem; onUpdate: (patch: Partial<BoardItem>) => void; kind: ChecklistKind };

export function ChecklistWidget({ item, onUpdate, kind }: Props) {
  const reduced = usePrefersReducedMotion();
  const [editing, setEditing] = useState<{ index: number; text: string } | null>(null);
  const rows = checklistRows(kind.read(item), kind.samples, new Date().toISOString());
  const write = (lists: ChecklistLists) => onUpdate(kind.write(lists));
  const done = rows.checked.filter(Boolean).length;

  const finishEdit = (index: number, text: string | null) => {
    setEditing(null);
    if (text !== null) write(editRow(rows, index, text));
  };
  const add = () => {
    const added = addRow(rows, kind.newRowText, new Date().toISOString());
    write(added.lists);
    if (added.editIndex !== null) setEditing({ index: added.editIndex, text: kind.newRowText });
  };

  return (
    <WidgetPaper className="gap-2 p-4">
      <WidgetHeader label={kind.label} right={`${done}/${rows.texts.length}`} accent={kind.accent} />
      <ul className="flex min-h-0 flex-1 flex-col gap-1.5">
        {rows.texts.map((text, index) => {
          const checked = rows.checked[index];
          return (
            <li
              key={index}
              className="group flex items-center gap-2 rounded-[16px] border border-[#0f172a0f] bg-white px-[10px] py-2 shadow-[0_1px_2px_rgba(15,23,42,0.05)] hover:shadow-[0_2px_6px_rgba(15,23,42,0.1)]"
            >
              <motion.button
                type="button"
                aria-label={checked ? kind.doneLabels.done : kind.doneLabels.notDone}
                aria-pressed={checked}
                {...isolatedPressProps({ onClick: () => write(toggleRow(rows, index)) })}
                whileTap={reduced ? undefined : { scale: 0.85 }}
                whileHover={reduced ? undefined : { scale: 1.08 }}
                transition={tautSpring}
                className="flex h-[17px] w-[17px] shrink-0 items-center justify-center rounded-full"
                style={checked ? { background: kind.accent } : { border: "2px solid #cbd5e1" }}
              >
                {checked && <Check size={11} strokeWidth={3} color="#fff" aria-hidden />}
              </motion.button>
              {editing?.index === index ? (
                <RowEditor initial={editing.text} focusRing={kind.focusRing} onDone={(value) => finishEdit(index, value)} />
              ) : (
                <button
                  type="button"
                  {...isolatedPressProps({ onClick: () => setEditing({ index, text }) })}
                  className={`min-w-0 flex-1 truncate text-left text-[13px] font-semibold ${checked ? "text-[#64748b] line-through" : "text-[#0f172a]"}`}
                >
                  {text}
                </button>
              )}
              <button
                type="button"
                aria-label="remove"
                {...isolatedPressProps({ onClick: () => write(removeRow(rows, index)) })}
                className="shrink-0 text-[#94a3b8] opacity-0 focus-visible:opacity-100 group-hover:opacity-100"
              >
                <X size={12} aria-hidden />
              </button>
            </li>
          );
        })}
      </ul>
      <div>
        <WidgetAddButton accent={kind.accent} onClick={add} label={kind.addLabel} />
      </div>
    </WidgetPaper>
  );
}
