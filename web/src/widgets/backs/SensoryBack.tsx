// The sensory back face: load by hour of day, by weekday and hour, and over the last 14 days.
import type { BoardItem } from "../../records/boardItem";
import { PagedBack } from "./PagedBack";
import { DaysLoggedNote } from "../frame/displayPieces";
import { widgetMonoFont } from "../frame/widgetSurfaces";
import { mondayInitials } from "../widgetDates";
import type { HourlyValue } from "../widgetValues";
import { dailyTrend, gridHours, heatColor, hourMeans, hourSegment, peakHour, sensoryHistoryOf, weekHourGrid } from "./sensoryBackRules";

const accent = "#0ea5e9";

function Clock({ entries }: { entries: HourlyValue[] }) {
  const means = hourMeans(entries);
  const peak = peakHour(means);
  const nowHour = new Date().getHours();
  return (
    <svg data-sensory-clock viewBox="0 0 140 128" className="h-full w-full" aria-hidden>
      {means.map((value, hour) => (
        <path key={hour} data-hour={hour} d={hourSegment(hour)} fill={heatColor(value, 0.18, 0.7)} stroke={hour === nowHour ? "#0f172a" : "none"} strokeWidth={1.2} />
      ))}
      <text x={70} y={66} textAnchor="middle" fontSize={14} fontWeight={700} fill="currentColor" className="text-ink-primary">
        {peak === null ? "—:—" : `${String(peak).padStart(2, "0")}:00`}
      </text>
      <text x={70} y={76} textAnchor="middle" fontSize={7} letterSpacing="0.18em" fill="currentColor" className="text-ink-secondary">
        PEAK
      </text>
      <text x={70} y={11} textAnchor="middle" fontSize={6} fill="currentColor" className="text-ink-secondary">
        12
      </text>
      <text x={70} y={122} textAnchor="middle" fontSize={6} fill="currentColor" className="text-ink-secondary">
        6
      </text>
    </svg>
  );
}

function WeekByHour({ entries }: { entries: HourlyValue[] }) {
  const grid = weekHourGrid(entries);
  return (
    <div data-week-hour className="grid h-full grid-cols-[24px_repeat(7,1fr)] content-center gap-1 text-[8px] text-ink-secondary">
      <span />
      {mondayInitials.map((initial, i) => (
        <span key={i} className="text-center">
          {initial}
        </span>
      ))}
      {grid.map((row, r) => [
        <span key={`l${r}`}>{gridHours[r]}h</span>,
        ...row.map((value, c) => <span key={`${r}-${c}`} data-cell={value === null ? "empty" : "filled"} className="h-3 rounded-[6px]" style={{ background: heatColor(value, 0.16, 0.74) }} />),
      ])}
    </div>
  );
}

function Trend({ entries }: { entries: HourlyValue[] }) {
  const days = dailyTrend(entries);
  if (days.length < 2) return <DaysLoggedNote n={days.length} />;
  const average = days.reduce((sum, day) => sum + day.value, 0) / days.length;
  const points = days.map((day, i) => `${i === 0 ? "M" : "L"} ${((i / (days.length - 1)) * 100).toFixed(2)} ${(60 - (day.value / 100) * 60).toFixed(2)}`).join(" ");
  const meanY = (60 - (average / 100) * 60).toFixed(2);
  return (
    <div className="flex h-full flex-col">
      <svg viewBox="0 0 100 60" preserveAspectRatio="none" className="h-[82%] w-full" aria-hidden>
        <path d={`${points} L 100 60 L 0 60 Z`} fill="rgba(56, 189, 248, 0.18)" />
        <path d={points} fill="none" stroke="rgba(14, 165, 233, 0.9)" strokeWidth={1.5} vectorEffect="non-scaling-stroke" />
        <line x1={0} x2={100} y1={meanY} y2={meanY} stroke="#cbd5e1" strokeDasharray="2 2" vectorEffect="non-scaling-stroke" />
      </svg>
      <div className="flex justify-between text-[9px] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
        <span>14 DAYS</span>
        <span>AVG {Math.round(average)}</span>
      </div>
    </div>
  );
}

export function SensoryBack({ item }: { item: BoardItem }) {
  const { entries, sample } = sensoryHistoryOf(item, new Date());
  return (
    <PagedBack label="sensory · 14d" accent={accent} sample={sample} labels={["24h clock", "week × hour", "14d trend"]} pages={[<Clock key="c" entries={entries} />, <WeekByHour key="w" entries={entries} />, <Trend key="t" entries={entries} />]} />
  );
}
