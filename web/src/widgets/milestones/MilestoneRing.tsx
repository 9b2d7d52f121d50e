// The progress ring of a milestone row: a wedge from the top, clockwise, over the fraction.
import { widgetMonoFont } from "../frame/widgetSurfaces";
import { toneText } from "../widgetTone";
import { ringFraction } from "./milestoneRules";

function wedgePath(fraction: number): string {
  const angle = fraction * 2 * Math.PI;
  const x = 22 + 18 * Math.sin(angle);
  const y = 22 - 18 * Math.cos(angle);
  return `M22 22 L22 4 A18 18 0 ${fraction > 0.5 ? 1 : 0} 1 ${x.toFixed(3)} ${y.toFixed(3)} Z`;
}

export function MilestoneRing({ days, color }: { days: number; color: string }) {
  const past = days < 0;
  const fraction = ringFraction(days);
  const fill = past ? "#94a3b855" : `${color}cc`;
  return (
    <div className="relative h-11 w-11 shrink-0">
      <svg viewBox="0 0 44 44" className="h-11 w-11" aria-hidden data-ring={fraction}>
        <circle cx={22} cy={22} r={18} fill="#fff" stroke={`${color}33`} strokeWidth={1.5} />
        {fraction >= 0.999 ? <circle cx={22} cy={22} r={18} fill={fill} /> : <path d={wedgePath(fraction)} fill={fill} />}
        <circle cx={22} cy={22} r={11} fill="#fff" />
      </svg>
      <span className="absolute inset-0 flex items-center justify-center text-[14px]" style={{ fontFamily: widgetMonoFont, color: past ? "#64748b" : toneText(color).light }}>
        {Math.abs(days)}
      </span>
    </div>
  );
}
