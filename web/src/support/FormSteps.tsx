// The bodies of the form's three steps: describe, attach, categorise.
import { Upload, X } from "lucide-react";
import { useEffect, useRef, type KeyboardEvent } from "react";
import { HeartRating } from "./HeartRating";
import { categoryLabel, supportCategories } from "./supportData";
import { acceptedSupportFiles, isNextKey } from "./supportForm";
import { supportTimings, type SupportForm } from "./useSupportForm";
import type { SupportStrings } from "./supportStrings";

export interface StepProps {
  form: SupportForm;
  strings: SupportStrings;
  color: string;
  rightToLeft: boolean;
  next(): void;
}

const fieldClass = "w-full resize-none bg-transparent text-body-lg text-ink-primary outline-none placeholder:text-ink-faint";

function onNextKey(next: () => void) {
  return (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (!isNextKey(event.nativeEvent)) return;
    event.preventDefault();
    next();
  };
}

export function DescribeStep({ form, strings, rightToLeft, next }: StepProps) {
  const field = useRef<HTMLTextAreaElement>(null);
  const submitting = useRef(form.state.submitting);
  submitting.current = form.state.submitting;
  useEffect(() => {
    const timer = setTimeout(() => {
      if (!submitting.current) field.current?.focus();
    }, supportTimings.descriptionFocusMs);
    return () => clearTimeout(timer);
  }, []);
  return (
    <textarea
      ref={field}
      dir={rightToLeft ? "rtl" : "ltr"}
      aria-label={strings.placeholder}
      placeholder={strings.placeholder}
      value={form.state.description}
      onChange={(event) => form.dispatch({ type: "description", text: event.target.value })}
      onKeyDown={onNextKey(next)}
      className={`${fieldClass} h-full ${rightToLeft ? "text-right" : "text-left"}`}
    />
  );
}

export function AttachStep({ form, strings, color }: StepProps) {
  const picker = useRef<HTMLInputElement>(null);
  return (
    <div className="flex h-full flex-col gap-3">
      <button
        type="button"
        onClick={() => picker.current?.click()}
        style={{ ["--support-hover" as string]: color }}
        className="flex flex-1 cursor-pointer flex-col items-center justify-center gap-2 rounded-card border-2 border-dashed border-ink-page-line text-ink-muted transition-colors hover:border-[var(--support-hover)]"
      >
        <Upload size={22} aria-hidden="true" />
        <span className="text-body">{strings.tapUpload}</span>
      </button>
      <input
        ref={picker}
        type="file"
        multiple
        accept={acceptedSupportFiles}
        className="hidden"
        tabIndex={-1}
        aria-hidden="true"
        onChange={(event) => {
          form.addFiles([...(event.target.files ?? [])]);
          // The same file may be chosen again after its chip was removed.
          event.target.value = "";
        }}
      />
      {form.state.files.length > 0 && (
        <ul className="flex flex-wrap gap-2">
          {form.state.files.map((file) => (
            <li key={file.key} className="flex items-center gap-1.5 rounded-pill bg-surface-canvas py-1 pe-1 ps-2 text-small text-ink-secondary">
              {file.preview && <img src={file.preview} alt="" className="h-4 w-4 rounded-[4px] object-cover" />}
              <span className="max-w-[70px] truncate" title={file.name}>
                {file.name}
              </span>
              <button
                type="button"
                aria-label={strings.removeFile(file.name)}
                onClick={() => form.removeFile(file.key)}
                className="flex cursor-pointer items-center rounded-pill p-0.5 text-ink-muted hover:text-ink-primary"
              >
                <X size={12} aria-hidden="true" />
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

export function CategoriseStep({ form, strings, color, rightToLeft, next }: StepProps) {
  const { category, hearts, notes } = form.state;
  return (
    <div className="flex h-full flex-col gap-4">
      <div className="flex flex-wrap gap-2">
        {supportCategories.map((entry) => {
          const selected = entry.id === category;
          return (
            <button
              key={entry.id}
              type="button"
              aria-pressed={selected}
              onClick={() => form.dispatch({ type: "category", id: entry.id })}
              className={`cursor-pointer rounded-pill border px-3 py-1 text-small transition-colors ${
                selected ? "border-transparent text-ink-primary" : "border-ink-page-line text-ink-secondary hover:bg-surface-canvas"
              }`}
              style={selected ? { backgroundColor: entry.color, color: "#171717" } : undefined}
            >
              {categoryLabel(entry, strings)}
            </button>
          );
        })}
      </div>
      <HeartRating hearts={hearts} color={color} strings={strings} press={(count) => form.dispatch({ type: "heart", hearts: count })} />
      <textarea
        dir={rightToLeft ? "rtl" : "ltr"}
        aria-label={strings.extraNotes}
        placeholder={strings.extraNotes}
        value={notes}
        onChange={(event) => form.dispatch({ type: "notes", text: event.target.value })}
        onKeyDown={onNextKey(next)}
        className={`${fieldClass} h-[50px] text-body ${rightToLeft ? "text-right" : "text-left"}`}
      />
    </div>
  );
}
