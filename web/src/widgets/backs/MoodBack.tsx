// The mood back face: 30 days of mood as a heatmap, a sparkline and the spread over the bands.
import type { BoardItem } from "../../records/boardItem";
import { PagedBack } from "./PagedBack";
import { tagColors } from "../../records/boardItem";
import { DaysLoggedNote } from "../frame/displayPieces";
import { widgetMonoFont } from "../frame/widgetSurfaces";
import { moodBandOf } from "../mood/moodBands";
import { mondayInitials } from "../widgetDates";
import type { DatedValue } from "../widgetValues";
import { moodDistribution, moodHeatmap, moodHistoryOf, moodSparkline } from "./moodBackRules";

const accent = tagColors.mood;

function Heatmap({ entries }: { entries: DatedValue[] }) {
  const { header, cells } = moodHeatmap(entries);
  return (
    <div className="flex h-full flex-col gap-1 pt-2">
      <div className="grid grid-cols-7 gap-1 text-center text-[8px] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
        {header.map((face, i) => (
          <span key={i} title={mondayInitials[i]} className="truncate">
            {face ?? "·"}
          </span>
        ))}
      </div>
      <div data-mood-heatmap className="grid grid-cols-7 gap-1">
        {cells.map((value, i) => (
          <span key={i} data-cell={value === null ? "empty" : "filled"} className="aspect-square rounded-[3px]" style={{ background: value === null ? "#eef2f6" : moodBandOf(value).tone, opacity: value === null ? 1 : 0.78 }} />
        ))}
      </div>
    </div>
  );
}

function Sparkline({ entries }: { entries: DatedValue[] }) {
  const line = moodSparkline(entries);
  if (!line) return <DaysLoggedNote n={entries.slice(-21).length} />;
  return (
    <div className="flex h-full flex-col">
      <svg viewBox="0 -7 100 74" preserveAspectRatio="none" className="h-[78%] w-full" aria-hidden>
        <path d={line.area} fill={accent} fillOpacity={0.16} />
        <path data-sparkline d={line.line} fill="none" stroke={accent} strokeWidth={1.5} vectorEffect="non-scaling-stroke" />
        <circle cx={line.low.x} cy={line.low.y} r={2.2} fill={moodBandOf(line.low.value).tone} />
        <circle cx={line.now.x} cy={line.now.y} r={2.2} fill={moodBandOf(line.now.value).tone} />
      </svg>
      <div className="flex justify-between text-[9px] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
        <span>LOW {moodBandOf(line.low.value).face}</span>
        <span>NOW {moodBandOf(line.now.value).face}</span>
      </div>
    </div>
  );
}

function Distribution({ entries }: { entries: DatedValue[] }) {
  return (
    <div className="flex h-full flex-col justify-center gap-1">
      {moodDistribution(entries).map(({ band, count, share }) => (
        <div key={band.face} className="flex items-center gap-2">
          <span className="w-9 shrink-0 truncate text-[9px] text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
            {band.face}
          </span>
          <span className="h-3 flex-1 overflow-hidden rounded bg-[#f1f5f9]">
            <span className="block h-full" style={{ width: `${share * 100}%`, background: band.tone, opacity: 0.85 }} />
          </span>
          <span data-band-count className="w-4 text-right text-[9px] text-ink-secondary">
            {count}
          </span>
        </div>
      ))}
    </div>
  );
}

export function MoodBack({ item }: { item: BoardItem }) {
  const { entries, sample } = moodHistoryOf(item, new Date());
  const last = entries.at(-1);
  return (
    <PagedBack label="mood · 30d" accent={accent} right={last ? moodBandOf(last.value).face : undefined} sample={sample} labels={["heatmap", "sparkline", "distribution"]} pages={[<Heatmap key="h" entries={entries} />, <Sparkline key="s" entries={entries} />, <Distribution key="d" entries={entries} />]} />
  );
}
