// Picks the face of a widget item by its kind. The kinds' own faces take the place of the titled
// frame below as they are built; a kind outside the table draws nothing.
import type { BoardItem } from "../records/boardItem";
import { FlipFaces } from "./frame/FlipFaces";
import { ChartCard, WidgetHeader, WidgetPaper } from "./frame/widgetSurfaces";
import { injectStyleOnce } from "../ui/injectStyle";
import { widgetKeyframes, widgetKeyframesId } from "./widgetKeyframes";
import { widgetToneStyle, widgetToneStyleId } from "./widgetTone";
import { listedWidgetKind, widgetFlipKinds, widgetKindTable, type WidgetKind } from "./widgetKinds";
import { MilestonesWidget } from "./milestones/MilestonesWidget";
import { MoodWidget } from "./mood/MoodWidget";
import { ProblemsWidget } from "./problems/ProblemsWidget";
import { SensoryWidget } from "./sensory/SensoryWidget";
import { SinceWidget } from "./since/SinceWidget";
import { ThinkingWidget } from "./thinking/ThinkingWidget";

injectStyleOnce(widgetKeyframesId, widgetKeyframes);
injectStyleOnce(widgetToneStyleId, widgetToneStyle);

export type WidgetPatch = Partial<BoardItem>;
export type ViewerMode = "orrin" | "dr";
export type WidgetCardProps = { item: BoardItem; onUpdate: (patch: WidgetPatch) => void; viewerMode?: ViewerMode };

function TitledFront({ item, kind }: { item: BoardItem; kind: WidgetKind }) {
  const { label } = widgetKindTable[kind].badge;
  return (
    <WidgetPaper className="gap-2 p-4">
      <WidgetHeader label={label} />
      {item.title && <p className="text-small font-semibold text-ink-primary">{item.title}</p>}
    </WidgetPaper>
  );
}

function TitledBack({ item, kind }: { item: BoardItem; kind: WidgetKind }) {
  const { label, tone } = widgetKindTable[kind].badge;
  return (
    <ChartCard label={label} accent={tone}>
      {item.title && <p className="pt-2 text-small text-ink-muted">{item.title}</p>}
    </ChartCard>
  );
}

type FrontProps = { item: BoardItem; onUpdate: (patch: WidgetPatch) => void };
const builtFronts: Partial<Record<WidgetKind, (props: FrontProps) => React.ReactNode>> = {
  mood: MoodWidget,
  sensory: SensoryWidget,
  thinking: ThinkingWidget,
  problems: ProblemsWidget,
  since: SinceWidget,
  milestones: MilestonesWidget,
};

export function WidgetCard({ item, onUpdate, viewerMode = "orrin" }: WidgetCardProps) {
  const kind = listedWidgetKind(item);
  if (!kind) return null;
  const Front = builtFronts[kind];
  const front = Front ? <Front item={item} onUpdate={onUpdate} /> : <TitledFront item={item} kind={kind} />;
  if (!widgetFlipKinds.has(kind)) return front;
  return <FlipFaces flipped={viewerMode === "dr"} front={front} back={<TitledBack item={item} kind={kind} />} />;
}
