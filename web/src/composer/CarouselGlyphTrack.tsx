// The persona button's glyph: at rest the current model's glyph, turned by the typing angle; while
// the carousel is shown the current glyph flies to the stage's middle and swells, and every other
// persona's glyph lines up beside it on the track.
import { motion, useMotionValue, useTransform, type MotionValue } from "motion/react";
import { useVelocityLean } from "../ui/useVelocityFeel";
import { carouselSlot } from "./carouselMoves";
import { easedProgress } from "./menuGeometry";
import { ModelGlyph } from "./ModelGlyph";
import type { PersonaChoice } from "./personaChoices";
import { modelGlyphOffsets, personaGlyphInk } from "./railGlyphs";
import type { CarouselPhase } from "./railState";
import type { ComposerMenus } from "./useComposerMenus";

export const carouselGlyphSize = 41;
const closingMotion = { duration: 0.36, ease: [0.76, 0, 0.24, 1] } as const;
const hoverTurn = { type: "spring", stiffness: 220, damping: 21, mass: 0.72 } as const;
const hoverLift = { type: "spring", stiffness: 330, damping: 24, mass: 0.68 } as const;

export interface GlyphLookInputs {
  /** Shown, the plane offset known and not closing. */
  openLook: boolean;
  middle: boolean;
  /** The glyph the closed rail shows: the opening persona, or the one a close moves to. */
  current: boolean;
  ready: boolean;
  typing: boolean;
}

export function glyphOpacity({ openLook, middle, current, ready }: GlyphLookInputs): number {
  if (openLook) return middle ? 1 : ready ? 0.72 : 0;
  return current ? 1 : 0;
}

export function glyphScale({ openLook, middle, current, typing }: GlyphLookInputs): number {
  if (openLook) return middle ? 5.35 : 1.7;
  if (!current) return 0.64;
  return typing ? 0.78 : 1;
}

export function glyphInk(model: PersonaChoice["model"], look: GlyphLookInputs & { hovered: boolean; flying: boolean; buttonHovered: boolean }): string {
  if (look.openLook) return look.middle ? model.accent : `color-mix(in oklab, ${model.accent} ${look.hovered ? 62 : 38}%, var(--color-ink-faint))`;
  if (look.current && look.flying) return model.accent;
  return personaGlyphInk(model.accent, look.buttonHovered);
}

export interface CarouselGlyphTrackProps {
  choices: readonly PersonaChoice[];
  index: number;
  currentId: string;
  phase: CarouselPhase;
  promoting: boolean;
  ready: boolean;
  plane: { x: number; y: number } | null;
  progress: MotionValue<number>;
  offset: MotionValue<number>;
  tilt: MotionValue<number>;
  dragging: boolean;
  hoveredId: string | null;
  buttonHovered: boolean;
  typing: boolean;
  reduced: boolean;
}

