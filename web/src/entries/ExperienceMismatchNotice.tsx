import type { ExperienceOffer } from "../editions/experience";
import { monoCapsLabelClass } from "../ui/metroControls";

// Said when the stored request names an experience this copy does not run. The label takes the
// muted ink: the whisper ink is too faint to read on the canvas.
export function ExperienceMismatchNotice({ offer }: { offer: ExperienceOffer }) {
  return (
    <section className="flex flex-col gap-1 rounded-card bg-surface-paper-soft p-[var(--space-card-inset)]">
      <p className={`${monoCapsLabelClass} text-ink-muted`}>{"YOU CHOSE " + offer.title.toUpperCase()}</p>
      <p className="text-sm">This copy is not running that way yet.</p>
      {offer.action ? <p className="font-mono text-sm">{offer.action}</p> : null}
    </section>
  );
}
