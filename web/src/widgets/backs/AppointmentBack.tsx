// The appointment back face: the session timeline around the next appointment.
import type { BoardItem } from "../../records/boardItem";
import { tagColors } from "../../records/boardItem";
import { SampleMark } from "../frame/displayPieces";
import { ChartCard } from "../frame/widgetSurfaces";
import { readableMs } from "../widgetDates";
import { toneTextProps as tone } from "../widgetTone";
import { derivedSessions, sessionDate } from "./sessionRules";

const accent = tagColors.focus;

function DateMark({ at, next }: { at: Date; next?: boolean }) {
  const { month, day } = sessionDate(at);
  return (
    <span className={`text-center text-[8px] font-bold leading-tight ${next ? tone(accent).className : "text-ink-secondary"}`} style={next ? tone(accent).style : undefined}>
      {month}
      <br />
      {day}
    </span>
  );
}

export function AppointmentBack({ item }: { item: BoardItem }) {
  const atMs = readableMs(item.appointmentAt);
  if (atMs === null) return <ChartCard label="sessions" accent={accent} right={item.appointmentWith ?? ""} />;
  const next = new Date(atMs);
  const earlier = derivedSessions(atMs);
  const { month, day } = sessionDate(next);
  return (
    <ChartCard label="sessions" accent={accent} right={item.appointmentWith ?? ""}>
      <div className="flex h-full flex-col gap-2 pt-2">
        {/* The earlier sessions are derived from the next one, not recorded. */}
        <SampleMark />
        <div data-session-strip className="relative flex h-8 items-start justify-between">
          <span aria-hidden className="absolute inset-x-0 top-[5px] h-px bg-[#cbd5e1]" />
          {[...earlier].reverse().map((session) => (
            <span key={session.at.toISOString()} className="relative flex flex-col items-center gap-0.5">
              <span aria-hidden className="h-1.5 w-1.5 rounded-full bg-[#94a3b8]" />
              <DateMark at={session.at} />
            </span>
          ))}
          <span className="relative flex flex-col items-center gap-0.5">
            <span aria-hidden className="h-2.5 w-2.5 rounded-full" style={{ background: accent, boxShadow: `0 0 0 3px ${accent}26` }} />
            <DateMark at={next} next />
          </span>
        </div>
        <div className="flex items-center gap-2 rounded-[10px] px-2 py-1" style={{ background: `${accent}14`, border: `1px solid ${accent}55` }}>
          <span className="rounded-pill px-1.5 text-[9px] font-bold text-white" style={{ background: "#4f46e5" }}>
            NEXT
          </span>
          <span className="text-[11px] font-bold text-ink-primary">
            {month} {day}
          </span>
          <span className="text-[11px] text-ink-secondary">prep notes…</span>
        </div>
        {earlier.map((session) => {
          const date = sessionDate(session.at);
          return (
            <div key={session.at.toISOString()} data-earlier-session className="flex items-center gap-2 rounded-[8px] px-2 py-1" style={{ background: "rgba(148, 163, 184, 0.14)" }}>
              <span className="w-12 shrink-0 text-[11px] font-bold text-ink-secondary">
                {date.month} {date.day}
              </span>
              <span className="truncate text-[11px] text-ink-primary">{session.focus}</span>
            </div>
          );
        })}
      </div>
    </ChartCard>
  );
}
