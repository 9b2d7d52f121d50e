// What the spatial focus and the media strip share between renders: one phase timer (at once
// under reduced motion), the frames that follow an operation, and the return state kept while
// the overlay is open. All of them end with the page.
import { useEffect, useRef, useState, type RefObject } from "react";
import { systemFrames, systemTimers } from "../turns/ports";
import type { FocusReturnState } from "../ui/spatialFocus";
import { captureReturn, restoreReturn, type OverlayReturn } from "./overlayReturn";

export interface OverlayRunsHost {
  activeId: string;
  reducedMotion: boolean;
  scroller: RefObject<HTMLElement | null>;
  setScrollValue(offset: number): void;
}

export interface OverlayRuns {
  /** Runs after the time, or at once under reduced motion; replaces the run pending. */
  after(ms: number, run: () => void): void;
  cancel(): void;
  nextFrame(run: () => void): void;
  /** Keeps the scroll offset and the keyboard's element as the overlay opens. */
  remember(): FocusReturnState;
  /** Puts back what was kept, on the next frame. */
  restore(): void;
  forget(): void;
}

export function useOverlayRuns(host: OverlayRunsHost): OverlayRuns {
  const latest = useRef(host);
  latest.current = host;
  const [runs] = useState(() => {
    let timer: unknown = null;
    let saved: OverlayReturn | null = null;
    const frames = new Set<unknown>();
    const cancel = () => {
      if (timer !== null) systemTimers.clearTimeout(timer);
      timer = null;
    };
    const nextFrame = (run: () => void) => {
      const handle = systemFrames.request(() => {
        frames.delete(handle);
        run();
      });
      frames.add(handle);
    };
    return {
      after: (ms: number, run: () => void) => {
        cancel();
        if (latest.current.reducedMotion) {
          run();
          return;
        }
        timer = systemTimers.setTimeout(() => {
          timer = null;
          run();
        }, ms);
      },
      cancel,
      nextFrame,
      remember: () => {
        saved = captureReturn(latest.current.scroller.current);
        return saved.state;
      },
      restore: () => {
        const back = saved;
        saved = null;
        if (!back) return;
        nextFrame(() => {
          const { scroller, setScrollValue, activeId } = latest.current;
          restoreReturn(back, scroller.current, setScrollValue, activeId);
        });
      },
      forget: () => {
        saved = null;
      },
      dispose: () => {
        cancel();
        for (const handle of frames) systemFrames.cancel(handle);
        frames.clear();
      },
    };
  });
  useEffect(() => runs.dispose, [runs]);
  return runs;
}
