// "today": the date, and a month sheet with a link to book a session.
import { WidgetSheet } from "../frame/WidgetOverlay";
import { WidgetTapFace } from "../frame/WidgetTapFace";
import { isolatedPressProps } from "../frame/pressIsolation";
import { useWidgetSheet } from "../frame/useWidgetSheet";
import { WidgetHeader, WidgetPaper, widgetMonoFont } from "../frame/widgetSurfaces";
import { sundayInitials } from "../widgetDates";
import { toneTextProps as tone } from "../widgetTone";
import type { BoardItem } from "../../records/boardItem";
import { bookingPageLink, monthGrid, monthName, shortWeekday } from "./calendarRules";

export const calendarAccent = "#6366f1";

/** A pill link to the outside booking page. */
export function BookingLink({ label, filled = false, accent }: { label: string; filled?: boolean; accent: string }) {
  const look = filled
    ? { color: "#fff", background: "#0369a1", boxShadow: `0 2px 8px ${accent}55` }
    : { ...tone(accent).style, background: `${accent}12`, border: `1.5px solid ${accent}28` };
  return (
    <a
      href={bookingPageLink}
      target="_blank"
      rel="noopener noreferrer"
      {...isolatedPressProps({})}
      className={`inline-block rounded-pill px-3 py-1 text-[10px] font-bold uppercase tracking-[0.16em] transition-transform hover:scale-[1.04] active:scale-[0.96] ${filled ? "" : tone(accent).className}`}
      style={look}
    >
      {label}
    </a>
  );
}

export function CalendarWidget(_props: { item: BoardItem }) {
  const sheet = useWidgetSheet();
  const now = new Date();
  const grid = monthGrid(now);
  return (
    <WidgetPaper className="relative">
      <WidgetTapFace onOpen={sheet.show} buttonRef={sheet.opener} className="justify-between p-4">
        <WidgetHeader label="today" right={shortWeekday(now)} accent={calendarAccent} />
        <span className="flex flex-col">
          <span className="text-[84px] font-bold leading-none tracking-[-0.05em] text-ink-primary">{now.getDate()}</span>
          <span className="text-[14px] font-semibold text-ink-primary">
            {monthName(now)} {now.getFullYear()}
          </span>
        </span>
      </WidgetTapFace>
      <WidgetSheet open={sheet.open} onClose={sheet.close} label="month">
        <p className="text-[13px] font-bold text-ink-primary">
          {monthName(now)}{" "}
          <span className="text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
            {now.getFullYear()}
          </span>
        </p>
        <div data-month-grid className="mt-1 grid grid-cols-7 text-center text-[10.5px] font-semibold text-ink-primary">
          {sundayInitials.map((initial, i) => (
            <span key={`h${i}`} className="h-[18px] text-ink-secondary">
              {initial}
            </span>
          ))}
          {Array.from({ length: grid.blanks }, (_, i) => (
            <span key={`b${i}`} data-blank-cell className="h-[18px]" />
          ))}
          {grid.days.map((day) => (
            <span key={day} className="flex h-[18px] items-center justify-center">
              <span
                aria-current={day === grid.today ? "date" : undefined}
                className="flex h-[18px] w-[18px] items-center justify-center rounded-full"
                style={day === grid.today ? { background: "#4f46e5", color: "#fff" } : undefined}
              >
                {day}
              </span>
            </span>
          ))}
        </div>
        <div className="mt-auto flex justify-center">
          <BookingLink label="book appt" accent={calendarAccent} />
        </div>
      </WidgetSheet>
    </WidgetPaper>
  );
}
