import { useReducedMotion } from "motion/react";

/** The system's reduced-motion setting; false where it cannot be read. */
export function usePrefersReducedMotion(): boolean {
  return useReducedMotion() === true;
}
