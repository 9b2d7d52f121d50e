// The flat controls that Settings, the details surface and the experience chooser share:
// hairline pills, monospace capital labels and a two-press confirmation instead of dialogs.
import { motion, type Variants } from "motion/react";
import { useEffect, useRef, useState, type CSSProperties, type KeyboardEvent, type ReactNode } from "react";
import { motionDurations, motionEasings, motionSprings } from "./motion";
import { usePrefersReducedMotion } from "./usePrefersReducedMotion";

export const monoCapsLabelClass = "font-mono text-[10px] font-[850] uppercase tracking-[0.08em]";
export const hairlineBorderClass = "border-ink-page-line";
export const focusRingClass = "outline-none focus-visible:shadow-focus-ring";

export type PillTone = "default" | "accent" | "danger";
export const pillTones: Readonly<Record<PillTone, string>> = {
  default: "text-ink-secondary hover:text-ink-primary",
  accent: "text-brand-accent hover:text-brand-accent",
  danger: "text-semantic-ink-danger hover:text-semantic-ink-danger",
};

export type StatusTone = "ok" | "warn" | "error" | "unknown";
export const statusTones: Readonly<Record<StatusTone, string>> = {
  ok: "text-brand-accent",
  // The warning ink, not the warning fill: the fill fails text contrast on the light paper.
  warn: "text-semantic-ink-warning",
  error: "text-semantic-ink-danger",
  unknown: "text-ink-muted",
};

/** Pages that turn like cards; the custom value is the direction (1 forward, -1 back). */
export const pageFlipVariants: Variants = {
  hidden: (d: number = 1) => ({ opacity: 0, rotateY: -42 * d, x: 34 * d }),
  show: { opacity: 1, rotateY: 0, x: 0, transition: { duration: motionDurations.soft, ease: motionEasings.out } },
  out: (d: number = 1) => ({ opacity: 0, rotateY: 26 * d, x: -22 * d, transition: { duration: motionDurations.quick, ease: motionEasings.in } }),
};

const pillShape = "relative inline-flex items-center justify-center gap-2 rounded-pill border px-4 py-1.5 text-body transition-colors";
const disabledPill = "cursor-default border-ink-paper-edge text-ink-whisper";

export function PillButton({
  children,
  onClick,
  tone = "default",
  disabled = false,
  style,
}: {
  children: ReactNode;
  onClick?: () => void;
  tone?: PillTone;
  disabled?: boolean;
  style?: CSSProperties;
}) {
  const look = disabled ? disabledPill : `cursor-pointer ${hairlineBorderClass} ${pillTones[tone]} hover:bg-surface-canvas`;
  return (
    <button type="button" className={`${pillShape} ${focusRingClass} ${look}`} onClick={onClick} disabled={disabled} style={style}>
      {children}
    </button>
  );
}

export function StatusIndicator({ state, children }: { state: StatusTone; children: ReactNode }) {
  return (
    <span className={`inline-flex items-center gap-2 ${monoCapsLabelClass} ${statusTones[state]}`}>
      <span aria-hidden="true" className="size-[7px] shrink-0 rounded-full bg-current" />
      {children}
    </span>
  );
}

/** A layer that rises from its parent's bottom edge while filled. */
export function FillSweep({ filled, className = "" }: { filled: boolean; className?: string }) {
  const reduced = usePrefersReducedMotion();
  return (
    <motion.span
      aria-hidden="true"
      className={`pointer-events-none absolute inset-0 ${className}`}
      initial={false}
      animate={{ y: filled ? "0%" : "100%" }}
      transition={reduced ? { duration: 0 } : motionSprings.default}
    />
  );
}

export const confirmWindowMs = 3_000;

export function TwoStepConfirmButton({
  idle,
  armed,
  onConfirm,
  disabled = false,
}: {
  idle: ReactNode;
  armed: ReactNode;
  onConfirm: () => void;
  disabled?: boolean;
}) {
  const [isArmed, setArmed] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const stopTimer = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };
  useEffect(() => stopTimer, []);

  const press = () => {
    stopTimer();
    if (isArmed) {
      setArmed(false);
      onConfirm();
      return;
    }
    setArmed(true);
    timer.current = setTimeout(() => {
      timer.current = null;
      setArmed(false);
    }, confirmWindowMs);
  };
  const disarm = () => {
    stopTimer();
    setArmed(false);
  };

  const border = disabled ? "border-ink-paper-edge" : isArmed ? "border-semantic-ink-danger" : hairlineBorderClass;
  const ink = disabled ? "text-ink-whisper" : isArmed ? "text-surface-paper" : "text-ink-secondary group-hover:text-semantic-ink-danger";
  return (
    <button
      type="button"
      className={`group overflow-hidden ${pillShape} ${focusRingClass} ${border} ${disabled ? "cursor-default" : "cursor-pointer"}`}
      onClick={press}
      onBlur={disarm}
      disabled={disabled}
    >
      <FillSweep filled={isArmed && !disabled} className="bg-semantic-ink-danger" />
      <span className={`relative ${ink}`}>{isArmed ? armed : idle}</span>
    </button>
  );
}

