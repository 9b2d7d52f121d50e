// The media morph's state and progress: a linear run to the grid or back over what is left of the
// way, at once under reduced motion. The rectangles are fixed when an expansion starts.
import { animate, useMotionValue, type AnimationPlaybackControls, type MotionValue } from "motion/react";
import { useEffect, useRef, useState } from "react";
import type { Rect } from "../ui/geometry";
import { morphCollapseSeconds, morphDuration, morphExpandSeconds, type MediaMorphState } from "./mediaMorph";

export interface MediaMorph {
  state: MediaMorphState;
  detail: Rect | null;
  progress: MotionValue<number>;
  expand(tile: Rect, detail: Rect): void;
  collapse(): void;
}

export function useMediaMorph(reduceMotion: boolean): MediaMorph {
  const progress = useMotionValue(0);
  const [morph, setMorph] = useState<{ state: MediaMorphState; detail: Rect | null }>({ state: { kind: "resting" }, detail: null });
  const current = useRef(morph.state);
  const run = useRef<AnimationPlaybackControls | null>(null);
  useEffect(() => () => run.current?.stop(), []);

  const set = (state: MediaMorphState, detail?: Rect | null) => {
    current.current = state;
    setMorph((before) => ({ state, detail: detail === undefined ? before.detail : detail }));
  };
  const runTo = (target: 0 | 1, seconds: number, done: () => void) => {
    run.current?.stop();
    if (reduceMotion) {
      progress.set(target);
      done();
      return;
    }
    run.current = animate(progress, target, { duration: seconds, ease: "linear", onComplete: done });
  };

  return {
    ...morph,
    progress,
    expand(tile, detail) {
      if (current.current.kind !== "resting") return;
      const expanding: MediaMorphState = { kind: "expanding", tile };
      set(expanding, detail);
      runTo(1, morphDuration(morphExpandSeconds, 1 - progress.get()), () => {
        if (current.current === expanding) set({ kind: "expanded", tile });
      });
    },
    collapse() {
      const state = current.current;
      if (state.kind !== "expanding" && state.kind !== "expanded") return;
      const collapsing: MediaMorphState = { kind: "collapsing", tile: state.tile };
      set(collapsing);
      runTo(0, morphDuration(morphCollapseSeconds, progress.get()), () => {
        if (current.current === collapsing) set({ kind: "resting" }, null);
      });
    },
  };
}
