// Today's last few check-ins under a widget: a glyph and a short time each.
import type { ReactNode } from "react";
import type { TimedValue } from "../widgetValues";
import { stripTime } from "../widgetToday";
import { widgetMonoFont } from "./widgetSurfaces";

export type TodayLogStripProps = { entries: readonly TimedValue[]; renderGlyph: (value: number) => ReactNode; emptyHint: string };

export function TodayLogStrip({ entries, renderGlyph, emptyHint }: TodayLogStripProps) {
  if (entries.length === 0) {
    return (
      <p data-today-strip className="text-[10px] tracking-[0.06em] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
        {emptyHint}
      </p>
    );
  }
  return (
    <div data-today-strip className="flex items-baseline gap-2 overflow-hidden whitespace-nowrap">
      <span className="text-[9px] font-bold uppercase text-ink-secondary">today</span>
      {entries.map((entry) => (
        <span key={entry.ts} className="text-[11px] text-ink-primary" style={{ fontFamily: widgetMonoFont }}>
          {renderGlyph(entry.value)} {stripTime(entry.ts)}
        </span>
      ))}
    </div>
  );
}
