// Values and callbacks that keep their identity while nothing in them changed, so a memoised view
// handed them skips its render when its parent renders for something else.
import { useRef, useState } from "react";

type Callbacks = Record<string, (...args: never[]) => unknown>;

/** One function per key for the life of the component, each calling the one given last. */
export function useStableCallbacks<T extends Callbacks>(callbacks: T): T {
  const latest = useRef(callbacks);
  latest.current = callbacks;
  const [stable] = useState(() => {
    const delegates: Record<string, (...args: never[]) => unknown> = {};
    for (const key of Object.keys(callbacks)) delegates[key] = (...args) => latest.current[key](...args);
    return delegates as T;
  });
  return stable;
}

/** True when both are the same, or objects whose own fields are the same values. */
export function shallowEqual<T>(a: T, b: T): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => Object.prototype.hasOwnProperty.call(b, key) && Object.is((a as Record<string, unknown>)[key], (b as Record<string, unknown>)[key]));
}

/** The value last returned while `same` holds between it and the new one. */
export function useStableValue<T>(value: T, same: (kept: T, next: T) => boolean = shallowEqual): T {
  const kept = useRef(value);
  if (!same(kept.current, value)) kept.current = value;
  return kept.current;
}
