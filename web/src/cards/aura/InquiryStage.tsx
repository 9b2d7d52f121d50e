// The full-screen stage an inquiry card opens: the question large, its keys, and two ways back.
// Focus stays inside while it is open and returns to where it was when it closes.
import { AnimatePresence, motion } from "motion/react";
import { useEffect, useRef, type KeyboardEvent, type ReactNode } from "react";
import { createPortal } from "react-dom";
import type { Inquiry } from "../../records/inquiryTypes";
import { auraToneToken, tokenVar, type AuraTone } from "../../ui/designTokens";
import type { StageFrame } from "../../ui/geometry";
import { motionDurations, motionSprings } from "../../ui/motion";
import { zLayers } from "../../ui/zLayers";
import { inquiryLayoutId } from "./inquiryRules";
import { useFlipFromOrigin } from "./useFlipFromOrigin";

export type { StageFrame };

export interface InquiryStageProps {
  inquiry: Inquiry;
  tone: AuraTone;
  open: boolean;
  onCollapse: () => void;
  reducedMotion: boolean;
  prompt: ReactNode;
  actions: ReactNode;
  counter?: ReactNode;
  frame?: StageFrame | null;
}

const focusableSelector = "button:not([disabled]), input:not([disabled]), [tabindex]:not([tabindex='-1'])";

function stageTitle(inquiry: Inquiry): string {
  return inquiry.kind === "question-set" ? inquiry.title || "Questions" : "Permission";
}

function dialogLabel(inquiry: Inquiry): string {
  return inquiry.kind === "permission" ? inquiry.prompt : inquiry.title || "Questions";
}

function StagePrompt({ inquiryId, reducedMotion, children }: { inquiryId: string; reducedMotion: boolean; children: ReactNode }) {
  const element = useRef<HTMLHeadingElement>(null);
  const flip = useFlipFromOrigin(inquiryLayoutId(inquiryId, "prompt"), element, reducedMotion);
  return (
    <motion.h2
      ref={element}
      className="m-0 text-aura-ink-strong"
      style={{ fontSize: 24, fontWeight: 600, lineHeight: 1.25, ...(flip ? { x: flip.x, y: flip.y, scale: flip.scale, transformOrigin: "top left" } : {}) }}
    >
      {children}
    </motion.h2>
  );
}

function StageLayer(props: InquiryStageProps) {
  const { inquiry, tone, onCollapse, reducedMotion, frame } = props;
  const dialog = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const returnTo = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    dialog.current?.querySelector<HTMLElement>(focusableSelector)?.focus();
    const previousOverflow = document.body.style.overflow;
    document.body.style.overflow = "hidden";
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      event.stopImmediatePropagation();
      onCollapse();
    };
    window.addEventListener("keydown", onKey, true);
    return () => {
      window.removeEventListener("keydown", onKey, true);
      document.body.style.overflow = previousOverflow;
      if (returnTo?.isConnected) returnTo.focus();
    };
  }, [onCollapse]);

  // Tab and Shift+Tab wrap around inside the stage.
  const keepFocusInside = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== "Tab") return;
    const focusable = [...event.currentTarget.querySelectorAll<HTMLElement>(focusableSelector)];
    if (focusable.length === 0) return;
    const first = focusable[0];
    const last = focusable[focusable.length - 1];
    if (event.shiftKey && document.activeElement === first) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && document.activeElement === last) {
      event.preventDefault();
      first.focus();
    }
  };

  const fade = reducedMotion ? { duration: 0.12 } : { duration: motionDurations.base };
  return (
    <motion.div
      className="fixed overflow-hidden"
      style={{
        zIndex: zLayers.spatialFocus,
        ...(frame ? { left: frame.x, top: frame.y, width: frame.width, height: frame.height, borderRadius: frame.radius } : { inset: 0 }),
      }}
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      exit={{ opacity: 0 }}
      transition={fade}
      onKeyDown={keepFocusInside}
    >
      <button
        type="button"
        tabIndex={-1}
        aria-label="Close and return to the thread"
        className="absolute inset-0 h-full w-full cursor-default bg-aura-stage-scrim backdrop-blur-[3px]"
        onClick={onCollapse}
      />
      <motion.div
        aria-hidden
        className="pointer-events-none absolute inset-x-0 bottom-0"
        style={{
          height: "72%",
          backgroundImage: `radial-gradient(ellipse at 50% 118%, ${tokenVar(auraToneToken(tone, "core"))} 0%, ${tokenVar(auraToneToken(tone, "mid"))} 42%, transparent 78%)`,
        }}
        initial={reducedMotion ? { opacity: 0 } : { opacity: 0, y: 40 }}
        animate={{ opacity: 0.92, y: 0 }}
        transition={reducedMotion ? { duration: 0.12 } : motionSprings.snappy}
      />
      <div className="pointer-events-none absolute inset-0 flex items-end justify-center px-6">
        <div
          ref={dialog}
          role="dialog"
          aria-modal="true"
          aria-label={dialogLabel(inquiry)}
          className="pointer-events-auto flex w-full flex-col gap-7"
          style={{ maxWidth: 760, paddingBottom: 80 }}
        >
          <div className="flex items-center gap-3 font-mono text-[11px] uppercase tracking-[0.14em] text-aura-ink-soft">
            <span>{stageTitle(inquiry)}</span>
            {props.counter}
          </div>
          <StagePrompt inquiryId={inquiry.id} reducedMotion={reducedMotion}>
            {props.prompt}
          </StagePrompt>
          <div className="flex flex-wrap gap-3">{props.actions}</div>
          <button
            type="button"
            className="self-start rounded-full text-[12.5px] font-medium text-aura-ink-soft underline underline-offset-4 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-aura-key-focus-ring"
            onClick={onCollapse}
          >
            Back to the thread
          </button>
        </div>
      </div>
    </motion.div>
  );
}

export function InquiryStage(props: InquiryStageProps) {
  if (typeof document === "undefined") return null;
  return createPortal(<AnimatePresence>{props.open && <StageLayer key="stage" {...props} />}</AnimatePresence>, document.body);
}
