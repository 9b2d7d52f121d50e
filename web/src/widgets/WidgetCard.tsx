// Picks the face of a widget item by its kind, and its clinician back face where it has one; a
// kind outside the table draws nothing.
import type { ReactNode } from "react";
import type { BoardItem } from "../records/boardItem";
import { FlipFaces } from "./frame/FlipFaces";
import { injectStyleOnce } from "../ui/injectStyle";
import { widgetKeyframes, widgetKeyframesId } from "./widgetKeyframes";
import { widgetToneStyle, widgetToneStyleId } from "./widgetTone";
import { listedWidgetKind, type WidgetKind } from "./widgetKinds";
import { AppointmentWidget } from "./appointment/AppointmentWidget";
import { AppointmentBack } from "./backs/AppointmentBack";
import { ProblemsBack, ThinkingBack } from "./backs/ChecklistBack";
import { MoodBack } from "./backs/MoodBack";
import { SensoryBack } from "./backs/SensoryBack";
import { SinceBack } from "./backs/SinceBack";
import { SpoonsBack } from "./backs/SpoonsBack";
import { CalendarWidget } from "./calendar/CalendarWidget";
import { HeartWidget } from "./heart/HeartWidget";
import { MilestonesWidget } from "./milestones/MilestonesWidget";
import { MoodWidget } from "./mood/MoodWidget";
import { NeurodivergenceWidget } from "./neurodivergence/NeurodivergenceWidget";
import { NotepadWidget } from "./notepad/NotepadWidget";
import { ProblemsWidget } from "./problems/ProblemsWidget";
import { QuoteWidget } from "./quote/QuoteWidget";
import { ScreenTimeWidget } from "./screentime/ScreenTimeWidget";
import { SensoryWidget } from "./sensory/SensoryWidget";
import { SinceWidget } from "./since/SinceWidget";
import { SpoonsWidget } from "./spoons/SpoonsWidget";
import { StepsWidget } from "./steps/StepsWidget";
import { ThinkingWidget } from "./thinking/ThinkingWidget";

injectStyleOnce(widgetKeyframesId, widgetKeyframes);
injectStyleOnce(widgetToneStyleId, widgetToneStyle);

export type WidgetPatch = Partial<BoardItem>;
export type ViewerMode = "orrin" | "dr";
export type WidgetCardProps = { item: BoardItem; onUpdate: (patch: WidgetPatch) => void; viewerMode?: ViewerMode };

type Update = (patch: WidgetPatch) => void;
type Face = (item: BoardItem, onUpdate: Update) => ReactNode;

// The display-only kinds are given no onUpdate: they never write their item.
const fronts: Record<WidgetKind, Face> = {
  calendar: (item) => <CalendarWidget item={item} />,
  appointment: (item, onUpdate) => <AppointmentWidget item={item} onUpdate={onUpdate} />,
  thinking: (item, onUpdate) => <ThinkingWidget item={item} onUpdate={onUpdate} />,
  problems: (item, onUpdate) => <ProblemsWidget item={item} onUpdate={onUpdate} />,
  mood: (item, onUpdate) => <MoodWidget item={item} onUpdate={onUpdate} />,
  quote: (item, onUpdate) => <QuoteWidget item={item} onUpdate={onUpdate} />,
  spoons: (item, onUpdate) => <SpoonsWidget item={item} onUpdate={onUpdate} />,
  sensory: (item, onUpdate) => <SensoryWidget item={item} onUpdate={onUpdate} />,
  since: (item, onUpdate) => <SinceWidget item={item} onUpdate={onUpdate} />,
  heart: (item) => <HeartWidget item={item} />,
  steps: (item) => <StepsWidget item={item} />,
  milestones: (item, onUpdate) => <MilestonesWidget item={item} onUpdate={onUpdate} />,
  neurodivergence: (item, onUpdate) => <NeurodivergenceWidget item={item} onUpdate={onUpdate} />,
  notepad: (item, onUpdate) => <NotepadWidget item={item} onUpdate={onUpdate} />,
  screentime: (item) => <ScreenTimeWidget item={item} />,
};

const backs: Partial<Record<WidgetKind, (item: BoardItem) => ReactNode>> = {
  appointment: (item) => <AppointmentBack item={item} />,
  thinking: (item) => <ThinkingBack item={item} />,
  problems: (item) => <ProblemsBack item={item} />,
  mood: (item) => <MoodBack item={item} />,
  spoons: (item) => <SpoonsBack item={item} />,
  sensory: (item) => <SensoryBack item={item} />,
  since: (item) => <SinceBack item={item} />,
};

export function WidgetCard({ item, onUpdate, viewerMode = "orrin" }: WidgetCardProps) {
  const kind = listedWidgetKind(item);
  if (!kind) return null;
  const front = fronts[kind](item, onUpdate);
  const back = backs[kind];
  if (!back) return front;
  return <FlipFaces flipped={viewerMode === "dr"} front={front} back={back(item)} />;
}
