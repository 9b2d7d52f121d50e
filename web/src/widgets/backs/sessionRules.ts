// The appointment back face: three earlier sessions derived from the next one.

const focusTexts = ["sleep window · sensory log", "meds adjust · school stress", "intake · baselines"];

/** The next session moved back 1, 2 and 3 calendar months; a missing day rolls into the next month. */
export function derivedSessions(atMs: number): { at: Date; focus: string }[] {
  const next = new Date(atMs);
  return focusTexts.map((focus, i) => ({
    at: new Date(next.getFullYear(), next.getMonth() - (i + 1), next.getDate(), next.getHours(), next.getMinutes()),
    focus,
  }));
}

const month = new Intl.DateTimeFormat("en-US", { month: "short" });

/** "MAY" and "20": a session's date as the strip writes it. */
export const sessionDate = (at: Date): { month: string; day: number } => ({ month: month.format(at).toUpperCase(), day: at.getDate() });
