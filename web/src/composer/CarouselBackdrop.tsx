// Behind the persona carousel: a blurred veil over the stage and, through a growing circle, a
// field in the previewed model's colours. Both follow the one opening progress and take no pointer.
import { AnimatePresence, motion, useTransform, type MotionValue } from "motion/react";
import { createPortal } from "react-dom";
import type { ModelCatalogEntry } from "../records/modelCatalog";
import { menuLayerAttribute } from "./AttachMenu";
import { composerFieldStyles, fieldPositions, fieldSizes } from "./composerFieldStyles";
import { fieldCircle, type MenuGeometry } from "./menuGeometry";

composerFieldStyles();

// The veil and the field stand just above the stage, below the composer's own layers.
const veilLevel = 30;
const fieldLevel = 31;

const onCanvas = (colour: string, percent: number) => `color-mix(in oklab, ${colour} ${percent}%, var(--color-surface-canvas))`;

export function modelFieldBackground(model: Pick<ModelCatalogEntry, "accent" | "surface">): string {
  return [
    `radial-gradient(ellipse 72% 62% at 50% 104%, ${onCanvas(model.accent, 82)} 0%, transparent 62%)`,
    `radial-gradient(ellipse 88% 54% at 18% 112%, ${onCanvas(model.surface, 74)} 0%, transparent 58%)`,
    `radial-gradient(ellipse 84% 50% at 82% 110%, ${onCanvas(model.accent, 56)} 0%, transparent 56%)`,
  ].join(", ");
}

export interface CarouselBackdropProps {
  geometry: MenuGeometry;
  progress: MotionValue<number>;
  /** The persona button's centre in the viewport when the carousel opened or began to close. */
  buttonCentre: { x: number; y: number } | null;
  previewId: string;
  model: Pick<ModelCatalogEntry, "accent" | "surface">;
  direction: -1 | 0 | 1;
  reduced: boolean;
}

export function CarouselBackdrop({ geometry, progress, buttonCentre, previewId, model, direction, reduced }: CarouselBackdropProps) {
  const frame = {
    left: geometry.frameX,
    top: geometry.frameY,
    width: geometry.frameWidth,
    height: geometry.frameHeight,
    borderRadius: geometry.frameRadius,
  };
  const veilOpacity = useTransform(progress, [0, 0.18, 1], [0, 0.54, 1]);
  const clipPath = useTransform(progress, (p) => {
    const circle = fieldCircle(p, geometry, buttonCentre);
    return `circle(${circle.radius}px at ${circle.x}px ${circle.y}px)`;
  });
  return createPortal(
    <div {...{ [menuLayerAttribute]: "" }} aria-hidden>
      <motion.div
        data-model-field-veil=""
        className="pointer-events-none fixed"
        style={{ ...frame, zIndex: veilLevel, opacity: veilOpacity, background: "var(--color-model-field-veil)", backdropFilter: "blur(18px) saturate(1.06)" }}
      />
      <motion.div data-model-field="" className="pointer-events-none fixed overflow-hidden" style={{ ...frame, zIndex: fieldLevel, clipPath }}>
        <AnimatePresence initial={false} custom={direction}>
          <motion.div
            key={previewId}
            className={`absolute inset-0 ${reduced ? "" : "model-field-drift"}`}
            style={{ backgroundImage: modelFieldBackground(model), backgroundSize: fieldSizes, backgroundPosition: fieldPositions, backgroundRepeat: "no-repeat" }}
            custom={direction}
            variants={{
              enter: (side: number) => (reduced ? { opacity: 1 } : { x: side * 96, scale: 1.06, opacity: 1 }),
              still: { x: 0, scale: 1, opacity: 1, transition: reduced ? { duration: 0 } : { duration: 0.56, ease: [0.2, 0.78, 0.2, 1] } },
              leave: { opacity: 0, transition: reduced ? { duration: 0 } : { duration: 0.42, ease: "easeOut" } },
            }}
            initial="enter"
            animate="still"
            exit="leave"
          />
        </AnimatePresence>
      </motion.div>
    </div>,
    document.body,
  );
}
