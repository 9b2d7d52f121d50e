// The registry of widget kinds and their state: every kind's fields joined into the state a board
// item may carry and the readers the board item's reader uses for them. A widget's state is a
// stored record, so this folder's state modules sit on the records floor.
import type { FieldReader } from "../records/coercion";
import { appointmentFields, type AppointmentState } from "./appointment/state";
import { heartFields, type HeartState } from "./heart/state";
import { milestonesFields, type MilestonesState } from "./milestones/state";
import { moodFields, type MoodState } from "./mood/state";
import { notepadFields, type NotepadState } from "./notepad/state";
import { problemsFields, type ProblemsState } from "./problems/state";
import { quoteFields, type QuoteState } from "./quote/state";
import { sampleMarkFields, type SampleMarkState } from "./sample/state";
import { screenTimeFields, type ScreenTimeState } from "./screentime/state";
import { sensoryFields, type SensoryState } from "./sensory/state";
import { sinceFields, type SinceState } from "./since/state";
import { spoonsFields, type SpoonsState } from "./spoons/state";
import { stepsFields, type StepsState } from "./steps/state";
import { thinkingFields, type ThinkingState } from "./thinking/state";

/** The state fields of every kind; calendar and neurodivergence have none. */
export type WidgetState = AppointmentState &
  ThinkingState &
  ProblemsState &
  MoodState &
  QuoteState &
  SpoonsState &
  SensoryState &
  SinceState &
  HeartState &
  StepsState &
  MilestonesState &
  NotepadState &
  ScreenTimeState &
  SampleMarkState;

export const widgetStateFields: Readonly<Record<keyof WidgetState, FieldReader>> = {
  ...appointmentFields,
  ...thinkingFields,
  ...problemsFields,
  ...moodFields,
  ...quoteFields,
  ...spoonsFields,
  ...sensoryFields,
  ...sinceFields,
  ...heartFields,
  ...stepsFields,
  ...milestonesFields,
  ...notepadFields,
  ...screenTimeFields,
  ...sampleMarkFields,
};
