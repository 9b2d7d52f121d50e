// Decorative and feedback components drawn with CSS only; their colours are the design tokens,
// so they follow the theme, and their style sheet stops every animation under reduced motion.
import type { ComponentPropsWithoutRef, CSSProperties, ReactNode } from "react";
import { atmosphereParticles, particleCounts, progressPercent, type ParticleDensity } from "./atmosphereRules";
import "./atmosphere.css";

export type AtmosphereTone = "quiet" | "inquiry" | "attention" | "settled";

type DivProps = Omit<ComponentPropsWithoutRef<"div">, "children">;

const classes = (...names: Array<string | false | undefined>) => names.filter(Boolean).join(" ");

export function AtmosphereSurface({
  tone = "quiet",
  animate = true,
  children,
  className,
  ...rest
}: DivProps & { tone?: AtmosphereTone; animate?: boolean; children?: ReactNode }) {
  return (
    <div {...rest} className={classes("atmosphere-surface", `atmosphere-surface--${tone}`, animate && "atmosphere-surface--animate", className)}>
      <div aria-hidden className="atmosphere-surface__bloom" />
      <div aria-hidden className="atmosphere-surface__orb" />
      {children}
    </div>
  );
}

export function AtmosphereOrb({
  size = "medium",
  tone = "quiet",
  label,
  className,
  ...rest
}: DivProps & { size?: "small" | "medium" | "large"; tone?: AtmosphereTone; label?: string }) {
  const named = label ? { role: "img", "aria-label": label } : { "aria-hidden": true };
  return (
    <div {...rest} {...named} className={classes("atmosphere-orb", `atmosphere-orb--${size}`, `atmosphere-orb--${tone}`, className)}>
      <span className="atmosphere-orb__specular" />
    </div>
  );
}

export function RippleRings({
  origin = { x: 0.5, y: 0.68 },
  animate = true,
  children,
  className,
  style,
  ...rest
}: DivProps & { origin?: { x: number; y: number }; animate?: boolean; children?: ReactNode }) {
  const place = { "--atmosphere-ripple-x": `${origin.x * 100}%`, "--atmosphere-ripple-y": `${origin.y * 100}%` } as CSSProperties;
  return (
    <div {...rest} style={{ ...style, ...place }} className={classes("atmosphere-ripple", animate && "atmosphere-ripple--animate", className)}>
      {(["one", "two", "three"] as const).map((ring) => (
        <span key={ring} aria-hidden className={`atmosphere-ripple__ring atmosphere-ripple__ring--${ring}`} />
      ))}
      {children}
    </div>
  );
}

export function ParticleField({ density = "regular", animate = true, className, ...rest }: DivProps & { density?: ParticleDensity; animate?: boolean }) {
  return (
    <div {...rest} aria-hidden className={classes("atmosphere-particles", animate && "atmosphere-particles--animate", className)}>
      {atmosphereParticles.slice(0, particleCounts[density]).map((particle, index) => (
        <span
          key={index}
          style={
            {
              "--particle-delay": `${particle.delaySeconds}s`,
              "--particle-left": `${particle.leftPercent}%`,
              "--particle-size": `${particle.sizePx}px`,
              "--particle-top": `${particle.topPercent}%`,
            } as CSSProperties
          }
        />
      ))}
    </div>
  );
}

export function GlassSheet({ sheen = true, children, className, ...rest }: DivProps & { sheen?: boolean; children?: ReactNode }) {
  return (
    <div {...rest} className={classes("atmosphere-glass", className)}>
      {sheen ? <span aria-hidden className="atmosphere-glass__sheen" /> : null}
      {children}
    </div>
  );
}

export function DotMatrixProgress({ label, detail, value, className, ...rest }: DivProps & { label: string; detail?: string; value: number }) {
  const percent = progressPercent(value);
  return (
    <div
      {...rest}
      role="progressbar"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent}
      className={classes("atmosphere-progress", className)}
    >
      <div className="atmosphere-progress__text">
        <span className="atmosphere-progress__label">{label}</span>
        {detail ? <span className="atmosphere-progress__detail">{detail}</span> : null}
        <span className="atmosphere-progress__value">{percent}%</span>
      </div>
      <div aria-hidden className="atmosphere-progress__track">
        <div className="atmosphere-progress__fill" style={{ width: `${percent}%` }} />
      </div>
    </div>
  );
}

export function OrbitStatus({ label, detail, className, ...rest }: DivProps & { label: string; detail?: string }) {
  return (
    <div {...rest} role="status" aria-live="polite" className={classes("atmosphere-orbit", className)}>
      <span aria-hidden className="atmosphere-orbit__ring" />
      <span className="atmosphere-orbit__text">
        <span className="atmosphere-orbit__label">{label}</span>
        {detail ? <span className="atmosphere-orbit__detail">{detail}</span> : null}
      </span>
    </div>
  );
}

export function LoadingLines({ label, lines = 3, className, ...rest }: DivProps & { label: string; lines?: number }) {
  return (
    <div {...rest} role="status" aria-busy aria-live="polite" className={classes("atmosphere-loading", className)}>
      <span className="sr-only">{label}</span>
      {Array.from({ length: lines }, (_, index) => (
        <span key={index} aria-hidden className={`atmosphere-loading__bar atmosphere-loading__bar--${(index % 4) + 1}`} />
      ))}
    </div>
  );
}
