import { useExperience } from "../editions/ExperienceProvider";
import { monoCapsLabelClass } from "../ui/metroControls";
import { engineStatusText } from "./experienceCarousel";
import { ExperienceCarousel } from "./ExperienceCarousel";
import { ExperienceMismatchNotice } from "./ExperienceMismatchNotice";

// The experience chooser at "/mode": the three experiences as a turning carousel, reached by its
// address only. The page scrolls itself, as the document does not; the footer label takes the
// muted ink, as the whisper ink cannot be read on the canvas.
export function ModeSurface() {
  const { offers, checking, mismatch, engineState, chosenMode, choose } = useExperience();
  return (
    <div className="h-screen min-h-screen overflow-y-auto bg-surface-canvas text-ink-primary font-sans">
      <main className="mx-auto flex min-h-screen max-w-4xl flex-col gap-5 px-6 py-12">
        <header className="flex flex-col gap-2">
          <h1 className="font-display text-2xl">Make Veyra yours</h1>
          <p className="text-sm text-ink-secondary">
            Pick the user that fits. You can change Starter and Developer any time without losing your work.
          </p>
        </header>
        <ExperienceCarousel offers={offers} chosenMode={chosenMode} checking={checking} onChoose={choose} />
        {mismatch ? <ExperienceMismatchNotice offer={mismatch} /> : null}
        <footer className="flex flex-col gap-1">
          <p className={`${monoCapsLabelClass} text-ink-muted`}>DEVELOPER TOOLS</p>
          <p className="font-mono text-sm">{engineStatusText(checking, engineState)}</p>
        </footer>
      </main>
    </div>
  );
}
