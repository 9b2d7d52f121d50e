// How far a lane's streaming reply reaches past the lane's laid-out end, one motion value per
// lane: between two layouts the reply's card sets it, and the lane's clip, the scroller's content
// height and the followed scroll take it up, so a streamed frame renders neither the controller
// nor a lane.
import { cancelFrame, frame, motionValue, useTransform, type MotionValue } from "motion/react";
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
  scroller: RefObject<HTMLElement | null>;
  setLaneMaxScroll(maxScroll: number): void;
}

/** The scroller's content height with the active lane's overhang; the end stays followed as it grows. */
export function useTailedContainer(inputs: TailedContainerInputs): MotionValue<number> {
  const overhang = inputs.tail.of(inputs.activeWorkspaceId);
  const height = useTransform(overhang, (reach) => inputs.containerHeight + reach);
  const latest = useRef(inputs);
  latest.current = inputs;
  useEffect(() => {
    // After the frame's styles are written, so the taller content is there to scroll to.
    const follow = () => {
      const { maxScroll, following, sending, scroller, setLaneMaxScroll } = latest.current;
      const end = maxScroll + overhang.get();
      setLaneMaxScroll(end);
      if (following && !sending && scroller.current) scroller.current.scrollTop = end;
    };
    const unsubscribe = overhang.on("change", () => frame.postRender(follow));
    return () => {
      unsubscribe();
      cancelFrame(follow);
    };
  }, [overhang]);
  return height;
}
