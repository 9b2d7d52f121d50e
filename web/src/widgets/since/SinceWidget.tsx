// "last time i…": how long ago each thing last happened, set by scrubbing its row.
import { useState } from "react";
import type { BoardItem } from "../../records/boardItem";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import { WidgetAddButton, WidgetHeader, WidgetPaper } from "../frame/widgetSurfaces";
import { patchEntryAt, removeEntryAt } from "../listEntries";
import { SinceRow } from "./SinceRow";
import type { SinceEntry } from "./state";
import { daysSince, readSinceRow, renameSinceEntry, scrubRelease, sinceColor, sinceList, sinceNewLabel } from "./sinceRules";

type Props = { item: BoardItem; onUpdate: (patch: Partial<BoardItem>) => void };

export function SinceWidget({ item, onUpdate }: Props) {
  const reduced = usePrefersReducedMotion();
  const [scrubbed, setScrubbed] = useState<{ index: number; days: number } | null>(null);
  const [editing, setEditing] = useState<number | null>(null);
  const nowMs = Date.now();
  const list = sinceList(item.sinceItems, nowMs);
  // Stored entries are only known to be objects; untouched ones are written back as stored.
  const write = (next: unknown[]) => onUpdate({ sinceItems: next as SinceEntry[] });
  const add = () => {
    write([...list, { label: sinceNewLabel, lastDate: new Date().toISOString() }]);
    setEditing(list.length);
  };

  return (
    <WidgetPaper className="gap-2 p-4">
      <WidgetHeader label="last time i…" right={list.length} accent={scrubbed ? sinceColor(scrubbed.days) : "#fdba74"} />
      <div className="flex min-h-0 flex-1 flex-col gap-1.5">
        {list.map((entry, index) => {
          const row = readSinceRow(entry, nowMs);
          const days = daysSince(row.lastMs, nowMs);
          return (
            <SinceRow
              key={index}
              label={row.label}
              days={days}
              editing={editing === index}
              dimmed={scrubbed !== null && scrubbed.index !== index}
              reduced={reduced}
              onScrub={(value) => setScrubbed(value === null ? null : { index, days: value })}
              onRelease={(value, moved) => {
                const now = Date.now();
                const lastDate = scrubRelease(value, moved, daysSince(row.lastMs, now), now);
                if (lastDate) write(patchEntryAt(list, index, { lastDate }));
              }}
              onStartEdit={() => setEditing(index)}
              onEdit={(text) => {
                setEditing(null);
                if (text !== null) write(renameSinceEntry(list, index, text));
              }}
              onRemove={() => write(removeEntryAt(list, index))}
            />
          );
        })}
      </div>
      <div>
        <WidgetAddButton accent="#fdba74" onClick={add} label="add row" />
      </div>
    </WidgetPaper>
  );
}
