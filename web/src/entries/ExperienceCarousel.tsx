// The turning carousel of the experience chooser: five keyed figure slots around the shown offer,
// arrows on both edges and the detail panel of the shown offer below them.
import { ChevronLeft, ChevronRight } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import type { ExperienceMode, ExperienceOffer } from "../editions/experience";
import { monoCapsLabelClass } from "../ui/metroControls";
import { motionDurations, motionEasings, motionSprings } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import {
  carouselAnnouncement,
  carouselRows,
  nearestEquivalentPosition,
  offerStatusLabel,
  offerStatusText,
  shouldChoose,
  slotOffsets,
  slotPose,
  startPosition,
  wrapIndex,
  type Sense,
} from "./experienceCarousel";
import { experienceFigures, type ExperienceFigure } from "./experienceFigures";

export type ExperienceCarouselProps = {
  readonly offers: readonly ExperienceOffer[];
  readonly chosenMode: ExperienceMode | null;
  readonly checking: boolean;
  readonly onChoose: (mode: ExperienceMode) => void;
};

const statusId = (mode: ExperienceMode) => "mode-status-" + mode;
// Slots and edge buttons draw their focus ring inside: the stage and the panel cover whatever
// reaches outside it.
const insetFocusRing = "outline-none focus-visible:shadow-[inset_0_0_0_3px_var(--color-brand-accent)]";
const edgeButtonClass = `group absolute inset-y-0 z-20 flex w-[18%] items-center ${insetFocusRing}`;

export function ExperienceCarousel({ offers, chosenMode, checking, onChoose }: ExperienceCarouselProps) {
  const reducedMotion = usePrefersReducedMotion();
  const [position, setPosition] = useState(() => startPosition(offers, chosenMode));
  const current = useRef(position);
  const [direction, setDirection] = useState<Sense>(1);
  const stage = useRef<HTMLDivElement>(null);
  // Set by a key on a slot: the keyboard follows the figure that comes to the centre.
  const focusCentre = useRef(false);
  const count = offers.length;

  useEffect(() => {
    const index = offers.findIndex((offer) => offer.mode === chosenMode);
    if (index < 0) return;
    const target = nearestEquivalentPosition(current.current, index, count);
    current.current = target;
    setPosition(target);
  }, [chosenMode, offers, count]);

  useEffect(() => {
    if (!focusCentre.current) return;
    focusCentre.current = false;
    stage.current?.querySelector<HTMLElement>('[role="radio"][aria-checked="true"]')?.focus();
  }, [position]);

  if (count === 0) return null;

  const turnTo = (target: number, sense: Sense) => {
    current.current = target;
    setDirection(sense);
    setPosition(target);
    const offer = offers[wrapIndex(target, count)];
    if (shouldChoose(offer, checking)) onChoose(offer.mode);
  };
  const step = (d: Sense) => turnTo(current.current + d, d);
  const turnToIndex = (index: number, sense: Sense) => turnTo(nearestEquivalentPosition(current.current, index, count), sense);

  const onSlotKey = (event: KeyboardEvent<HTMLButtonElement>) => {
    const turns: Record<string, () => void> = {
      ArrowLeft: () => step(-1),
      ArrowRight: () => step(1),
      Home: () => turnToIndex(0, -1),
      End: () => turnToIndex(count - 1, 1),
    };
    const turn = turns[event.key];
    if (!turn) return;
    event.preventDefault();
    focusCentre.current = true;
    turn();
  };

  const shown = offers[wrapIndex(position, count)];
  const figure = experienceFigures[shown.mode];
  const slotTransition = reducedMotion
    ? { duration: 0 }
    : { x: motionSprings.pageSwipe, opacity: { duration: motionDurations.quick, ease: motionEasings.out } };

  return (
    <section
      className="grid min-h-[480px] flex-1 overflow-hidden bg-surface-canvas"
      style={{ gridTemplateRows: carouselRows(shown.mode) }}
    >
      <div className="relative min-h-0">
        <div ref={stage} role="radiogroup" aria-label="Veyra experience" className="absolute inset-0">
          {slotOffsets.map((g) => {
            const slotPosition = position + g;
            const offer = offers[wrapIndex(slotPosition, count)];
            const slotFigure = experienceFigures[offer.mode];
            const centre = g === 0;
            const pose = slotPose(g);
            return (
              <motion.button
                key={slotPosition}
                type="button"
                role="radio"
                aria-checked={centre}
                aria-hidden={Math.abs(g) > 1 ? true : undefined}
                aria-label={`${offer.title}: ${slotFigure.shortLine}`}
                aria-describedby={centre ? statusId(offer.mode) : undefined}
                tabIndex={centre ? 0 : -1}
                data-experience-slot={offer.mode}
                className={`absolute bottom-0 left-1/2 h-[96%] w-[clamp(190px,32%,310px)] rounded-card ${insetFocusRing}`}
                style={{ pointerEvents: Math.abs(g) > 1 ? "none" : undefined }}
                initial={false}
                animate={{ x: pose.x, opacity: pose.opacity }}
                transition={slotTransition}
                onClick={() => turnTo(slotPosition, g < 0 ? -1 : 1)}
                onKeyDown={onSlotKey}
              >
                <img
                  src={slotFigure.image}
                  alt=""
                  draggable={false}
                  className="pointer-events-none absolute inset-0 h-full w-full select-none object-contain object-bottom"
                  style={{ transform: `translateY(${slotFigure.imageShiftY}) scale(${slotFigure.imageScale})`, transformOrigin: "50% 100%" }}
                />
              </motion.button>
            );
          })}
        </div>
        {offers.map((offer) => (
          <span key={offer.mode} id={statusId(offer.mode)} hidden>
            {offerStatusText(offer)}
          </span>
        ))}
        <div
          aria-hidden
          className="pointer-events-none absolute inset-y-0 left-0 z-10 w-[26%]"
          style={{ background: "linear-gradient(to right, var(--color-surface-canvas) 10%, transparent)" }}
        />
        <div
          aria-hidden
          className="pointer-events-none absolute inset-y-0 right-0 z-10 w-[26%]"
          style={{ background: "linear-gradient(to left, var(--color-surface-canvas) 10%, transparent)" }}
        />
        <button type="button" aria-label="Previous experience" className={`${edgeButtonClass} left-0 justify-start pl-[clamp(12px,3vw,34px)]`} onClick={() => step(-1)}>
          <EdgeChevron direction="previous" />
        </button>
        <button type="button" aria-label="Next experience" className={`${edgeButtonClass} right-0 justify-end pr-[clamp(12px,3vw,34px)]`} onClick={() => step(1)}>
          <EdgeChevron direction="next" />
        </button>
        <p aria-live="polite" className="sr-only">
          {carouselAnnouncement(offers, position, checking)}
        </p>
      </div>
      <div className="relative z-30 min-h-0 overflow-y-auto bg-surface-canvas pt-4 px-[clamp(20px,4vw,48px)] pb-[clamp(24px,4vh,48px)]">
        {reducedMotion ? (
          <OfferDetail key={position} offer={shown} checking={checking} figure={figure} />
        ) : (
          <AnimatePresence mode="wait" initial={false} custom={direction}>
            <motion.div
              key={position}
              custom={direction}
              variants={detailVariants}
              initial="enter"
              animate="shown"
              exit="leave"
              transition={{ duration: motionDurations.base, ease: motionEasings.out }}
            >
              <OfferDetail offer={shown} checking={checking} figure={figure} />
            </motion.div>
          </AnimatePresence>
        )}
      </div>
    </section>
  );
}

