// "next appointment": a countdown to the next session and the sheet that logs how late it started.
import type { BoardItem } from "../../records/boardItem";
import { productDisplayName } from "../../lib/productName";
import { WidgetTapFace } from "../frame/WidgetTapFace";
import { useWidgetSheet } from "../frame/useWidgetSheet";
import { WidgetHeader, WidgetPaper, widgetMonoFont } from "../frame/widgetSurfaces";
import { BookingLink } from "../calendar/CalendarWidget";
import { useMinuteTick } from "../useMinuteTick";
import { toneTextProps as tone } from "../widgetTone";
import { appointmentAccent, appointmentTexts, countdown, readAppointment } from "./appointmentRules";
import { LatenessSheet } from "./LatenessSheet";

type Props = { item: BoardItem; onUpdate: (patch: Partial<BoardItem>) => void };

export function AppointmentWidget({ item, onUpdate }: Props) {
  useMinuteTick();
  const sheet = useWidgetSheet();
  const now = new Date();
  const reading = readAppointment(item.appointmentAt, now);
  const counter = countdown(reading.atMs, now.getTime());
  const texts = reading.atMs === null ? null : appointmentTexts(reading.atMs);
  return (
    <WidgetPaper className="relative">
      <WidgetTapFace onOpen={sheet.show} buttonRef={sheet.opener} className="gap-1 p-4">
        <WidgetHeader label="next appointment" right={counter?.text} accent={counter?.tone} />
        {texts ? (
          <span className="mt-2 flex flex-col gap-0.5">
            <span className="text-[28px] font-bold leading-tight tracking-[-0.03em] text-ink-primary">{texts.weekday}</span>
            <span className="text-[13px] text-ink-primary">
              {texts.date} <span className="text-ink-secondary">·</span>{" "}
              <span className={tone(appointmentAccent).className} style={tone(appointmentAccent).style}>
                {texts.time}
              </span>
            </span>
            <span className="text-[13px] text-ink-secondary">
              with <span className="font-semibold text-ink-primary">{item.appointmentWith || productDisplayName}</span>
            </span>
          </span>
        ) : (
          <span className="mt-2 text-[13px] italic text-ink-secondary">tap to schedule…</span>
        )}
        <span className="mt-auto self-end text-[9px] tracking-[0.18em] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
          TAP TO LOG LATENESS
        </span>
      </WidgetTapFace>
      {reading.past && !sheet.open && (
        <span className="absolute bottom-3 left-4">
          <BookingLink label="book next" filled accent={appointmentAccent} />
        </span>
      )}
      <LatenessSheet item={item} onUpdate={onUpdate} open={sheet.open} onClose={sheet.close} sessionDay={reading.sessionDay} atMs={reading.atMs} />
    </WidgetPaper>
  );
}
