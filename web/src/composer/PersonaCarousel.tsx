// The persona carousel's controls over the whole stage, inside the rail: a press anywhere commits
// the persona in the middle, the listbox takes the keys, the chevrons step, a wheel turn or a
// drag runs the track, and the caption names the persona in the middle.
import { AnimatePresence, motion, useTransform } from "motion/react";
import { useEffect, useRef, type KeyboardEvent, type PointerEvent } from "react";
import { systemFrames } from "../turns/ports";
import { carouselSlot } from "./carouselMoves";
import { personaOptionLabel, type PersonaChoice } from "./personaChoices";
import type { ComposerMenus } from "./useComposerMenus";

export const personaOptionId = (choice: PersonaChoice) => `composer-persona-${choice.id}`;
export const carouselTexts = {
  listbox: "Choose persona",
  previous: "Previous persona",
  next: "Next persona",
  instruction: "Tap anywhere to use this persona",
  commit: (name: string) => `Use ${name} and close persona selection`,
} as const;
const instructionId = "model-selection-instruction";
const listboxHeight = 360;
const captionEase = [0.2, 0.82, 0.2, 1] as const;

/** The caption slides in from the side the move came from, unveiled by a clip. */
function captionVariants(reduced: boolean) {
  const timing = { duration: reduced ? 0 : 0.44, ease: captionEase };
  if (reduced) return { enter: { opacity: 0 }, still: { opacity: 1, transition: timing }, leave: { opacity: 0, transition: timing } };
  return {
    enter: (side: number) => ({ x: side * 240, clipPath: side < 0 ? "inset(0 0 0 100%)" : side > 0 ? "inset(0 100% 0 0)" : "inset(0 0 0 0)" }),
    still: { x: 0, clipPath: "inset(0 0 0 0)", transition: timing },
    leave: (side: number) => ({ x: -side * 240, clipPath: side < 0 ? "inset(0 100% 0 0)" : "inset(0 0 0 100%)", transition: timing }),
  };
}

const nameSweep =
  "linear-gradient(100deg, var(--color-ink-primary) 35%, var(--color-ink-primary) 47%, rgba(255,255,255,0.52) 50%, var(--color-ink-primary) 53%, var(--color-ink-primary) 65%)";

function Chevron({ pointsLeft }: { pointsLeft: boolean }) {
  return (
    <svg aria-hidden width={31} height={31} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={2.2} strokeLinecap="round" strokeLinejoin="round">
      <path d={pointsLeft ? "M15 5l-7 7 7 7" : "M9 5l7 7-7 7"} />
    </svg>
  );
}

export interface PersonaCarouselProps {
  menus: ComposerMenus;
  choices: readonly PersonaChoice[];
  reduced: boolean;
}

