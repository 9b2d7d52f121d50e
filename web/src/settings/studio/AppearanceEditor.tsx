// The persona's appearance editor: shape, colour and style. Pointing at or focusing an option
// previews it on the hero glyph and the card's light; a click makes it an edit.
import { X } from "lucide-react";
import { motion } from "motion/react";
import type { ReactNode } from "react";
import type { Persona } from "../../personas/persona";
import { focusRingClass, monoCapsLabelClass } from "../../ui/metroControls";
import { PersonaGlyph } from "./PersonaGlyph";
import { InsetRing } from "./StudioControls";
import { personaColors, personaShapes, personaTemperaments, type PersonaEdit } from "./personaStudio";

type Appearance = Persona["appearance"];
type OptionHandlers = { onPointerEnter(): void; onPointerLeave(): void; onFocus(): void; onBlur(): void; onClick(): void };

function OptionButton({ pressed, accent, stacked = false, handlers, children }: { pressed: boolean; accent: string; stacked?: boolean; handlers: OptionHandlers; children: ReactNode }) {
  return (
    <button
      type="button"
      aria-pressed={pressed}
      className={`${focusRingClass} relative flex cursor-pointer gap-2 rounded-[20px] bg-surface-paper px-3 py-2 text-body text-ink-primary hover:bg-surface-paper-soft ${stacked ? "flex-col items-start" : "items-center"}`}
      {...handlers}
    >
      {pressed ? <InsetRing color={accent} percent={60} /> : null}
      {children}
    </button>
  );
}

export function AppearanceEditor({
  persona,
  reducedMotion,
  edit,
  preview,
  onClose,
}: {
  persona: Persona;
  reducedMotion: boolean;
  edit: (change: PersonaEdit) => void;
  preview: (appearance: Partial<Appearance> | null) => void;
  onClose: () => void;
}) {
  const { appearance } = persona;
  const option = (change: Partial<Appearance>): OptionHandlers => ({
    onPointerEnter: () => preview(change),
    onPointerLeave: () => preview(null),
    onFocus: () => preview(change),
    onBlur: () => preview(null),
    onClick: () => edit({ appearance: change }),
  });
  return (
    <motion.div
      initial={{ height: 0, opacity: 0 }}
      animate={{ height: "auto", opacity: 1 }}
      exit={{ height: 0, opacity: 0 }}
      transition={reducedMotion ? { duration: 0 } : { duration: 0.22, ease: [0.22, 1, 0.36, 1] }}
      className="overflow-hidden"
    >
      <div className="flex flex-col gap-5 px-1 pt-6 pb-2">
        <div className="flex items-start justify-between gap-3">
          <div>
            <h4 className="text-[20px] text-ink-primary">Change the icon</h4>
            <p className="text-small text-ink-muted">Hover an option to preview it on the same character.</p>
          </div>
          <button type="button" aria-label="Close appearance editor" onClick={onClose} className={`${focusRingClass} flex size-10 cursor-pointer items-center justify-center rounded-pill text-ink-secondary hover:bg-surface-canvas`}>
            <X aria-hidden="true" size={18} />
          </button>
        </div>
        <div role="group" aria-label="Shape" className="flex flex-col gap-2">
          <p className={`${monoCapsLabelClass} text-ink-muted`}>SHAPE</p>
          <div className="flex flex-wrap gap-2">
            {personaShapes.map((shape) => (
              <OptionButton key={shape.value} pressed={appearance.silhouette === shape.value} accent={appearance.accent} handlers={option({ silhouette: shape.value })}>
                <PersonaGlyph persona={{ appearance: { ...appearance, silhouette: shape.value } }} size={38} />
                {shape.label}
              </OptionButton>
            ))}
          </div>
        </div>
        <div role="group" aria-label="Color" className="flex flex-col gap-2">
          <p className={`${monoCapsLabelClass} text-ink-muted`}>COLOR</p>
          <div className="flex flex-wrap gap-2">
            {personaColors.map((color) => {
              const chosen = appearance.accent === color.value;
              return (
                <button
                  key={color.value}
                  type="button"
                  aria-label={color.label}
                  aria-pressed={chosen}
                  className={`${focusRingClass} flex size-11 cursor-pointer items-center justify-center rounded-full`}
                  {...option({ accent: color.value })}
                >
                  <span aria-hidden="true" className="size-7 rounded-full" style={{ background: color.value, boxShadow: chosen ? `0 0 0 3px var(--color-surface-paper), 0 0 0 5px ${color.value}` : undefined }} />
                </button>
              );
            })}
          </div>
        </div>
        <div role="group" aria-label="Style" className="flex flex-col gap-2">
          <p className={`${monoCapsLabelClass} text-ink-muted`}>STYLE</p>
          <div className="grid gap-2 sm:grid-cols-2">
            {personaTemperaments.map((temperament) => (
              <OptionButton key={temperament.value} pressed={appearance.temperament === temperament.value} accent={appearance.accent} stacked handlers={option({ temperament: temperament.value })}>
                <span>{temperament.label}</span>
                <span className="text-small text-ink-muted">{temperament.detail}</span>
              </OptionButton>
            ))}
          </div>
        </div>
      </div>
    </motion.div>
  );
}
