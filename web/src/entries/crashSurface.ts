// Texts and rules of the surface shown when a render below the boundary throws.

export const crashSurfaceText = {
  eyebrow: "Something gave way",
  heading: "The board stopped mid-thought.",
  body: "Nothing was lost — your notes are still on this device. Try the view again first; it usually comes back.",
  errorLabel: "What broke",
  unnamedError: "An unnamed render error.",
  tryAgain: "Try again",
  reset: "Reset local view state",
  resetArmed: "Confirm — set aside and reload",
  resetting: "Setting aside…",
  footnote: "Reset files the current board away under a dated key and starts clean. It is kept, not deleted.",
} as const;

export const crashResetReason = "reset requested from the crash surface";

export function crashMessage(error: unknown): string {
  if (typeof error === "object" && error !== null && "message" in error) {
    const { message } = error;
    if (typeof message === "string" && message.trim() !== "") return message;
  }
  return crashSurfaceText.unnamedError;
}

export function resetButtonLabel(state: { readonly resetArmed: boolean; readonly resetting: boolean }): string {
  if (state.resetting) return crashSurfaceText.resetting;
  return state.resetArmed ? crashSurfaceText.resetArmed : crashSurfaceText.reset;
}
