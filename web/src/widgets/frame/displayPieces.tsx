// Small pieces the display widgets and back faces share: the "not configured" badge, the marker
// on sample data and the placeholder of a chart with too few days.
import { toneTextProps as tone } from "../widgetTone";
import { widgetMonoFont } from "./widgetSurfaces";

export function NotConfiguredBadge({ accent }: { accent: string }) {
  return (
    <span
      data-not-configured
      className={`inline-flex items-center gap-1 rounded-pill text-[8px] font-bold tracking-[0.16em] ${tone(accent).className}`}
      style={{ ...tone(accent).style, fontFamily: widgetMonoFont, padding: "2px 6px", background: `${accent}14`, border: `1px solid ${accent}33` }}
    >
      <span aria-hidden className="h-1 w-1 rounded-full" style={{ background: accent, opacity: 0.6 }} />
      NOT CONFIGURED
    </span>
  );
}

/** Says that what a back face charts was generated or seeded, not logged by the patient. */
export function SampleMark() {
  return (
    <span data-sample-mark className="text-[8px] font-bold uppercase tracking-[0.16em] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
      sample data
    </span>
  );
}

export function DaysLoggedNote({ n }: { n: number }) {
  return (
    <div data-days-logged className="flex h-full flex-col items-center justify-center gap-1 text-center">
      <span aria-hidden className="text-[11px] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
        {"( ´ ω ` )"}
      </span>
      <span className="text-[9px] uppercase tracking-[0.18em] text-ink-secondary">
        {n} day{n === 1 ? "" : "s"} logged · keep going
      </span>
    </div>
  );
}

/** The head row of a display widget: its name in its tone and the "not configured" badge. */
export function DisplayHead({ label, accent }: { label: string; accent: string }) {
  return (
    <span className="flex w-full items-center justify-between">
      <span className={`text-[10px] font-bold uppercase ${tone(accent).className}`} style={tone(accent).style}>
        {label}
      </span>
      <NotConfiguredBadge accent={accent} />
    </span>
  );
}

/** The head row of a display widget's sheet: its title and, at the right, a value in the tone. */
export function SheetHead({ label, right, accent }: { label: string; right: string; accent: string }) {
  return (
    <div className="flex items-baseline justify-between">
      <span className="text-[10px] font-bold uppercase tracking-[0.2em] text-ink-secondary">{label}</span>
      <span className={`text-[11px] ${tone(accent).className}`} style={{ ...tone(accent).style, fontFamily: widgetMonoFont }}>
        {right}
      </span>
    </div>
  );
}

/** Three axis labels spread under a chart. */
export function AxisLabels({ labels }: { labels: readonly string[] }) {
  return (
    <div className="flex justify-between text-[9px] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
      {labels.map((label) => (
        <span key={label}>{label}</span>
      ))}
    </div>
  );
}
