// The spoons back face: what was left on each of the last seven logged days.
import type { BoardItem } from "../../records/boardItem";
import { tagColors } from "../../records/boardItem";
import { DaysLoggedNote } from "../frame/displayPieces";
import { ChartCard } from "../frame/widgetSurfaces";
import { mondayInitials, mondayColumn } from "../widgetDates";
import { spoonsAverage, spoonsWeek } from "./spoonsBackRules";

const accent = tagColors.energy;

export function SpoonsBack({ item }: { item: BoardItem }) {
  const days = spoonsWeek(item.spoonsHistory);
  if (days.length < 2) {
    return (
      <ChartCard label="spoons" accent={accent}>
        <DaysLoggedNote n={days.length} />
      </ChartCard>
    );
  }
  const today = new Date().getDay();
  return (
    <ChartCard label="spoons · week" accent={accent} right={spoonsAverage(days)}>
      <div data-spoons-week className="flex h-full items-end gap-1.5 pt-3">
        {days.map((day) => (
          <div key={day.key} data-spoons-day className="flex h-full flex-1 flex-col items-center justify-end gap-1">
            {day.left === 0 && (
              <span aria-hidden className="text-[8px] text-ink-secondary">
                ( ╥﹏╥ )
              </span>
            )}
            <span className="w-full rounded-t-[6px]" style={{ height: `${Math.max(6, (day.left / day.total) * 100) * 0.7}%`, background: accent, opacity: 0.32 + 0.55 * (day.left / day.total) }} />
            <span className={`text-[9px] ${day.weekday === today ? "font-bold text-ink-primary" : "text-ink-secondary"}`}>{mondayInitials[mondayColumn(day.weekday)]}</span>
          </div>
        ))}
      </div>
    </ChartCard>
  );
}
