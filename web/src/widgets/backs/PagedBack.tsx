// A back face of several charts over one history, marked when that history is sample data.
import type { ReactNode } from "react";
import { SampleMark } from "../frame/displayPieces";
import { SwipePager } from "../frame/SwipePager";
import { ChartCard } from "../frame/widgetSurfaces";

type Props = { label: string; accent: string; right?: ReactNode; sample: boolean; labels: string[]; pages: ReactNode[] };

export function PagedBack({ label, accent, right, sample, labels, pages }: Props) {
  return (
    <ChartCard label={label} accent={accent} right={right}>
      <div className="flex h-full flex-col">
        {sample && <SampleMark />}
        <div className="min-h-0 flex-1">
          <SwipePager accent={accent} labels={labels} pages={pages} />
        </div>
      </div>
    </ChartCard>
  );
}
