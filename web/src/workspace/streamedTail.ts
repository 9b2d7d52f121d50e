// How far a lane's streaming reply reaches past the lane's laid-out end, one motion value per
// lane: between two layouts the reply's card sets it, and the lane's clip, the scroller's content
// height and the followed scroll take it up at once, so a streamed frame renders neither the
// controller nor a lane.
import { motionValue, type MotionValue } from "motion/react";
import { useEffect, useRef, type RefObject } from "react";

export interface StreamedTail {
  /** The overhang of the lane's streaming reply, 0 without one; the same value for the same lane. */
  of(workspaceId: string): MotionValue<number>;
}

export function createStreamedTail(): StreamedTail {
  const values = new Map<string, MotionValue<number>>();
  return {
    of(workspaceId) {
      let value = values.get(workspaceId);
      if (!value) {
        value = motionValue(0);
        values.set(workspaceId, value);
      }
      return value;
    },
  };
}

export interface TailedContainerInputs {
  tail: StreamedTail;
  activeWorkspaceId: string;
  /** The scroller's content height and the active lane's scroll range, as laid out. */
  containerHeight: number;
  maxScroll: number;
  following: boolean;
  sending: boolean;
  setLaneMaxScroll(maxScroll: number): void;
  /** Puts a followed reader at the grown end in one step, ending any glide. */
  followEnd(end: number): void;
}

/**
 * The scroller's content height with the active lane's overhang, and the element to give it to.
 * The element grows at once when the overhang does, so the end followed is there to scroll to.
 */
export function useTailedContainer(inputs: TailedContainerInputs): { height: number; container: RefObject<HTMLDivElement | null> } {
  const overhang = inputs.tail.of(inputs.activeWorkspaceId);
  const container = useRef<HTMLDivElement>(null);
  const latest = useRef(inputs);
  latest.current = inputs;
  useEffect(
    () =>
      overhang.on("change", (reach) => {
        const { containerHeight, maxScroll, following, sending, setLaneMaxScroll, followEnd } = latest.current;
        if (container.current) container.current.style.height = `${containerHeight + reach}px`;
        const end = maxScroll + reach;
        setLaneMaxScroll(end);
        if (following && !sending) followEnd(end);
      }),
    [overhang],
  );
  return { height: inputs.containerHeight + overhang.get(), container };
}
