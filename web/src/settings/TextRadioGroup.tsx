// A radio group of text buttons: the checked one in primary ink over an accent underline; arrow
// keys move the choice (wrapping) and the focus with it.
import { useRef, type KeyboardEvent } from "react";
import { focusRingClass } from "../ui/metroControls";

export function TextRadioGroup<T extends string | number>({
  label,
  value,
  options,
  onChange,
  disabled = false,
  reducedMotion,
}: {
  label: string;
  value: T;
  options: readonly { value: T; label: string }[];
  onChange: (value: T) => void;
  disabled?: boolean;
  reducedMotion: boolean;
}) {
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const checkedIndex = Math.max(0, options.findIndex((option) => option.value === value));
  const choose = (index: number) => {
    if (!disabled) onChange(options[index].value);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>, index: number) => {
    const step = event.key === "ArrowRight" || event.key === "ArrowDown" ? 1 : event.key === "ArrowLeft" || event.key === "ArrowUp" ? -1 : 0;
    if (step === 0) return;
    event.preventDefault();
    const next = (index + step + options.length) % options.length;
    buttons.current[next]?.focus();
    choose(next);
  };
  return (
    <div role="radiogroup" aria-label={label} aria-disabled={disabled || undefined} className={`flex flex-wrap gap-4 ${disabled ? "opacity-55" : ""}`}>
      {options.map((option, index) => {
        const checked = index === checkedIndex && option.value === value;
        return (
          <button
            key={String(option.value)}
            ref={(button) => {
              buttons.current[index] = button;
            }}
            type="button"
            role="radio"
            aria-checked={checked}
            aria-disabled={disabled || undefined}
            tabIndex={index === checkedIndex ? 0 : -1}
            onClick={() => choose(index)}
            onKeyDown={(event) => onKeyDown(event, index)}
            className={`${focusRingClass} relative rounded-md px-1 pb-1 text-body transition-colors ${disabled ? "cursor-default" : "cursor-pointer"} ${checked ? "text-ink-primary" : "text-ink-muted hover:text-ink-primary"}`}
          >
            {option.label}
            <span
              aria-hidden="true"
              className="absolute inset-x-1 bottom-0 h-[2px] rounded-full bg-brand-accent"
              style={{ opacity: checked ? 1 : 0, transition: reducedMotion ? "none" : "opacity 150ms" }}
            />
          </button>
        );
      })}
    </div>
  );
}
