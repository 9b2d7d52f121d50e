// The one shared angle that turns the rail's glyphs while the clinician types, with the typing
// flag that drives their ink. A flight leaves the angle where it found it, then resets it.
import { animate, useMotionValue, type AnimationPlaybackControls, type MotionValue } from "motion/react";
import { useEffect, useRef, useState } from "react";
import { systemTimers } from "../turns/ports";
import { createTypingRhythm, nextTypingAngle } from "./typingRhythm";

const typingSpring = { type: "spring", stiffness: 260, damping: 24, mass: 0.7 } as const;

export function useTypingAngle(text: string, sending: boolean, reduced: boolean): { angle: MotionValue<number>; typing: boolean } {
  const angle = useMotionValue(0);
  const [typing, setTyping] = useState(false);
  const angleRun = useRef<AnimationPlaybackControls | null>(null);
  const motionState = useRef({ reduced, sending });
  motionState.current = { reduced, sending };
  const [rhythm] = useState(() => {
    const springAngle = (target: number) => {
      angleRun.current?.stop();
      if (motionState.current.reduced) angle.set(0);
      else angleRun.current = animate(angle, target, typingSpring);
    };
    return createTypingRhythm({
      timers: systemTimers,
      onTypingChange: setTyping,
      onTurn: () => springAngle(nextTypingAngle(angle.get())),
      onRest: () => springAngle(0),
      sending: () => motionState.current.sending,
    });
  });
  const lastText = useRef(text);
  useEffect(() => {
    if (lastText.current === text) return;
    lastText.current = text;
    rhythm.textChanged(text);
  }, [rhythm, text]);
  useEffect(() => {
    angleRun.current?.stop();
    if (!sending) angle.set(0);
  }, [angle, sending]);
  useEffect(
    () => () => {
      rhythm.dispose();
      angleRun.current?.stop();
    },
    [rhythm],
  );
  return { angle, typing };
}
