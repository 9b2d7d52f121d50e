// The morphing media tile: a paper frame moving between the tile and the whole body, holding the
// tile's face as it fades and the grid of every medium as it arrives, with "Back" on top.
import { motion, useTransform } from "motion/react";
import { useEffect, useState, type ReactNode } from "react";
import { ConversationMediaTile } from "../cards/ConversationMediaTile";
import type { MediaReference } from "../records/mediaReference";
import type { Rect } from "../ui/geometry";
import { monoCapsLabelClass } from "../ui/metroControls";
import { morphFrame, morphOpacities } from "./mediaMorph";
import type { MediaMorph } from "./useMediaMorph";
import { tilePillClass } from "./PlaceTiles";

/** True two animation frames after an expansion begins, so its first frames draw the face alone. */
function useGridReady(kind: MediaMorph["state"]["kind"], reduceMotion: boolean): boolean {
  const [ready, setReady] = useState(false);
  const immediate = reduceMotion || kind === "collapsing" || kind === "expanded";
  useEffect(() => {
    if (kind === "resting") {
      setReady(false);
      return;
    }
    if (immediate) return;
    let second = 0;
    const first = requestAnimationFrame(() => {
      second = requestAnimationFrame(() => setReady(true));
    });
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
    };
  }, [kind, immediate]);
  return kind !== "resting" && (ready || immediate);
}

export function MediaMorphLayer({ morph, tile, detail, pool, face, reduceMotion, backRef }: { morph: MediaMorph; tile: Rect; detail: Rect; pool: readonly MediaReference[]; face: ReactNode; reduceMotion: boolean; backRef: (element: HTMLButtonElement | null) => void }) {
  const { progress } = morph;
  const frame = useTransform(progress, (p) => morphFrame(p, tile, detail));
  const left = useTransform(frame, (f) => f.x);
  const top = useTransform(frame, (f) => f.y);
  const width = useTransform(frame, (f) => f.width);
  const height = useTransform(frame, (f) => f.height);
  const scale = useTransform(frame, (f) => f.contentScale);
  const innerHeight = useTransform(frame, (f) => (f.contentScale > 0 ? f.height / f.contentScale : f.height));
  const faceOpacity = useTransform(progress, (p) => morphOpacities(p).face);
  const gridOpacity = useTransform(progress, (p) => morphOpacities(p).grid);
  const barOpacity = useTransform(progress, (p) => morphOpacities(p).bar);
  const gridShown = useGridReady(morph.state.kind, reduceMotion);
  return (
    <motion.div data-detail-media-morph={morph.state.kind} className="absolute z-10 overflow-hidden rounded-card-lg bg-surface-paper shadow-raised" style={{ left, top, width, height }}>
      <motion.div aria-hidden="true" className="pointer-events-none absolute inset-0 p-3" style={{ opacity: faceOpacity }}>
        {face}
      </motion.div>
      {gridShown && (
        <motion.div className="absolute left-0 top-0 origin-top-left" style={{ width: detail.width, height: innerHeight, scale, opacity: gridOpacity }}>
          <ul aria-label="All media" tabIndex={0} className="grid h-full grid-cols-4 content-start gap-2 overflow-y-auto rounded-card-lg p-4 pt-14 outline-none focus-visible:shadow-focus-ring">
            {pool.map((media) => (
              <li key={media.id} data-detail-grid-item className="aspect-square overflow-hidden rounded-media">
                <ConversationMediaTile media={media} variant="library" />
              </li>
            ))}
          </ul>
        </motion.div>
      )}
      <motion.div className="absolute inset-x-0 top-0 flex items-center justify-between px-4 py-3" style={{ opacity: barOpacity }}>
        <span className={`${monoCapsLabelClass} text-ink-muted`}>Media</span>
        <button ref={backRef} type="button" className={tilePillClass} onClick={morph.collapse}>
          Back
        </button>
      </motion.div>
    </motion.div>
  );
}
