// The details body: each packed section's title over its tiles, staggered in and out, dimmed and
// inert while the media morph is away from rest.
import { motion, useMotionValueEvent, useTransform, type MotionValue, type Variants } from "motion/react";
import { useId, useRef } from "react";
import type { ConversationChartActions } from "./chartActions";
import type { DetailDigest } from "./digests";
import { DetailTileFrame } from "./DetailTileFrame";
import { detailTileViews } from "./detailTileViews";
import { morphOpacities } from "./mediaMorph";
import { motionEasings } from "../ui/motion";
import type { DetailTileKind, PackedSection } from "./tileGrid";
import { detailTileLabels } from "./tileTexts";

export const bodyVariants: Variants = {
  hidden: {},
  shown: { transition: { delayChildren: 0.04, staggerChildren: 0.07 } },
  gone: { transition: { staggerChildren: 0.018, staggerDirection: -1 } },
};
const sectionVariants: Variants = {
  hidden: {},
  shown: { transition: { delayChildren: 0.01, staggerChildren: 0.045 } },
  gone: {},
};
const titleVariants: Variants = {
  hidden: { x: 24, opacity: 0 },
  shown: { x: 0, opacity: 1, transition: { duration: 0.24, ease: motionEasings.out } },
  gone: { x: -14, opacity: 0, transition: { duration: 0, ease: motionEasings.in } },
};

export interface DetailSectionsProps {
  sections: readonly PackedSection[];
  digest: DetailDigest;
  actions: ConversationChartActions;
  reduceMotion: boolean;
  entered: ReadonlySet<DetailTileKind>;
  onEntered: (kind: DetailTileKind) => void;
  onMediaPress: (tile: HTMLElement) => void;
  morphing: boolean;
  progress: MotionValue<number>;
}

export function DetailSections({ sections, digest, actions, reduceMotion, entered, onEntered, onMediaPress, morphing, progress }: DetailSectionsProps) {
  const othersOpacity = useTransform(progress, (p) => morphOpacities(p).others);
  const everything = useRef<HTMLDivElement>(null);
  const ids = useId();
  // Written straight to the element: the titles' and tiles' own variants animate their opacity.
  useMotionValueEvent(othersOpacity, "change", (opacity) => {
    if (everything.current) everything.current.style.opacity = String(opacity);
  });
  return (
    <div ref={everything} inert={morphing}>
      {sections.map((section) => (
        <motion.section key={section.id} aria-labelledby={`${ids}-${section.id}`} className="mb-9 last:mb-0" variants={reduceMotion ? undefined : sectionVariants}>
          <motion.h3
            id={`${ids}-${section.id}`}
            className="mb-3 select-none font-display text-[36px] font-normal leading-[1.15] tracking-[-0.03em]"
            variants={reduceMotion ? undefined : titleVariants}
          >
            {section.title}
          </motion.h3>
          <div className="relative" style={{ height: section.height }}>
            {section.rects.map((rect) => {
              const Tile = detailTileViews[rect.kind];
              const media = rect.kind === "media";
              const interactive = media || (rect.kind === "model" && actions.onOpenModelSettings !== undefined);
              return (
                <DetailTileFrame
                    key={rect.kind}
                    rect={rect}
                    interactive={interactive}
                    onPress={media ? onMediaPress : interactive ? () => actions.onOpenModelSettings?.() : undefined}
                    onEnterComplete={() => onEntered(rect.kind)}
                    reduceMotion={reduceMotion}
                    label={detailTileLabels[rect.kind]}
                    faceStyle={media && morphing ? { opacity: 0 } : undefined}
                  >
                    <Tile digest={digest} entered={entered.has(rect.kind)} reduceMotion={reduceMotion} actions={actions} />
                  </DetailTileFrame>
              );
            })}
          </div>
        </motion.section>
      ))}
    </div>
  );
}
