// The active lane's slide while a sent message flies in: the lane's content moves up by the
// distance left to its end, and when the flight lands the scroll takes the distance over.
import { animate, useMotionValue } from "motion/react";
import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";
import { pageTransition, pageTransitionSeconds } from "../ui/motion";

/** Slides the active lane's content up while a sent message flies in, then lands the scroll at the end. */
export function useLaneSlide(options: {
  flying: boolean;
  following: boolean;
  maxScroll: number;
  activeId: string;
  scroller: RefObject<HTMLDivElement | null>;
  reducedMotion: boolean;
}) {
  const { flying, following, maxScroll, activeId, scroller, reducedMotion } = options;
  const slide = useMotionValue(0);
  const record = useRef<{ start: number; run: ReturnType<typeof animate> | null } | null>(null);
  const latestMax = useRef(maxScroll);
  latestMax.current = maxScroll;

  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    if (flying && following && !record.current) {
      const start = element.scrollTop;
      const distance = Math.max(0, Math.round(latestMax.current - start));
      const run = distance >= 1 && !reducedMotion ? animate(slide, -distance, { duration: pageTransitionSeconds, ease: pageTransition.easeY }) : null;
      record.current = { start, run };
    }
    if (!flying && record.current) {
      const { start, run } = record.current;
      run?.stop();
      record.current = null;
      const travelled = slide.get();
      slide.set(0);
      if (travelled !== 0) {
        element.scrollTop = Math.min(latestMax.current, Math.max(0, Math.round(start - travelled)));
      }
    }
  }, [flying, following, reducedMotion, scroller, slide]);

  useEffect(() => {
    record.current?.run?.stop();
    record.current = null;
    slide.set(0);
  }, [activeId, slide]);

  return slide;
}
