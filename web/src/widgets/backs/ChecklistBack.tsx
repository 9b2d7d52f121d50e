// The backs of the thinking and problems checklists: how long each row has been open.
import { Check } from "lucide-react";
import type { BoardItem } from "../../records/boardItem";
import { tagColors } from "../../records/boardItem";
import { DaysLoggedNote } from "../frame/displayPieces";
import { ChartCard } from "../frame/widgetSurfaces";
import { toneTextProps as tone } from "../widgetTone";
import { ageFill, agedRows, problemsRight, thinkingRight, type AgedRow } from "./listBackRules";

type BackKind = { accent: string; emptyLabel: string; label: string; right: (rows: AgedRow[]) => string; rows: (item: BoardItem, now: Date) => AgedRow[] };

const kinds: Record<"thinking" | "problems", BackKind> = {
  thinking: { accent: tagColors.focus, emptyLabel: "working on", label: "working on", right: thinkingRight, rows: (item, now) => agedRows(item.thoughts, item.thoughtsChecked, item.thoughtsCreatedAt, now) },
  problems: { accent: "#fb7185", emptyLabel: "problems", label: "problems · open", right: problemsRight, rows: (item, now) => agedRows(item.problems, item.problemsChecked, item.problemsCreatedAt, now) },
};

function ChecklistBack({ item, kind }: { item: BoardItem; kind: BackKind }) {
  const rows = kind.rows(item, new Date());
  if (rows.length === 0) {
    return (
      <ChartCard label={kind.emptyLabel} accent={kind.accent}>
        <DaysLoggedNote n={0} />
      </ChartCard>
    );
  }
  return (
    <ChartCard label={kind.label} accent={kind.accent} right={kind.right(rows)}>
      <div className="flex h-full flex-col gap-2 overflow-hidden pt-2">
        {rows.map((row, i) => (
          <div key={i} data-aged-row={row.label}>
            <div className="flex items-center gap-1.5">
              <span aria-hidden className="h-1.5 w-1.5 shrink-0 rounded-full" style={{ background: row.color }} />
              <span className={`truncate text-[11px] font-semibold ${row.done ? "text-ink-secondary line-through" : "text-ink-primary"}`}>{row.label}</span>
              {row.done && <Check size={11} aria-label="done" className="text-ink-secondary" />}
              <span className={`ml-auto text-[10px] font-bold ${tone(row.color).className}`} style={tone(row.color).style}>
                {row.age}D
              </span>
            </div>
            <div className="mt-0.5 h-1 overflow-hidden rounded bg-[#f1f5f9]">
              <span className="block h-full" style={{ width: `${ageFill(row.age)}%`, background: row.color, opacity: row.done ? 0.4 : 1 }} />
            </div>
          </div>
        ))}
      </div>
    </ChartCard>
  );
}

export const ThinkingBack = ({ item }: { item: BoardItem }) => <ChecklistBack item={item} kind={kinds.thinking} />;
export const ProblemsBack = ({ item }: { item: BoardItem }) => <ChecklistBack item={item} kind={kinds.problems} />;
