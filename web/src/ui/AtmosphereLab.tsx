// The UI laboratory at "/ui-lab": every atmosphere component on one page, in the live theme. The
// page scrolls itself, as the document does not.
import type { ReactNode } from "react";
import { Link } from "react-router";
import { AtmosphereOrb, AtmosphereSurface, DotMatrixProgress, GlassSheet, LoadingLines, OrbitStatus, ParticleField, RippleRings, type AtmosphereTone } from "./atmosphere/Atmosphere";
import { focusRingClass, hairlineBorderClass } from "./metroControls";

const eyebrowClass = "font-mono text-[10px] uppercase tracking-[.16em] text-ink-muted";
const cardClass = "rounded-card bg-surface-paper p-5 shadow-resting";

const surfaces: ReadonlyArray<{ tone: AtmosphereTone; line: string }> = [
  { tone: "quiet", line: "A calm resting field." },
  { tone: "inquiry", line: "A question that still needs care." },
  { tone: "attention", line: "A state that needs attention." },
];

function LabSection({ id, eyebrow, title, children }: { id: string; eyebrow: string; title: string; children: ReactNode }) {
  return (
    <section aria-labelledby={id} className="grid gap-4">
      <div className="grid gap-1">
        <p className={eyebrowClass}>{eyebrow}</p>
        <h2 id={id} className="font-display text-2xl">
          {title}
        </h2>
      </div>
      {children}
    </section>
  );
}

function Caption({ title, line }: { title: string; line: string }) {
  return (
    <div className="relative grid gap-1">
      <h3 className="text-body font-semibold">{title}</h3>
      <p className="text-sm text-ink-secondary">{line}</p>
    </div>
  );
}

export function AtmosphereLab() {
  return (
    <main className="h-screen min-h-screen overflow-y-auto bg-surface-canvas p-5 font-sans text-ink-primary sm:p-8">
      <div className="mx-auto grid max-w-5xl gap-7">
        <header className="grid gap-3">
          <p className={eyebrowClass}>UI laboratory</p>
          <h1 className="font-display text-4xl">Atmosphere</h1>
          <p className="max-w-2xl text-body text-ink-secondary">
            CSS-only surfaces for quiet presence, progress, and waiting. They work in the web app and Capacitor’s iOS WebView.
          </p>
          <Link
            to="/"
            className={`justify-self-start rounded-pill border ${hairlineBorderClass} px-4 py-1.5 text-body text-ink-secondary transition-colors hover:text-ink-primary ${focusRingClass}`}
          >
            Back to board
          </Link>
        </header>

        <LabSection id="atmosphere-surface-heading" eyebrow="Decorative surfaces" title="Light, not another card">
          <div className="grid gap-4 md:grid-cols-3">
            {surfaces.map(({ tone, line }) => (
              <AtmosphereSurface key={tone} tone={tone} className="flex min-h-48 flex-col justify-between gap-6 rounded-card p-5">
                <AtmosphereOrb size="small" tone={tone} />
                <Caption title={tone} line={line} />
              </AtmosphereSurface>
            ))}
          </div>
        </LabSection>

        <LabSection id="atmosphere-motion-heading" eyebrow="Spatial accents" title="Events with a place">
          <div className="grid gap-4 md:grid-cols-2">
            <RippleRings className="flex min-h-56 items-end rounded-card bg-surface-canvas p-5 shadow-resting">
              <Caption title="Concentric rings" line="A local cue for new activity or a captured moment." />
            </RippleRings>
            <GlassSheet className="flex min-h-56 items-end rounded-card p-5">
              <ParticleField density="regular" />
              <Caption title="Glass sheet" line="An ambient media-free thumbnail." />
            </GlassSheet>
          </div>
        </LabSection>

        <LabSection id="atmosphere-feedback-heading" eyebrow="Functional feedback" title="Words first, texture second">
          <div className="grid gap-4 md:grid-cols-3">
            <div className={`${cardClass} grid content-between gap-4`}>
              <DotMatrixProgress label="Saving conversation" detail="preparing a local export" value={62} />
              <Caption title="Dot-matrix progress" line="Long-running local work: export, indexing, sync." />
            </div>
            <div className={`${cardClass} grid content-between gap-4`}>
              <OrbitStatus label="Finding connections" detail="This can take a moment" />
              <Caption title="Orbit status" line="An honest waiting state—not an actionable control." />
            </div>
            <div className={`${cardClass} grid content-between gap-4`}>
              <LoadingLines label="Loading conversation summary" />
              <Caption title="Loading lines" line="A labelled skeleton while real content is loading." />
            </div>
          </div>
        </LabSection>
      </div>
    </main>
  );
}
