// The warm wash of light that rises behind the attach menu from the bottom of the stage, with a
// single bloom as it opens. It takes no pointer and lives in the document body.
import { motion } from "motion/react";
import { createPortal } from "react-dom";
import { composerWashToken, tokenVar, type ComposerWash } from "../ui/designTokens";
import type { StageFrame } from "../ui/geometry";
import { canvasEaseOut } from "../ui/motion";
import { zLayers } from "../ui/zLayers";
import { composerFieldStyles, fieldPositions, fieldSizes } from "./composerFieldStyles";
import { washHeight } from "./menuGeometry";

composerFieldStyles();

const mixed = (wash: ComposerWash, stop: "core" | "mid" | "edge", percent: number) =>
  `color-mix(in srgb, ${tokenVar(composerWashToken(wash, stop))} ${percent}%, transparent)`;

export function washBackground(wash: ComposerWash): string {
  return [
    `radial-gradient(ellipse 64% 78% at 50% 112%, ${mixed(wash, "core", 72)} 0%, transparent 68%)`,
    `radial-gradient(ellipse 78% 88% at 24% 118%, ${mixed(wash, "mid", 42)} 0%, transparent 64%)`,
    `radial-gradient(ellipse 72% 84% at 78% 116%, ${mixed(wash, "edge", 34)} 0%, transparent 62%)`,
  ].join(", ");
}

function placement(stage: StageFrame | null) {
  if (!stage) return { left: 0, bottom: 0, width: "100%", height: washHeight };
  return {
    left: stage.x,
    top: Math.max(stage.y, stage.y + stage.height - washHeight),
    width: stage.width,
    height: Math.min(washHeight, stage.height),
    borderBottomLeftRadius: stage.radius,
    borderBottomRightRadius: stage.radius,
  };
}

export interface ComposerFieldWashProps {
  mode: ComposerWash;
  stage: StageFrame | null;
  reduced: boolean;
}

export function ComposerFieldWash({ mode, stage, reduced }: ComposerFieldWashProps) {
  return createPortal(
    <motion.div
      aria-hidden
      data-composer-field-wash={mode}
      className="pointer-events-none fixed overflow-hidden"
      style={{ ...placement(stage), zIndex: zLayers.contextEffect, transformOrigin: "50% 100%" }}
      initial={reduced ? { opacity: 0 } : { opacity: 0, scaleY: 0.55 }}
      animate={{ opacity: 1, scaleY: 1 }}
      exit={{ opacity: 0, transition: reduced ? { duration: 0 } : { duration: 0.28, ease: "easeOut" } }}
      transition={reduced ? { duration: 0 } : { duration: 0.5, ease: canvasEaseOut }}
    >
      <div
        className={`absolute inset-0 ${reduced ? "" : "composer-field-drift"}`}
        style={{ backgroundImage: washBackground(mode), backgroundSize: fieldSizes, backgroundPosition: fieldPositions, backgroundRepeat: "no-repeat" }}
      />
      {reduced ? null : (
        <motion.div
          data-composer-field-bloom=""
          className="absolute inset-0"
          style={{ backgroundImage: `radial-gradient(ellipse 46% 58% at 50% 108%, ${mixed(mode, "core", 62)} 0%, transparent 70%)`, transformOrigin: "50% 100%" }}
          initial={{ opacity: 0, scale: 0.42 }}
          animate={{ opacity: [0, 0.85, 0], scale: [0.42, 1.08, 1.34] }}
          transition={{ duration: 0.9, times: [0, 0.34, 1], ease: canvasEaseOut }}
        />
      )}
    </motion.div>,
    document.body,
  );
}
