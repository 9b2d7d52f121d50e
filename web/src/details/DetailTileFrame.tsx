// The paper face of one details tile: it slides in with its section, lifts under the pointer or
// the focus, sinks while held (pointer down, or Space on a button) and, under a fine pointer,
// tilts toward where it was pressed.
import { motion, type Variants } from "motion/react";
import { useEffect, useRef, useState, type CSSProperties, type KeyboardEvent, type PointerEvent, type ReactNode } from "react";
import { canvasSprings, motionEasings, motionSprings } from "../ui/motion";
import { useFinePointer } from "../ui/useFinePointer";
import { faceTilt } from "./tileGeometry";
import type { PackedTile } from "./tileGrid";

export const tileEntryVariants: Variants = {
  hidden: { x: 42, opacity: 0 },
  shown: { x: 0, opacity: 1, transition: { x: { duration: 0.28, ease: motionEasings.out }, opacity: { duration: 0.18, ease: motionEasings.out } } },
  gone: { x: -22, opacity: 0, transition: { duration: 0.16, ease: motionEasings.in } },
};

type FacePose = "rest" | "raised" | "held";
const faces = {
  rest: { y: 0, scale: 1, boxShadow: "var(--shadow-resting)" },
  raised: { y: -2, scale: 1, boxShadow: "var(--shadow-raised)" },
  held: { y: 0, scale: 0.994, boxShadow: "var(--shadow-flat)" },
} as const;
const faceSprings = { held: motionSprings.snappy, raised: canvasSprings.control, rest: motionSprings.dropSettle } as const;

export interface DetailTileFrameProps {
  rect: PackedTile;
  interactive: boolean;
  /** Gets the pressed face. */
  onPress?: (face: HTMLElement) => void;
  onEnterComplete: () => void;
  reduceMotion: boolean;
  label: string;
  children: ReactNode;
  faceStyle?: CSSProperties;
}

export function DetailTileFrame({ rect, interactive, onPress, onEnterComplete, reduceMotion, label, children, faceStyle }: DetailTileFrameProps) {
  const fine = useFinePointer();
  const [over, setOver] = useState(false);
  const [focused, setFocused] = useState(false);
  const [held, setHeld] = useState(false);
  const [tilt, setTilt] = useState({ rotateX: 0, rotateY: 0 });
  const entered = useRef(onEnterComplete);
  entered.current = onEnterComplete;
  useEffect(() => {
    if (reduceMotion) entered.current();
  }, [reduceMotion]);

  const pose: FacePose = held ? "held" : over || focused ? "raised" : "rest";
  const release = () => {
    setHeld(false);
    setTilt({ rotateX: 0, rotateY: 0 });
  };
  const onPointerDown = (event: PointerEvent<HTMLElement>) => {
    setHeld(true);
    if (fine && !reduceMotion) {
      const { rotateX, rotateY } = faceTilt({ x: event.clientX, y: event.clientY }, event.currentTarget.getBoundingClientRect());
      setTilt({ rotateX, rotateY });
    }
  };
  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    if (event.key === " ") setHeld(true);
  };
  const onKeyUp = (event: KeyboardEvent<HTMLElement>) => {
    if (event.key === " ") release();
  };
  const faceProps = {
    className: "absolute inset-0 block overflow-hidden rounded-card-lg bg-surface-paper p-3 text-left text-ink-primary",
    style: { transformPerspective: 1300, ...faceStyle },
    initial: false,
    animate: reduceMotion ? { ...faces[pose], rotateX: 0, rotateY: 0 } : { ...faces[pose], ...tilt },
    transition: reduceMotion ? { duration: 0 } : faceSprings[pose],
    onPointerEnter: () => setOver(true),
    onPointerLeave: () => {
      setOver(false);
      release();
    },
    onPointerDown,
    onPointerUp: release,
    onPointerCancel: release,
    onFocus: () => setFocused(true),
    onBlur: () => {
      setFocused(false);
      release();
    },
  };

  return (
    <motion.div
      data-detail-tile={rect.kind}
      className="absolute"
      style={{ left: rect.x, top: rect.y, width: rect.width, height: rect.height }}
      variants={reduceMotion ? undefined : tileEntryVariants}
      onAnimationComplete={(definition) => {
        if (definition === "shown") entered.current();
      }}
    >
      {/* A pressable face is a button laid over its content, so its name is the label alone while
          the content still reads as text. */}
      <motion.div role={interactive ? undefined : "group"} aria-label={interactive ? undefined : label} {...faceProps}>
        {children}
        {interactive && (
          <button
            type="button"
            aria-label={label}
            className="absolute inset-0 cursor-pointer rounded-card-lg outline-none focus-visible:shadow-focus-ring"
            onClick={(event) => onPress?.(event.currentTarget)}
            onKeyDown={onKeyDown}
            onKeyUp={onKeyUp}
          />
        )}
      </motion.div>
    </motion.div>
  );
}
