// A notice hung under a conversation bubble: a headline with an icon, optional note lines and
// reply keys over a softly drifting colour field in the notice's tone.
import { motion } from "motion/react";
import { RotateCw, Maximize2 } from "lucide-react";
import { useContext, useEffect, useRef, useState, type ReactNode } from "react";
import { auraBottomPadding, auraContentMaxWidth, auraEntryOffset, auraSideOverhang, auraTopPadding } from "../../ui/auraGeometry";
import { auraToneToken, tokenVar, type AuraTone } from "../../ui/designTokens";
import { injectStyleOnce } from "../../ui/injectStyle";
import { motionDurations, motionEasings, motionSprings } from "../../ui/motion";
import { useResolvedTheme } from "../../ui/theme/useThemePreference";
import type { RetryResult } from "../../records/conversationItem";
import { auraFlipAttribute, AuraAnimateInContext, ConversationHopContext, type ScreenRect } from "./auraContexts";

export type AuraSide = "left" | "right";

injectStyleOnce(
  "conversation-aura-style",
  `@keyframes conversation-aura-drift {
  0%, 100% { transform: translate(-5px, -3px) scale(1); }
  34% { transform: translate(6px, 4px) scale(1.06); }
  67% { transform: translate(2px, -5px) scale(1.02); }
}
.conversation-aura-drift { animation: conversation-aura-drift 24s ease-in-out infinite; }
@media (prefers-reduced-motion: reduce) { .conversation-aura-drift { animation: none; } }`,
  "data-conversation-aura",
);

const textInsetOnSide = auraSideOverhang + 14;
const textInsetOther = 14;
const pulseMs = 420;

const fieldOpacity: Record<AuraTone, { dark: number; light: number }> = {
  settled: { dark: 0.9, light: 0.84 },
  inquiry: { dark: 0.78, light: 0.7 },
  danger: { dark: 0.68, light: 0.6 },
};

function tint(tone: AuraTone, stop: "core" | "mid" | "edge", strength: number): string {
  return `color-mix(in srgb, ${tokenVar(auraToneToken(tone, stop))} ${strength}%, transparent)`;
}

export function AuraField({ tone, side, active, pulsing, hasActions, reducedMotion }: {
  tone: AuraTone;
  side: AuraSide;
  active: boolean;
  pulsing: boolean;
  hasActions: boolean;
  reducedMotion: boolean;
}) {
  const theme = useResolvedTheme();
  const other = side === "left" ? "right" : "left";
  const opacity = active ? (theme === "dark" ? 0.9 : 0.86) : fieldOpacity[tone][theme];
  const height = auraTopPadding + (hasActions ? 62 : 22);
  const centreX = side === "left" ? "270px" : "calc(100% - 270px)";
  return (
    <motion.div
      aria-hidden
      className="pointer-events-none absolute overflow-hidden"
      style={{ top: 0, bottom: -320, [side]: -394, [other]: -560 }}
      animate={{ opacity, scale: pulsing ? 1.05 : 1 }}
      transition={{
        opacity: { duration: reducedMotion ? 0 : 0.5, ease: motionEasings.out },
        scale: reducedMotion ? { duration: 0 } : { type: "spring", stiffness: 200, damping: 14, mass: 0.8 },
      }}
    >
      <div
        className={`absolute ${reducedMotion ? "" : "conversation-aura-drift"}`}
        style={{
          top: 0,
          bottom: 0,
          [side]: 270,
          [other]: 500,
          filter: "blur(16px)",
          backgroundImage: `radial-gradient(300px ${height}px at ${centreX} ${height}px, ${tint(tone, "core", 62)} 0%, ${tint(tone, "mid", 34)} 30%, ${tint(tone, "edge", 12)} 58%, transparent 100%)`,
        }}
      />
    </motion.div>
  );
}

/** `onRetry` gives the sentence of a refusal, or null when the retry went ahead. */
export function RetryGlyph({ onRetry, reducedMotion, label = "Try again" }: { onRetry: () => string | null; reducedMotion: boolean; label?: string }) {
  const [attempts, setAttempts] = useState(0);
  const [refusal, setRefusal] = useState<string | null>(null);
  return (
    <>
      <motion.button
        type="button"
        aria-label={label}
        className="inline-flex h-5 w-5 shrink-0 items-center justify-center rounded-full text-aura-ink-soft focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-aura-key-focus-ring"
        animate={{ rotate: attempts * 360 }}
        transition={reducedMotion ? { duration: 0 } : { type: "spring", stiffness: 180, damping: 18, mass: 0.7 }}
        onClick={(event) => {
          event.stopPropagation();
          const refused = onRetry();
          setRefusal(refused);
          // A refused press is no attempt: the glyph stays and the region reads the refusal.
          if (refused === null) setAttempts((count) => count + 1);
        }}
      >
        <RotateCw size={13} aria-hidden />
      </motion.button>
      <span className="sr-only" aria-live="polite">
        {refusal ?? (attempts > 0 ? `Retrying — attempt ${attempts}` : "")}
      </span>
    </>
  );
}

export interface ConversationAuraCardProps {
  tone: AuraTone;
  side: AuraSide;
  reducedMotion: boolean;
  icon?: ReactNode;
  children: ReactNode;
  actions?: ReactNode;
  note?: ReactNode;
  trailing?: ReactNode;
  /** A refused retry says why under the headline. */
  onRetry?: () => RetryResult | void;
  onExpand?: (origins: Map<string, ScreenRect>) => void;
  committing?: boolean;
  promptLayoutId?: string;
  label?: string;
}