export function CarouselGlyphTrack(props: CarouselGlyphTrackProps) {
  const { plane, progress, reduced } = props;
  const flightX = useTransform(progress, (p) => (plane?.x ?? 0) * easedProgress(p));
  const flightY = useTransform(progress, (p) => (plane?.y ?? 0) * easedProgress(p));
  const promoted = useTransform(progress, (p) => 1 + 4.35 * easedProgress(p));
  const still = useMotionValue(0);
  const lean = useVelocityLean(props.offset, still, props.dragging);
  const closing = props.phase === "closing";
  const openLook = plane !== null && !closing;
  return (
    <span className="relative flex" style={{ width: carouselGlyphSize, height: carouselGlyphSize }}>
      {/* The glyphs only show the track: presses on them belong to the carousel's controls below. */}
      <motion.span className="pointer-events-none absolute left-1/2 top-1/2 h-0 w-0" style={{ x: flightX, y: flightY }}>
        <motion.span className="absolute left-0 top-0 h-0 w-0" style={{ x: props.offset, rotate: lean.rotate, scaleX: lean.scaleX, scaleY: lean.scaleY }}>
          {props.choices.map((choice, index) => {
            const look = { openLook, middle: index === props.index, current: choice.id === props.currentId, ready: props.ready, typing: props.typing };
            const hovered = props.hoveredId === choice.id;
            const flying = plane === null || closing;
            // Under reduced motion the glyph stands promoted at once, without following the progress.
            const promoting = look.middle && props.promoting && openLook && !reduced;
            const spring = { type: "spring", stiffness: 190, damping: 24, mass: look.middle ? 0.92 : 0.78 } as const;
            const motionOf = reduced ? { duration: 0 } : closing ? closingMotion : spring;
            const even = index % 2 === 0;
            const hover = openLook && !reduced;
            const offset = modelGlyphOffsets[choice.model.id];
            return (
              <motion.span
                key={choice.id}
                data-carousel-glyph={choice.id}
                className="absolute flex items-center justify-center"
                style={{ left: index * carouselSlot - carouselGlyphSize / 2, top: -carouselGlyphSize / 2, width: carouselGlyphSize, height: carouselGlyphSize, x: offset.x, y: offset.y }}
              >
                <motion.span
                  className="flex"
                  style={promoting ? { scale: promoted } : undefined}
                  initial={false}
                  animate={{ opacity: glyphOpacity(look), ...(promoting ? {} : { scale: glyphScale(look) }) }}
                  transition={motionOf}
                >
                  <motion.span
                    className="flex"
                    initial={false}
                    animate={{
                      scale: hover && look.middle && hovered ? 1.045 : 1,
                      y: hover && look.middle && hovered ? -3 : 0,
                      rotate: !hover ? 0 : look.middle ? (hovered ? (even ? 2 : -2) : 0) : even ? -0.8 : 0.8,
                    }}
                    transition={reduced ? { duration: 0 } : { default: hoverLift, rotate: hoverTurn }}
                  >
                    <motion.span className="flex" style={{ rotate: props.tilt }}>
                      <ModelGlyph
                        modelId={choice.model.id}
                        color={glyphInk(choice.model, { ...look, hovered, flying, buttonHovered: props.buttonHovered })}
                        size={carouselGlyphSize}
                        shimmer={openLook && look.middle && !reduced}
                        hovered={hovered && openLook}
                      />
                    </motion.span>
                  </motion.span>
                </motion.span>
              </motion.span>
            );
          })}
        </motion.span>
      </motion.span>
    </span>
  );
}

export interface PersonaButtonGlyphProps {
  menus: ComposerMenus;
  choices: readonly PersonaChoice[];
  model: PersonaChoice["model"];
  angle: MotionValue<number>;
  hovered: boolean;
  typing: boolean;
  reduced: boolean;
}

export function PersonaButtonGlyph({ menus, choices, model, angle, hovered, typing, reduced }: PersonaButtonGlyphProps) {
  if (menus.menu === "model") {
    const { selector, track } = menus;
    return (
      <CarouselGlyphTrack
        choices={choices}
        index={track.index}
        currentId={selector.phase === "closing" ? selector.previewChoiceId : selector.openingChoiceId}
        phase={selector.phase}
        promoting={menus.promotion === "native-promotion"}
        ready={menus.carouselReady}
        plane={menus.planeOffset}
        progress={menus.progress}
        offset={track.offset}
        tilt={track.tilt}
        dragging={track.dragging}
        hoveredId={menus.hoveredChoiceId}
        buttonHovered={hovered}
        typing={typing}
        reduced={reduced}
      />
    );
  }
  const offset = modelGlyphOffsets[model.id];
  return (
    <motion.span className="flex" style={{ rotate: angle, x: offset.x, y: offset.y }} animate={{ scale: typing ? 0.78 : 1 }}>
      <ModelGlyph modelId={model.id} color={personaGlyphInk(model.accent, hovered)} size={carouselGlyphSize} typing={typing} hovered={hovered} />
    </motion.span>
  );
}
