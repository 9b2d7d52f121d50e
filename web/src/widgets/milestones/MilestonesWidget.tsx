// Countdowns to dates: upcoming first, then past ones, each opening a sheet to edit it.
import { Plus } from "lucide-react";
import { useState } from "react";
import type { BoardItem } from "../../records/boardItem";
import { isolatedPressProps } from "../frame/pressIsolation";
import { WidgetPaper, widgetMonoFont } from "../frame/widgetSurfaces";
import { patchEntryAt, removeEntryAt } from "../listEntries";
import { MilestoneRing } from "./MilestoneRing";
import { MilestoneSheet } from "./MilestoneSheet";
import { daysUntil, milestoneCaption, milestoneGlyphOf, monthDay, newMilestone, orderMilestones, readMilestone } from "./milestoneRules";
import type { Milestone } from "./state";
import { toneTextProps } from "../widgetTone";

type Props = { item: BoardItem; onUpdate: (patch: Partial<BoardItem>) => void };

export function MilestonesWidget({ item, onUpdate }: Props) {
  const [open, setOpen] = useState<{ index: number; editLabel: boolean } | null>(null);
  const now = new Date();
  const list: unknown[] = item.milestones ?? [];
  const shown = orderMilestones(list.map((entry, index) => readMilestone(entry, index, now)), now);
  // Stored entries are only known to be objects; untouched ones are written back as stored.
  const write = (next: unknown[]) => onUpdate({ milestones: next as Milestone[] });
  const add = () => {
    write([...list, newMilestone(list.length, Date.now())]);
    setOpen({ index: list.length, editLabel: true });
  };
  const opened = open === null ? null : (shown.find((milestone) => milestone.index === open.index) ?? null);

  return (
    <WidgetPaper className="relative gap-2 p-4">
      <div className="flex items-baseline justify-between">
        <span className="text-[10px] font-bold uppercase tracking-[0.2em] text-ink-secondary">milestones</span>
        <span className={`text-[10px] font-bold ${toneTextProps("#818cf8").className}`} style={{ fontFamily: widgetMonoFont, ...toneTextProps("#818cf8").style }}>
          {list.length}
        </span>
      </div>
      <div className="flex min-h-0 flex-1 flex-col gap-1.5">
        {shown.map((milestone) => {
          const days = daysUntil(milestone.target, now);
          return (
            <div
              key={milestone.index}
              data-milestone={milestone.label}
              className="relative flex h-[54px] shrink-0 items-center gap-2.5 rounded-[14px] px-3 text-left"
              style={{ background: `${milestone.color}10`, border: `1.5px solid ${milestone.color}28` }}
            >
              <button
                type="button"
                aria-label={`open ${milestone.label}`}
                {...isolatedPressProps({ onClick: () => setOpen({ index: milestone.index, editLabel: false }) })}
                className="absolute inset-0 z-[1] rounded-[inherit]"
              />
              <MilestoneRing days={days} color={milestone.color} />
              <span className="min-w-0 flex-1">
                <span className="block truncate text-[12px] font-bold uppercase text-ink-primary">{milestone.label}</span>
                <span className="block text-[9px] font-bold text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
                  {milestoneCaption(days)}
                </span>
              </span>
              <span className="shrink-0 text-right text-[10px] font-bold text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
                <span className="block">{monthDay(milestone.target)}</span>
                <span className="block">{milestoneGlyphOf(milestone.id)}</span>
              </span>
            </div>
          );
        })}
        <div className={`relative flex h-11 shrink-0 items-center justify-center gap-1 rounded-[14px] border-[1.5px] border-dashed border-[#818cf855] text-[10px] font-bold uppercase tracking-[0.16em] ${toneTextProps("#818cf8").className}`} style={toneTextProps("#818cf8").style}>
          <Plus size={12} aria-hidden />
          <span aria-hidden>new countdown</span>
          <button type="button" aria-label="add milestone" {...isolatedPressProps({ onClick: add })} className="absolute inset-0 rounded-[inherit]" />
        </div>
      </div>
      <MilestoneSheet
        key={open ? `${open.index}-${open.editLabel}` : "closed"}
        milestone={opened}
        editLabel={open?.editLabel ?? false}
        onSave={(patch) => open && write(patchEntryAt(list, open.index, patch))}
        onDelete={() => {
          if (open) write(removeEntryAt(list, open.index));
          setOpen(null);
        }}
        onClose={() => setOpen(null)}
      />
    </WidgetPaper>
  );
}