function flipRects(root: HTMLElement): Map<string, ScreenRect> {
  const rects = new Map<string, ScreenRect>();
  for (const element of root.querySelectorAll<HTMLElement>(`[${auraFlipAttribute}]`)) {
    const box = element.getBoundingClientRect();
    rects.set(element.getAttribute(auraFlipAttribute) ?? "", { x: box.left, y: box.top, width: box.width, height: box.height });
  }
  return rects;
}

export function ConversationAuraCard(props: ConversationAuraCardProps) {
  const { tone, side, reducedMotion, committing = false } = props;
  const animateIn = useContext(AuraAnimateInContext);
  const hop = useContext(ConversationHopContext);
  const root = useRef<HTMLDivElement>(null);
  const [hovered, setHovered] = useState(false);
  const [pulsing, setPulsing] = useState(false);
  const [refusal, setRefusal] = useState<string | null>(null);
  const pulseTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(pulseTimer.current), []);

  const toward = side === "left" ? -auraEntryOffset : auraEntryOffset;
  const interactive = props.actions !== undefined || props.onRetry !== undefined;
  const role = interactive ? "group" : props.label !== undefined ? "status" : undefined;
  const onRetry = props.onRetry
    ? () => {
        const result = props.onRetry?.();
        const refused = result && !result.ok ? result.reason : null;
        setRefusal(refused);
        if (refused === null) {
          setPulsing(true);
          clearTimeout(pulseTimer.current);
          pulseTimer.current = setTimeout(() => setPulsing(false), pulseMs);
        }
        return refused;
      }
    : undefined;

  return (
    <motion.div
      ref={root}
      data-conversation-aura
      role={role}
      aria-label={props.label}
      className="pointer-events-none absolute"
      style={{
        top: "100%",
        [side]: -auraSideOverhang,
        paddingTop: auraTopPadding,
        paddingBottom: auraBottomPadding,
        [side === "left" ? "paddingLeft" : "paddingRight"]: textInsetOnSide,
        [side === "left" ? "paddingRight" : "paddingLeft"]: textInsetOther,
      }}
      initial={animateIn ? (reducedMotion ? { opacity: 0 } : { opacity: 0, x: toward, y: -6 }) : false}
      animate={{ opacity: 1, x: 0, y: 0, scale: 1 }}
      exit={reducedMotion ? { opacity: 0, transition: { duration: 0.12 } } : { opacity: 0, y: -10, scale: 1.03 }}
      transition={
        reducedMotion
          ? { duration: 0.12 }
          : {
              x: { ...motionSprings.snappy, mass: 0.9 },
              y: { duration: motionDurations.soft, ease: motionEasings.out },
              opacity: { duration: motionDurations.soft * 0.7, ease: motionEasings.out },
            }
      }
    >
      <AuraField tone={tone} side={side} active={hovered || committing} pulsing={pulsing || committing} hasActions={props.actions !== undefined} reducedMotion={reducedMotion} />
      <div
        className={`pointer-events-auto relative flex w-max flex-col gap-2 ${side === "right" ? "ml-auto items-end" : "items-start"}`}
        style={{ maxWidth: auraContentMaxWidth }}
        onPointerEnter={() => setHovered(true)}
        onPointerLeave={() => setHovered(false)}
      >
        <div
          className="flex max-w-full items-center gap-1.5 text-aura-ink-strong"
          style={{ fontSize: 12.5, fontWeight: 550, lineHeight: 1.35, textShadow: `0 0 12px ${tokenVar("--color-aura-ink-halo")}` }}
        >
          {props.icon}
          <motion.span
            className="min-w-0"
            layout={props.promptLayoutId && !reducedMotion ? "position" : undefined}
            transition={hop ? { duration: 0 } : { type: "spring", stiffness: 320, damping: 26, mass: 0.7 }}
            {...(props.promptLayoutId && !reducedMotion ? { [auraFlipAttribute]: props.promptLayoutId } : {})}
          >
            {props.children}
          </motion.span>
          {props.onExpand && (
            <button
              type="button"
              aria-label="Open this question full screen"
              className="inline-flex h-5 w-5 shrink-0 items-center justify-center rounded-full text-aura-ink-soft focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-aura-key-focus-ring"
              onClick={(event) => {
                event.stopPropagation();
                if (root.current) props.onExpand?.(flipRects(root.current));
              }}
            >
              <Maximize2 size={12} aria-hidden />
            </button>
          )}
          {onRetry && <RetryGlyph onRetry={onRetry} reducedMotion={reducedMotion} />}
          {props.trailing}
        </div>
        {props.note !== undefined && (
          <div className="text-aura-ink-soft" style={{ fontSize: 11.5, fontWeight: 500 }}>
            {props.note}
          </div>
        )}
        {refusal !== null && (
          <div className="text-aura-ink-soft" style={{ fontSize: 11.5, fontWeight: 500 }}>
            {refusal}
          </div>
        )}
        {props.actions !== undefined && <div className={`flex flex-wrap gap-2 ${side === "right" ? "justify-end" : ""}`}>{props.actions}</div>}
      </div>
    </motion.div>
  );
}
