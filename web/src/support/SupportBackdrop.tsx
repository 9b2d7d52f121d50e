// Three soft glows of the paper and page-line colours drifting behind the support page; still
// under reduced motion.
import { motion } from "motion/react";

const glows = [
  { colour: "var(--color-surface-paper)", size: "70vmax", left: "-20%", top: "-25%", seconds: 20, drift: [0, 60, -30] },
  { colour: "var(--color-ink-page-line)", size: "55vmax", left: "55%", top: "10%", seconds: 25, drift: [0, -50, 40] },
  { colour: "var(--color-surface-paper)", size: "60vmax", left: "10%", top: "60%", seconds: 30, drift: [0, 40, -60] },
] as const;

export function SupportBackdrop({ still }: { still: boolean }) {
  return (
    <div aria-hidden="true" className="pointer-events-none fixed inset-0 overflow-hidden">
      {glows.map((glow) => (
        <motion.div
          key={glow.seconds}
          className="absolute rounded-full"
          style={{
            width: glow.size,
            height: glow.size,
            left: glow.left,
            top: glow.top,
            background: `radial-gradient(circle, ${glow.colour} 0%, transparent 70%)`,
          }}
          animate={still ? undefined : { x: [...glow.drift], y: [...glow.drift].reverse() }}
          transition={still ? undefined : { duration: glow.seconds, repeat: Infinity, repeatType: "mirror", ease: "easeInOut" }}
        />
      ))}
    </div>
  );
}
