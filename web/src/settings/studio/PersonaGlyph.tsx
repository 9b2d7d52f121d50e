// A persona's glyph: its silhouette filled with a gradient of its accent inside a lit circle. As
// the hero, the gradient's light wanders slowly, unless motion is reduced.
import { motion } from "motion/react";
import { useId } from "react";
import { modelGlyphPaths } from "../../composer/railGlyphs";
import type { Persona } from "../../personas/persona";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";

const sparkPath = "M50 3L61 36L97 50L61 64L50 97L39 64L3 50L39 36Z";
const mix = (accent: string, percent: number, other = "transparent") => `color-mix(in oklab, ${accent} ${percent}%, ${other})`;
const drift = { cx: [28, 72, 42, 28], cy: [30, 46, 72, 30], r: [62, 74, 66, 62] };

export function PersonaGlyph({ persona, size = 64, hero = false }: { persona: Pick<Persona, "appearance">; size?: number; hero?: boolean }) {
  const reduced = usePrefersReducedMotion();
  const fill = `persona-glyph-${useId().replace(/:/g, "")}`;
  const { accent, silhouette } = persona.appearance;
  const wander = hero && !reduced;
  const paint = `url(#${fill})`;
  return (
    <span
      aria-hidden="true"
      className="relative inline-flex shrink-0 items-center justify-center rounded-full"
      style={{
        width: size,
        height: size,
        background: `radial-gradient(circle, ${mix(accent, hero ? 16 : 12, "var(--color-surface-paper)")} 0%, ${mix(accent, 5)} 58%, transparent 74%)`,
        boxShadow: hero ? `0 18px 28px ${mix(accent, 12)}` : undefined,
      }}
    >
      <svg viewBox="0 0 100 100" width={size * 0.72} height={size * 0.72}>
        <defs>
          <motion.radialGradient
            id={fill}
            gradientUnits="userSpaceOnUse"
            initial={{ cx: 42, cy: 36, r: 68 }}
            animate={wander ? drift : { cx: 42, cy: 36, r: 68 }}
            transition={wander ? { duration: 10.5, ease: "easeInOut", repeat: Infinity } : { duration: 0 }}
          >
            <stop offset="0%" style={{ stopColor: mix(accent, 70, "var(--color-surface-paper)") }} />
            <stop offset="48%" style={{ stopColor: accent }} />
            <stop offset="100%" style={{ stopColor: mix(accent, 78, "var(--color-brand-accent)") }} />
          </motion.radialGradient>
        </defs>
        {silhouette === "bloom" ? <path d={modelGlyphPaths.seek_eu} fill={paint} /> : null}
        {silhouette === "spark" ? <path d={sparkPath} fill={paint} /> : null}
        {silhouette === "orbit" ? (
          <>
            <circle cx={50} cy={50} r={18} fill={paint} />
            <ellipse cx={50} cy={50} rx={41} ry={29} fill="none" stroke={paint} strokeWidth={7} transform="rotate(-18 50 50)" />
          </>
        ) : null}
        {silhouette === "stone" ? (
          <>
            <rect x={13} y={13} width={74} height={74} rx={24} fill={paint} />
            <rect x={35} y={35} width={30} height={30} rx={10} fill="var(--color-surface-paper)" opacity={0.72} />
          </>
        ) : null}
      </svg>
    </span>
  );
}
