// The support form's state, in memory only: the step, what was typed and chosen, and where a
// submission stands. The hook beside it runs the timers and owns the previews' object URLs.
import { isComposingKey } from "../ui/composingKey";
import type { SupportCategoryId } from "./supportData";
import { pressHeart, ticketIdAt, type TicketDraft } from "./ticketSubmission";

export const supportSteps = ["describe", "attach", "categorise"] as const;
export type SupportStep = 0 | 1 | 2;
export const lastSupportStep: SupportStep = 2;

export interface ChosenFile {
  key: number;
  name: string;
  /** An object URL for a picture, shown in its chip; none for other files. */
  preview: string | null;
}

export interface SupportFormState {
  step: SupportStep;
  description: string;
  files: ChosenFile[];
  category: SupportCategoryId | null;
  hearts: number;
  notes: string;
  submitting: boolean;
  success: boolean;
  /** The last submission could not be kept; the form stays as it was. */
  failed: boolean;
  ticketId: string;
}

export function initialSupportForm(now: number): SupportFormState {
  return { step: 0, description: "", files: [], category: null, hearts: 0, notes: "", submitting: false, success: false, failed: false, ticketId: ticketIdAt(now) };
}

export type SupportFormAction =
  | { type: "next" }
  | { type: "back" }
  | { type: "description"; text: string }
  | { type: "notes"; text: string }
  | { type: "addFiles"; files: ChosenFile[] }
  | { type: "removeFile"; key: number }
  | { type: "category"; id: SupportCategoryId }
  | { type: "heart"; hearts: number }
  | { type: "submitting" }
  | { type: "failed" }
  | { type: "succeeded"; nextTicketId: string }
  | { type: "reset" };

export function supportFormReducer(state: SupportFormState, action: SupportFormAction): SupportFormState {
  switch (action.type) {
    case "next":
      return state.step < lastSupportStep ? { ...state, step: (state.step + 1) as SupportStep } : state;
    case "back":
      return state.step > 0 ? { ...state, step: (state.step - 1) as SupportStep } : state;
    case "description":
      return { ...state, description: action.text };
    case "notes":
      return { ...state, notes: action.text };
    case "addFiles":
      return { ...state, files: [...state.files, ...action.files] };
    case "removeFile":
      return { ...state, files: state.files.filter((file) => file.key !== action.key) };
    case "category":
      return { ...state, category: state.category === action.id ? null : action.id };
    case "heart":
      return { ...state, hearts: pressHeart(state.hearts, action.hearts) };
    case "submitting":
      return { ...state, submitting: true, failed: false };
    case "failed":
      return { ...state, submitting: false, failed: true };
    case "succeeded":
      return { ...state, success: true, ticketId: action.nextTicketId };
    case "reset":
      return { ...initialSupportForm(0), ticketId: state.ticketId };
  }
}

export function ticketDraft(state: SupportFormState): TicketDraft {
  return {
    id: state.ticketId,
    description: state.description,
    category: state.category,
    hearts: state.hearts,
    notes: state.notes,
    attachmentCount: state.files.length,
  };
}

/** Enter alone moves the form on; Shift+Enter and a composing input method keep the key. */
export function isNextKey(event: Pick<KeyboardEvent, "key" | "shiftKey" | "isComposing" | "keyCode">): boolean {
  return event.key === "Enter" && !event.shiftKey && !isComposingKey(event);
}

/** The main line of the title block on each step. */
export function titleLineKey(step: SupportStep): "hello" | "addVisuals" | "oneLastThing" {
  return step === 0 ? "hello" : step === 1 ? "addVisuals" : "oneLastThing";
}

export function subLineKey(step: SupportStep): "tellUs" | "screenshots" | "helpCategorize" {
  return step === 0 ? "tellUs" : step === 1 ? "screenshots" : "helpCategorize";
}

export const acceptedSupportFiles = "image/*,video/*,.pdf,.doc,.docx,.txt";
