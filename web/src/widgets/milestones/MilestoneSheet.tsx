// The sheet of one milestone: its days, label, date and note, each saved as it is left.
import { X } from "lucide-react";
import { useState } from "react";
import { WidgetSheet } from "../frame/WidgetOverlay";
import { isolatedPressProps } from "../frame/pressIsolation";
import { widgetMonoFont } from "../frame/widgetSurfaces";
import { dateFieldValue, daysUntil, labelToSave, milestoneCaption, milestoneGlyphOf, targetFromField, type ShownMilestone } from "./milestoneRules";

type Props = {
  milestone: ShownMilestone | null;
  editLabel: boolean;
  onSave: (patch: Record<string, string>) => void;
  onDelete: () => void;
  onClose: () => void;
};

function LabelField({ initial, onSave }: { initial: string; onSave: (label: string) => void }) {
  const [text, setText] = useState(initial);
  const [cancelled, setCancelled] = useState(false);
  return (
    <input
      aria-label="milestone label"
      autoFocus
      value={text}
      onChange={(event) => setText(event.target.value)}
      onKeyDown={(event) => {
        event.stopPropagation();
        if (event.key === "Enter") event.currentTarget.blur();
        if (event.key === "Escape") {
          setCancelled(true);
          onSave(initial);
        }
      }}
      onBlur={() => !cancelled && onSave(labelToSave(text))}
      className="w-full rounded bg-transparent text-center text-[15px] font-bold uppercase text-[#0f172a] outline-none ring-2 ring-indigo-300"
    />
  );
}

function NoteField({ initial, onSave }: { initial: string; onSave: (note: string) => void }) {
  const [text, setText] = useState(initial);
  return (
    <textarea
      aria-label="milestone note"
      autoFocus
      rows={2}
      placeholder="add a note…"
      value={text}
      onChange={(event) => setText(event.target.value)}
      onKeyDown={(event) => event.stopPropagation()}
      onBlur={() => onSave(text.trim())}
      className="w-full resize-none rounded bg-white/70 p-1 text-[12px] text-[#0f172a] outline-none ring-2 ring-indigo-300"
    />
  );
}

export function MilestoneSheet({ milestone, editLabel, onSave, onDelete, onClose }: Props) {
  const [editing, setEditing] = useState<"label" | "note" | null>(editLabel ? "label" : null);
  const now = new Date();
  const days = milestone ? daysUntil(milestone.target, now) : 0;
  return (
    <WidgetSheet open={milestone !== null} onClose={onClose} label="milestone">
      {milestone && (
        <div className="flex h-full flex-col items-center gap-1" {...isolatedPressProps({ onClick: (event) => event.target === event.currentTarget && onClose() })}>
          <div className="flex w-full items-center justify-between">
            <span className="text-[10px] font-bold uppercase tracking-[0.2em]" style={{ color: milestone.color }}>
              milestone
            </span>
            <button type="button" aria-label="delete" {...isolatedPressProps({ onClick: onDelete })} className="text-[#94a3b8]">
              <X size={14} aria-hidden />
            </button>
          </div>
          <p className="text-[64px] leading-none" style={{ fontFamily: widgetMonoFont, color: milestone.color }}>
            {Math.abs(days)}
          </p>
          <p className="text-[9px] font-bold text-[#64748b]" style={{ fontFamily: widgetMonoFont }}>
            {milestoneCaption(days)} {milestoneGlyphOf(milestone.id)}
          </p>
          {editing === "label" ? (
            <LabelField
              initial={milestone.label}
              onSave={(label) => {
                setEditing(null);
                if (label !== milestone.label) onSave({ label });
              }}
            />
          ) : (
            <button type="button" {...isolatedPressProps({ onClick: () => setEditing("label") })} className="text-[15px] font-bold uppercase text-[#0f172a]">
              {milestone.label}
            </button>
          )}
          <input
            type="date"
            aria-label="target date"
            value={dateFieldValue(milestone.target)}
            onChange={(event) => {
              const targetDate = targetFromField(event.target.value);
              if (targetDate) onSave({ targetDate });
            }}
            {...isolatedPressProps({})}
            className="rounded bg-white/70 px-2 text-[12px] text-[#0f172a]"
          />
          {editing === "note" ? (
            <NoteField
              initial={milestone.note}
              onSave={(note) => {
                setEditing(null);
                if (note !== milestone.note) onSave({ note });
              }}
            />
          ) : (
            <button type="button" {...isolatedPressProps({ onClick: () => setEditing("note") })} className="text-[12px] italic text-[#64748b]">
              {milestone.note || "tap to add a note…"}
            </button>
          )}
        </div>
      )}
    </WidgetSheet>
  );
}
