// A module-level store: a cached value, a set of listeners and the hook that reads it in views.
// The value is read again only after `changed`, so every render between two changes sees the same
// object, as `useSyncExternalStore` requires.
import { useSyncExternalStore } from "react";

export interface ExternalStore<T> {
  subscribe(listener: () => void): () => void;
  getSnapshot(): T;
  /** Marks the cached value stale and tells every listener. */
  changed(): void;
}

/**
 * `watch` starts following an outside source (another window, say) when the first listener
 * arrives, calling `changed` on news, and returns what stops it when the last one leaves.
 */
export function createExternalStore<T>(read: () => T, watch?: (changed: () => void) => () => void): ExternalStore<T> {
  const listeners = new Set<() => void>();
  let cached: { value: T } | null = null;
  let stopWatching: (() => void) | null = null;
  const store: ExternalStore<T> = {
    subscribe(listener) {
      listeners.add(listener);
      if (listeners.size === 1 && watch) stopWatching = watch(store.changed);
      return () => {
        listeners.delete(listener);
        if (listeners.size === 0 && stopWatching) {
          stopWatching();
          stopWatching = null;
        }
      };
    },
    getSnapshot() {
      if (cached === null) cached = { value: read() };
      return cached.value;
    },
    changed() {
      cached = null;
      for (const listener of [...listeners]) listener();
    },
  };
  return store;
}

export function useExternalStore<T>(store: ExternalStore<T>): T {
  return useSyncExternalStore(store.subscribe, store.getSnapshot, store.getSnapshot);
}
