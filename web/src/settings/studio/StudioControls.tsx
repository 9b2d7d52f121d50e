// The studio's small controls: a labelled field group, and chips that choose one of a few values.
import { Check } from "lucide-react";
import type { ReactNode } from "react";
import { focusRingClass, monoCapsLabelClass } from "../../ui/metroControls";

export function StudioField({ label, help, children }: { label: string; help?: string; children: ReactNode }) {
  return (
    <fieldset className="flex flex-col">
      <legend className={`${monoCapsLabelClass} text-ink-muted`}>{label}</legend>
      {help ? <p className="mt-1 text-[12px] text-ink-muted">{help}</p> : null}
      <div className="mt-3">{children}</div>
    </fieldset>
  );
}

/** An inset ring drawn by a layer of its own, so the control's focus ring still shows. */
export function InsetRing({ color, percent, width = 1, radius = "inherit" }: { color: string; percent: number; width?: number; radius?: string }) {
  return <span aria-hidden="true" className="pointer-events-none absolute inset-0" style={{ borderRadius: radius, boxShadow: `inset 0 0 0 ${width}px color-mix(in oklab, ${color} ${percent}%, transparent)` }} />;
}

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

export function ChoiceChips<T extends string>({
  value,
  options,
  label,
  accent,
  disabled = false,
  onChange,
}: {
  value: T;
  options: readonly T[];
  label: string;
  accent: string;
  disabled?: boolean;
  onChange: (value: T) => void;
}) {
  return (
    <fieldset className="flex flex-wrap gap-2" disabled={disabled}>
      <legend className="sr-only">{label}</legend>
      {options.map((option) => {
        const chosen = option === value;
        return (
          <button
            key={option}
            type="button"
            aria-pressed={chosen}
            onClick={() => onChange(option)}
            className={`${focusRingClass} relative rounded-pill px-4 py-1.5 text-body transition-colors ${disabled ? "cursor-default opacity-60" : "cursor-pointer"} ${chosen ? "text-ink-primary" : "bg-surface-paper-soft text-ink-muted"}`}
            style={chosen ? { background: `color-mix(in oklab, ${accent} 18%, var(--color-surface-paper))` } : undefined}
          >
            {chosen ? <InsetRing color={accent} percent={44} /> : null}
            {capitalised(option)}
          </button>
        );
      })}
    </fieldset>
  );
}

export const choiceCardClass = `${focusRingClass} relative flex cursor-pointer flex-col gap-1 rounded-[24px] bg-surface-paper p-4 text-left shadow-resting transition-colors hover:bg-surface-paper-soft disabled:cursor-default disabled:opacity-60 disabled:hover:bg-surface-paper`;

/** A card that chooses one thing: its title with a check while chosen, and a line of detail. */
export function ChoiceCard({ chosen, accent, detail, onClick, children }: { chosen: boolean; accent: string; detail: string; onClick: () => void; children: ReactNode }) {
  return (
    <button type="button" aria-pressed={chosen} className={choiceCardClass} onClick={onClick}>
      {chosen ? <InsetRing color={accent} percent={44} /> : null}
      <span className="flex items-center gap-2 text-body text-ink-primary">
        {children}
        {chosen ? <Check aria-hidden="true" size={16} className="ml-auto text-brand-accent" /> : null}
      </span>
      <span className="text-small text-ink-muted">{detail}</span>
    </button>
  );
}