type KeyFieldState = { kind: "resting" } | { kind: "entering"; draft: string } | { kind: "committed" };

export const savedNoticeMs = 1_200;

/**
 * Key entry that never keeps the key: the typed text lives only in the draft while entering;
 * afterwards the field shows whatever `held` its owner passes (the masked key).
 */
export function ProviderKeyField({
  held,
  label,
  placeholder = "Paste key",
  onCommit,
  onForget,
}: {
  held: string | null;
  label: string;
  placeholder?: string;
  onCommit: (key: string) => void;
  onForget: () => void;
}) {
  const [state, setState] = useState<KeyFieldState>({ kind: "resting" });
  // Mirrors "entering", so that the blur an unmounting input may still fire commits nothing.
  const entering = useRef(false);
  const focusRequested = useRef(false);
  const buttons = useRef<HTMLDivElement>(null);
  const savedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(
    () => () => {
      if (savedTimer.current !== null) clearTimeout(savedTimer.current);
    },
    [],
  );
  useEffect(() => {
    if (!focusRequested.current) return;
    focusRequested.current = false;
    buttons.current?.querySelector("button")?.focus();
  });

  const startEntering = () => {
    entering.current = true;
    setState({ kind: "entering", draft: "" });
  };
  const leaveEntering = (next: KeyFieldState, askFocus: boolean) => {
    entering.current = false;
    focusRequested.current = askFocus;
    setState(next);
  };
  const commit = (draft: string, askFocus: boolean) => {
    if (!entering.current) return;
    const key = draft.trim();
    if (key === "") {
      leaveEntering({ kind: "resting" }, askFocus);
      return;
    }
    onCommit(key);
    leaveEntering({ kind: "committed" }, askFocus);
    if (savedTimer.current !== null) clearTimeout(savedTimer.current);
    savedTimer.current = setTimeout(() => {
      savedTimer.current = null;
      setState((current) => (current.kind === "committed" ? { kind: "resting" } : current));
    }, savedNoticeMs);
  };

  if (state.kind === "entering") {
    const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
      if (event.key === "Enter") {
        event.preventDefault();
        commit(state.draft, true);
      } else if (event.key === "Escape") {
        event.preventDefault();
        leaveEntering({ kind: "resting" }, true);
      }
    };
    return (
      <input
        type="password"
        aria-label={label}
        placeholder={placeholder}
        value={state.draft}
        autoFocus
        autoComplete="off"
        spellCheck={false}
        autoCapitalize="off"
        autoCorrect="off"
        enterKeyHint="done"
        onChange={(event) => setState({ kind: "entering", draft: event.target.value })}
        onKeyDown={onKeyDown}
        onBlur={() => commit(state.draft, false)}
        className={`h-10 w-full rounded-pill border ${hairlineBorderClass} bg-surface-canvas px-4 text-body-lg text-ink-primary placeholder:text-ink-whisper ${focusRingClass}`}
      />
    );
  }

  // A key forgotten while "Saved" still shows must not leave Replace and Forget standing.
  const forget = () => {
    if (savedTimer.current !== null) clearTimeout(savedTimer.current);
    savedTimer.current = null;
    leaveEntering({ kind: "resting" }, true);
    onForget();
  };
  const showsKey = held !== null || state.kind === "committed";
  return (
    <div className="flex flex-wrap items-center gap-3">
      {state.kind === "committed" ? (
        <span role="status" aria-live="polite">
          <StatusIndicator state="ok">Saved</StatusIndicator>
        </span>
      ) : held !== null ? (
        <span className={`${monoCapsLabelClass} text-ink-secondary`}>{held}</span>
      ) : null}
      <div ref={buttons} className="flex flex-wrap items-center gap-2">
        {showsKey ? (
          <>
            <PillButton onClick={startEntering}>Replace</PillButton>
            <TwoStepConfirmButton idle="Forget" armed="Forget? You will re-enter it" onConfirm={forget} />
          </>
        ) : (
          <PillButton tone="accent" onClick={startEntering}>
            Add key
          </PillButton>
        )}
      </div>
    </div>
  );
}
