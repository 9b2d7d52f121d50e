// One paper tile of the attach menu: a photo, a folded document, or both stacked for "From this
// chat". It lifts while lit, sinks while its system picker is open, and squashes under a press.
import { motion, type Variants } from "motion/react";
import { forwardRef, useState, type KeyboardEvent } from "react";
import { composerRailTransitions } from "../ui/bubbleGeometry";
import { attachTileToken, tokenVar, type AttachTileShade } from "../ui/designTokens";
import { motionDurations, motionSprings } from "../ui/motion";
import { tileLit, tilePose, tileShade, type AttachSource } from "./attachSources";

const fold = 16;
const foldedCorner = `polygon(0 0, calc(100% - ${fold}px) 0, 100% ${fold}px, 100% 100%, 0 100%)`;
const quick = { duration: motionDurations.quick };

/** Entry and exit as variants, so they run when the whole stage comes and goes. */
export function tileVariants(source: AttachSource, order: number, count: number, reduced: boolean): Variants {
  if (reduced) return { hidden: { opacity: 0 }, shown: { opacity: 1, transition: quick }, leave: { opacity: 0, transition: quick } };
  const settle = { ...motionSprings.dropSettle, delay: 0.05 + 0.055 * order };
  return {
    hidden: { opacity: 0, y: 26, rotate: source.entryTilt, scale: 0.9 },
    shown: { opacity: 1, y: 0, rotate: 0, scale: 1, transition: { default: settle, opacity: { ...quick, ease: "easeOut", delay: settle.delay } } },
    leave: { opacity: 0, y: 20, rotate: source.entryTilt / 2, scale: 0.96, transition: { ...quick, ease: "easeIn", delay: 0.03 * (count - 1 - order) } },
  };
}

function Paint({ source, shade }: { source: AttachSource; shade: AttachTileShade }) {
  const colour = tokenVar(attachTileToken(source.fill, shade));
  const sheet = "absolute inset-0 rounded-media";
  const foldShade = tokenVar(attachTileToken(source.fill, shade === "quiet" ? "quiet" : "lift"));
  return (
    <>
      {source.id === "library" ? <span className={sheet} style={{ background: colour, transform: "translate(-7px, -6px) rotate(-5deg)" }} /> : null}
      <span className={sheet} style={{ background: colour, clipPath: source.fill === "document" ? foldedCorner : undefined }} />
      {source.fill === "document" ? (
        <span
          className="absolute right-0 top-0"
          style={{
            width: fold,
            height: fold,
            background: `linear-gradient(225deg, ${foldShade} calc(50% - 0.5px), var(--color-attach-tile-crease) calc(50% - 0.5px), var(--color-attach-tile-crease) calc(50% + 0.5px), transparent calc(50% + 0.5px))`,
          }}
        />
      ) : null}
    </>
  );
}

function TileIcon({ picture }: { picture: boolean }) {
  return (
    <svg aria-hidden width={22} height={22} viewBox="0 0 24 24" fill="none" stroke="var(--color-attach-tile-ink)" strokeWidth={1.8} strokeLinecap="round" strokeLinejoin="round" className="relative">
      {picture ? (
        <>
          <rect x={3} y={5} width={18} height={14} rx={2.5} />
          <circle cx={9} cy={10} r={1.6} />
          <path d="M4 17l5-5 4 4 2.5-2.5L20 18" />
        </>
      ) : (
        <path d="M16.5 7.5l-7.8 7.8a2.2 2.2 0 0 0 3.1 3.1l8.1-8.1a4 4 0 0 0-5.7-5.7L6 12.8a5.8 5.8 0 0 0 8.2 8.2l6.3-6.3" />
      )}
    </svg>
  );
}

export interface AttachSourceTileProps {
  source: AttachSource;
  order: number;
  count: number;
  /** The menu's focused tile: the one in the tab order, lit even without the pointer. */
  focused: boolean;
  disabled: boolean;
  armed: boolean;
  reduced: boolean;
  onFocusTile(): void;
  onHover(hovered: boolean): void;
  onKeyDown(event: KeyboardEvent<HTMLButtonElement>): void;
  onChoose(): void;
}

export const AttachSourceTile = forwardRef<HTMLButtonElement, AttachSourceTileProps>(function AttachSourceTile(props, ref) {
  const { source, disabled, reduced } = props;
  const [hovered, setHovered] = useState(false);
  const [pressed, setPressed] = useState(false);
  const look = { hovered, focused: props.focused, disabled, armed: props.armed };
  const lit = tileLit(look);
  const pose = tilePose(look);
  const squashed = pressed && !disabled && !reduced;
  const hover = (next: boolean) => {
    setHovered(next);
    props.onHover(next);
  };
  return (
    <motion.button
      ref={ref}
      type="button"
      role="menuitem"
      aria-label={source.label}
      data-attach-source={source.id}
      tabIndex={props.focused ? 0 : -1}
      disabled={disabled}
      className="relative shrink-0 rounded-media outline-none focus-visible:outline-3 focus-visible:outline-offset-6 focus-visible:outline-solid focus-visible:outline-[var(--color-attach-tile-ink)]"
      style={{ width: source.width, height: source.height }}
      variants={tileVariants(source, props.order, props.count, reduced)}
      onPointerEnter={() => hover(true)}
      onPointerLeave={() => {
        hover(false);
        setPressed(false);
      }}
      onPointerDown={() => setPressed(true)}
      onPointerUp={() => setPressed(false)}
      onPointerCancel={() => setPressed(false)}
      onFocus={props.onFocusTile}
      onBlur={() => setHovered(false)}
      onKeyDown={props.onKeyDown}
      onClick={(event) => {
        event.stopPropagation();
        props.onChoose();
      }}
    >
      {reduced ? null : (
        <motion.span
          aria-hidden
          className="pointer-events-none absolute"
          style={{
            left: -20,
            right: -20,
            top: 16,
            bottom: -24,
            background: `radial-gradient(120% 96% at 50% 108%, color-mix(in oklab, ${tokenVar(attachTileToken(source.fill, "lift"))} 78%, transparent) 0%, transparent 66%)`,
          }}
          initial={false}
          animate={{ opacity: lit ? 1 : 0 }}
          transition={{ ...quick, ease: "easeOut" }}
        />
      )}
      <motion.span
        aria-hidden
        className="absolute inset-0 flex items-center justify-center rounded-media"
        initial={false}
        animate={squashed ? { ...pose, y: -2, scale: 0.955 } : pose}
        transition={reduced ? { duration: 0 } : squashed ? composerRailTransitions.press : composerRailTransitions.hover}
      >
        <Paint source={source} shade={tileShade(look)} />
        <TileIcon picture={source.id === "photo"} />
      </motion.span>
    </motion.button>
  );
});
