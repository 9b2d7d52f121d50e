// "screen time": today's minutes by category as a donut; nothing feeds it, so it is marked sample.
import type { BoardItem } from "../../records/boardItem";
import { AxisLabels, DisplayHead, SheetHead } from "../frame/displayPieces";
import { PixelText } from "../frame/PixelText";
import { WidgetSheet } from "../frame/WidgetOverlay";
import { WidgetTapFace } from "../frame/WidgetTapFace";
import { useWidgetSheet } from "../frame/useWidgetSheet";
import { widgetMonoFont, WidgetPaper } from "../frame/widgetSurfaces";
import { donutArcs, hourBars, hoursText, readMinutes, screenTimeCategories, screenTimeTone, totalMinutes } from "./screenTimeRules";

const circumference = 2 * Math.PI * 48;

export function ScreenTimeWidget({ item }: { item: BoardItem }) {
  const sheet = useWidgetSheet();
  const minutes = readMinutes(item);
  const total = hoursText(totalMinutes(minutes));
  return (
    <WidgetPaper className="relative">
      <WidgetTapFace onOpen={sheet.show} buttonRef={sheet.opener} className="gap-2 p-4">
        <DisplayHead label="screen time" accent={screenTimeTone} />
        <span className="flex items-center gap-3">
          <span className="relative h-[116px] w-[116px] shrink-0">
            <svg viewBox="0 0 116 116" className="h-full w-full -rotate-90" aria-hidden>
              <circle cx={58} cy={58} r={48} fill="none" stroke="#f1f5f9" strokeWidth={14} />
              {donutArcs(minutes, circumference).map((arc) => (
                <circle key={arc.key} cx={58} cy={58} r={48} fill="none" stroke={arc.color} strokeOpacity={0.42} strokeWidth={14} strokeDasharray={`${arc.length} ${circumference - arc.length}`} strokeDashoffset={-arc.offset} />
              ))}
            </svg>
            <span className="absolute inset-0 flex flex-col items-center justify-center">
              <PixelText text={total} width={64} height={22} cell={3} />
              <span className="text-[8px] font-bold text-ink-secondary">TODAY</span>
            </span>
          </span>
          <span className="flex flex-col gap-1">
            {screenTimeCategories.map(({ key, color }) => (
              <span key={key} className="flex items-center gap-1 text-[10px] text-ink-secondary">
                <span aria-hidden className="h-1.5 w-1.5 rounded-full" style={{ background: color }} />
                {key}
                <PixelText text={hoursText(minutes[key])} width={32} height={10} color={color} cell={2} />
              </span>
            ))}
          </span>
        </span>
        <span className="mt-auto text-[9px] tracking-[0.16em] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
          SAMPLE DATA · TAP FOR HOURS
        </span>
      </WidgetTapFace>
      <WidgetSheet open={sheet.open} onClose={sheet.close} label="screen time today">
        <SheetHead label="screen time · today" right={total} accent={screenTimeTone} />
        <div aria-hidden className="mt-2 flex min-h-0 flex-1 items-end gap-1">
          {hourBars.map((bar, i) => (
            <span key={i} className="flex-1 rounded-t" style={{ height: `${bar.height * 100}%`, background: bar.color, opacity: 0.42 }} />
          ))}
        </div>
        <AxisLabels labels={["0:00", "12:00", "23:59"]} />
      </WidgetSheet>
    </WidgetPaper>
  );
}
