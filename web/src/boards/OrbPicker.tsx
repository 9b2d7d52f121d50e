// A round chooser: a hexagonal button that opens a ring of up to four hexagonal orbs.
import { AnimatePresence, motion } from "motion/react";
import { useEffect } from "react";
import { useIsNarrowViewport } from "../ui/useIsNarrowViewport";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { motionSprings } from "../ui/motion";
import { isOrbSelected, orbPickerSizes, roundedHexagonPath, viewerOrbs, type Orb } from "./boardCanvasRules";

export interface OrbPickerProps {
  isOpen: boolean;
  onToggle: () => void;
  activeFilter: string | null;
  onSelectOrb: (id: string) => void;
  label?: string;
  orbs?: readonly Orb[];
  isIdle?: boolean;
}

function Hexagon({ size, fill, stroke, strokeWidth = 0, glow }: { size: number; fill: string; stroke?: string; strokeWidth?: number; glow?: string }) {
  return (
    <svg aria-hidden width={size} height={size} viewBox={`0 0 ${size} ${size}`} className="absolute inset-0" style={{ filter: glow ? `drop-shadow(0 0 10px ${glow}35)` : "drop-shadow(0 1px 2px var(--color-shadow-ink))" }}>
      <path d={roundedHexagonPath(size)} fill={fill} stroke={stroke} strokeWidth={strokeWidth} />
    </svg>
  );
}

export function OrbPicker({ isOpen, onToggle, activeFilter, onSelectOrb, label = "INBOX", orbs = viewerOrbs, isIdle = false }: OrbPickerProps) {
  const narrow = useIsNarrowViewport();
  const reduced = usePrefersReducedMotion();
  const sizes = orbPickerSizes(narrow);
  const active = orbs.find((orb) => orb.id === activeFilter) ?? null;
  const filled = active !== null && active.id !== "all" && !isIdle;
  const textPx = narrow ? 8 : 10;

  useEffect(() => {
    if (!isOpen) return;
    // Capture, so the picker claims Escape before the board or the deck sees it.
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented) return;
      event.preventDefault();
      event.stopPropagation();
      onToggle();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [isOpen, onToggle]);

  const press = (open: number, closed: number) => (reduced ? undefined : isOpen ? open : closed);
  return (
    <div className="relative grid place-items-center" style={{ width: sizes.button, height: sizes.button }}>
      <AnimatePresence>
        {isOpen && (
          <motion.div
            key="backdrop"
            aria-hidden
            className="absolute rounded-full bg-surface-veil backdrop-blur-sm"
            style={{ width: sizes.backdrop, height: sizes.backdrop }}
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            exit={{ opacity: 0 }}
            transition={reduced ? { duration: 0 } : { duration: 0.18 }}
            onClick={onToggle}
          />
        )}
      </AnimatePresence>
      <motion.button
        type="button"
        aria-expanded={isOpen}
        aria-label={active ? `${label}: ${active.name}` : label}
        className="relative grid place-items-center rounded-full outline-none"
        style={{ width: sizes.button, height: sizes.button }}
        animate={isOpen ? { scale: 0.35, opacity: 0.2 } : { scale: 1, opacity: 1 }}
        transition={reduced ? { duration: 0 } : motionSprings.crisp}
        whileHover={{ scale: press(0.4, 1.05) }}
        whileTap={{ scale: press(0.3, 0.95) }}
        onClick={onToggle}
      >
        <Hexagon size={sizes.button} fill={filled && active ? active.color : "var(--color-surface-paper)"} />
        <motion.span
          className={`relative font-bold uppercase tracking-[0.16em] ${filled ? "text-ink-inverse" : "text-ink-primary"}`}
          style={{ fontSize: textPx }}
          animate={{ opacity: isIdle ? 0 : 1 }}
          transition={{ duration: reduced ? 0 : 0.22 }}
        >
          {filled && active ? active.name.toUpperCase() : label}
        </motion.span>
      </motion.button>
      <AnimatePresence>
        {isOpen &&
          orbs.slice(0, 4).map((orb, index) => {
            const selected = isOrbSelected(orb.id, activeFilter);
            const offset = sizes.offsets[index];
            const away = reduced ? { x: offset.x, y: offset.y, opacity: 0, scale: selected ? 1.06 : 1 } : { x: 0, y: 0, opacity: 0, scale: 0.4 };
            return (
              <motion.button
                key={orb.id}
                type="button"
                aria-pressed={selected}
                className="absolute grid place-items-center rounded-full outline-none"
                style={{ width: sizes.orb, height: sizes.orb }}
                initial={away}
                animate={{ x: offset.x, y: offset.y, opacity: 1, scale: selected ? 1.06 : 1 }}
                exit={away}
                transition={reduced ? { duration: 0.12 } : { ...motionSprings.crisp, delay: 0.04 * index }}
                whileHover={reduced ? undefined : { scale: 1.12 }}
                whileTap={reduced ? undefined : { scale: 0.9 }}
                onClick={() => onSelectOrb(orb.id)}
              >
                <Hexagon
                  size={sizes.orb}
                  fill={selected ? orb.color : "var(--color-surface-canvas)"}
                  stroke={selected ? orb.color : "var(--color-ink-page-line)"}
                  strokeWidth={1.5}
                  glow={selected ? orb.color : undefined}
                />
                <span className={`relative text-[10px] font-bold uppercase ${selected ? "text-ink-inverse" : "text-ink-muted"}`}>{orb.name}</span>
              </motion.button>
            );
          })}
      </AnimatePresence>
    </div>
  );
}
