// The "last time" back face: the cadence of each row over 30 days, longest ago first.
import { Fragment } from "react";
import type { BoardItem } from "../../records/boardItem";
import { tagColors } from "../../records/boardItem";
import { DaysLoggedNote, SampleMark } from "../frame/displayPieces";
import { ChartCard } from "../frame/widgetSurfaces";
import { toneTextProps as tone } from "../widgetTone";
import { cadenceRows, steadyIndex } from "./listBackRules";

const accent = tagColors.win;
const cells = Array.from({ length: 30 }, (_, i) => 29 - i);

export function SinceBack({ item }: { item: BoardItem }) {
  const rows = cadenceRows(item.sinceItems, item.sinceHistory, new Date());
  if (rows.length === 0) {
    return (
      <ChartCard label="cadence" accent={accent}>
        <DaysLoggedNote n={0} />
      </ChartCard>
    );
  }
  const divider = steadyIndex(rows);
  const sample = item.historyIsSample === true || rows.some((row) => row.generated);
  return (
    <ChartCard label="cadence · 30d" accent={accent} right={rows.length}>
      <div className="flex h-full flex-col gap-1.5 overflow-hidden pt-2">
        {sample && <SampleMark />}
        {rows.map((row, index) => (
          <Fragment key={`${row.label}-${index}`}>
            {index === divider && (
              <div data-steady className={`flex items-center gap-1 text-[8px] font-bold ${tone("#fb7185").className}`} style={tone("#fb7185").style}>
                STEADY
                <span className="h-px flex-1" style={{ background: "#fb718580" }} />
              </div>
            )}
            <div data-cadence-row={row.label}>
              <div className="flex items-baseline justify-between">
                <span className="truncate text-[11px] font-semibold text-ink-primary">{row.label}</span>
                <span className={`text-[10px] font-bold ${tone(row.color).className}`} style={tone(row.color).style}>
                  {row.days === 0 ? "TODAY" : `${row.days}D`}
                </span>
              </div>
              <div className="mt-0.5 flex gap-[2px]">
                {cells.map((day) => {
                  const filled = row.past.includes(day);
                  return (
                    <span
                      key={day}
                      data-day={filled ? day : undefined}
                      className="h-[5px] flex-1 rounded-[1px]"
                      style={{ background: filled ? row.color : "rgba(226, 232, 240, 0.45)", boxShadow: filled && day === 0 ? `0 0 0 1.5px ${row.color}40` : undefined }}
                    />
                  );
                })}
              </div>
            </div>
          </Fragment>
        ))}
      </div>
    </ChartCard>
  );
}