export function PersonaCarousel({ menus, choices, reduced }: PersonaCarouselProps) {
  const { geometry, track, selector, progress } = menus;
  const root = useRef<HTMLDivElement>(null);
  const listbox = useRef<HTMLDivElement>(null);
  const listOpacity = useTransform(progress, [0, 0.34, 0.72, 1], [0, 0, 1, 1]);
  const listY = useTransform(progress, [0, 0.34, 1], [30, 30, 0]);
  const index = track.index;
  const previewed = choices[index];
  const latest = useRef(menus);
  latest.current = menus;

  useEffect(() => {
    const frame = systemFrames.request(() => listbox.current?.focus({ preventScroll: true }));
    return () => systemFrames.cancel(frame);
  }, []);
  // Wheel turns are taken here only where the track can move, so the listener may not be passive.
  useEffect(() => {
    const element = root.current;
    if (!element) return;
    const onWheel = (event: WheelEvent) => {
      latest.current.pressControls();
      if (latest.current.track.wheel(event, window.innerHeight)) event.preventDefault();
    };
    element.addEventListener("wheel", onWheel, { passive: false });
    return () => element.removeEventListener("wheel", onWheel);
  }, []);

  if (!geometry || !previewed) return null;
  const commit = (time: number, choice?: PersonaChoice) => {
    if (track.clickAllowed(time)) menus.close("commit", choice);
  };
  const onKeyDown = (event: KeyboardEvent) => {
    const moves: Record<string, () => void> = {
      Escape: () => menus.close("escape"),
      ArrowLeft: () => menus.step(-1),
      ArrowRight: () => menus.step(1),
      Home: () => menus.jump("first"),
      End: () => menus.jump("last"),
      Enter: () => menus.close("commit"),
      " ": () => menus.close("commit"),
    };
    const move = moves[event.key];
    if (!move) return;
    event.preventDefault();
    event.stopPropagation();
    move();
  };
  const pointer = {
    onPointerDown: (event: PointerEvent) => {
      menus.pressControls();
      track.pointerDown(event.pointerId, event.clientX, event.timeStamp);
    },
    onPointerMove: (event: PointerEvent<HTMLDivElement>) => {
      if (!track.pointerMove(event.pointerId, event.clientX, event.timeStamp)) return;
      try {
        event.currentTarget.setPointerCapture(event.pointerId);
      } catch {
        // The pointer has already ended; the drag goes on without the capture until its release.
      }
    },
    onPointerUp: (event: PointerEvent) => track.pointerUp(event.pointerId, event.timeStamp),
    onPointerCancel: () => track.pointerCancel(),
    onLostPointerCapture: () => track.pointerCancel(),
  };
  const listTop = geometry.modelCenterY - geometry.frameY - 74;
  const content = menus.carouselReady;
  const side = selector.direction;
  return (
    <motion.div
      ref={root}
      data-model-selector-phase={selector.phase}
      className="pointer-events-auto absolute overflow-hidden"
      style={{
        left: geometry.frameX - geometry.composerLeft,
        top: geometry.frameY - geometry.composerTop,
        width: geometry.frameWidth,
        height: geometry.frameHeight,
        borderRadius: geometry.frameRadius,
        zIndex: 70,
      }}
      initial={{ opacity: 0 }}
      animate={{ opacity: selector.phase === "closing" ? 0 : 1 }}
      transition={{ duration: reduced ? 0 : 0.22, ease: "easeOut" }}
      {...pointer}
      onClick={(event) => event.stopPropagation()}
    >
      <button
        type="button"
        tabIndex={-1}
        aria-label={carouselTexts.commit(previewed.persona.name)}
        className="absolute inset-0 cursor-grab bg-transparent outline-none"
        style={{ touchAction: "none" }}
        onClick={(event) => commit(event.timeStamp)}
      />
      <motion.div className="absolute inset-x-0" style={{ top: listTop, height: listboxHeight, opacity: listOpacity, y: listY }}>
        <div
          ref={listbox}
          role="listbox"
          aria-label={carouselTexts.listbox}
          aria-activedescendant={personaOptionId(previewed)}
          aria-describedby={instructionId}
          aria-orientation="horizontal"
          tabIndex={0}
          className="absolute inset-0 rounded-card outline-none focus-visible:shadow-focus-ring"
          style={{ touchAction: "pan-y" }}
          onKeyDown={onKeyDown}
          // Options take their own clicks; any other click in the listbox is on the middle persona.
          onClick={(event) => commit(event.timeStamp)}
        >
          <motion.div className="absolute left-1/2 top-0 h-0 w-0" style={{ x: track.offset }}>
            {choices.map((choice, position) => {
              const middle = position === index;
              const [width, height, top] = middle ? [228, 228, -40] : [132, 148, 0];
              return (
                <div
                  key={choice.id}
                  id={personaOptionId(choice)}
                  role="option"
                  aria-selected={middle}
                  aria-label={personaOptionLabel(choice)}
                  className="absolute cursor-pointer"
                  style={{ left: position * carouselSlot - width / 2, top, width, height, borderRadius: 44 }}
                  onPointerEnter={() => menus.setHoveredChoice(choice.id)}
                  onPointerLeave={() => menus.setHoveredChoice(null)}
                  onClick={(event) => {
                    event.stopPropagation();
                    commit(event.timeStamp, choice);
                  }}
                >
                  <span className="sr-only">{personaOptionLabel(choice)}</span>
                </div>
              );
            })}
          </motion.div>
        </div>
        {(["previous", "next"] as const).map((which) => {
          const first = which === "previous";
          return (
            <button
              key={which}
              type="button"
              aria-label={carouselTexts[which]}
              title={carouselTexts[which]}
              disabled={first ? index === 0 : index === choices.length - 1}
              className="absolute flex items-center justify-center rounded-pill text-ink-secondary outline-none hover:text-ink-primary focus-visible:shadow-focus-ring disabled:opacity-30"
              style={{ top: 26, width: 56, height: 96, [first ? "left" : "right"]: 18 }}
              onClick={(event) => {
                event.stopPropagation();
                menus.step(first ? -1 : 1);
              }}
            >
              <Chevron pointsLeft={first} />
            </button>
          );
        })}
        <div className="pointer-events-none absolute left-1/2 -translate-x-1/2 text-center" style={{ top: 206, width: "min(680px, calc(100% - 80px))" }}>
          <AnimatePresence initial={false} custom={side} mode="popLayout">
            {content ? (
              <motion.div key={previewed.id} custom={side} variants={captionVariants(reduced)} initial="enter" animate="still" exit="leave" className="flex flex-col items-center gap-1">
                <motion.p
                  className="font-light text-ink-primary"
                  style={{
                    fontSize: 34,
                    letterSpacing: "-0.045em",
                    ...(reduced ? {} : { backgroundImage: nameSweep, backgroundSize: "280% 100%", backgroundClip: "text", WebkitBackgroundClip: "text", color: "transparent" }),
                  }}
                  initial={reduced ? false : { backgroundPosition: "135% 50%" }}
                  animate={reduced ? undefined : { backgroundPosition: "-135% 50%" }}
                  transition={{ duration: 1.8, ease: "linear" }}
                >
                  {previewed.persona.name}
                </motion.p>
                <p className="text-[16px] font-light text-ink-secondary">{`${previewed.persona.role} · ${previewed.model.name}`}</p>
              </motion.div>
            ) : null}
          </AnimatePresence>
          <p id={instructionId} className="mt-1 text-[11px] tracking-[0.08em] text-ink-muted" style={{ opacity: content ? 1 : 0 }}>
            {carouselTexts.instruction}
          </p>
        </div>
      </motion.div>
    </motion.div>
  );
}