const detailVariants = {
  enter: (d: Sense) => ({ x: d * 28, opacity: 0 }),
  shown: { x: 0, opacity: 1 },
  leave: (d: Sense) => ({ x: d * -20, opacity: 0 }),
};

function EdgeChevron({ direction }: { direction: "previous" | "next" }) {
  const Icon = direction === "previous" ? ChevronLeft : ChevronRight;
  return (
    <span className="flex size-14 items-center justify-center rounded-full text-ink-muted transition-colors group-hover:text-ink-primary">
      <Icon aria-hidden size={38} strokeWidth={1.35} />
    </span>
  );
}

function OfferDetail({ offer, checking, figure }: { offer: ExperienceOffer; checking: boolean; figure: ExperienceFigure }) {
  return (
    <div className="grid grid-cols-1 gap-5 md:grid-cols-[minmax(0,1.05fr)_minmax(240px,0.95fr)] md:gap-10">
      <div className="flex flex-col gap-3">
        <div className="flex flex-wrap items-baseline gap-3">
          <h2 className="font-display text-[clamp(42px,6vw,74px)] leading-[0.92] tracking-[-0.045em]">{offer.title}</h2>
          <span className={`${monoCapsLabelClass} text-brand-accent`}>{offerStatusLabel(offer, checking)}</span>
        </div>
        <p className="max-w-[580px] text-body text-ink-secondary">{figure.description}</p>
        {offer.action ? <p className="text-xs text-ink-muted">{offer.action}</p> : null}
      </div>
      <div>
        <h3 className={`${monoCapsLabelClass} mb-3 text-ink-muted`}>WHAT YOU CAN DO</h3>
        <ul className="flex flex-col gap-[10px]">
          {figure.capabilities.map((line) => (
            <li key={line} className="flex gap-3 text-sm leading-snug">
              <span aria-hidden className="mt-[0.48em] size-1.5 shrink-0 rounded-full bg-brand-accent" />
              <span>{line}</span>
            </li>
          ))}
        </ul>
      </div>
    </div>
  );
}
