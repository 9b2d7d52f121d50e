// A module-level store: a cached value, a set of listeners and the hook that reads it in views.
// The value is read again only after `changed`, so every render between two changes sees the same
// object, as `useSyncExternalStore` requires.
import { useCallback, useSyncExternalStore } from "react";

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

/** Values by key, each key with listeners of its own: a view hears only of its own key's changes. */
export interface KeyedStore<T> {
  get(key: string): T | undefined;
  set(key: string, value: T): void;
  delete(key: string): void;
  subscribe(key: string, listener: () => void): () => void;
}

export function createKeyedStore<T>(): KeyedStore<T> {
  const values = new Map<string, T>();
  const listeners = new Map<string, Set<() => void>>();
  const tell = (key: string) => {
    for (const listener of [...(listeners.get(key) ?? [])]) listener();
  };
  return {
    get: (key) => values.get(key),
    set(key, value) {
      values.set(key, value);
      tell(key);
    },
    delete(key) {
      if (!values.delete(key)) return;
      tell(key);
    },
    subscribe(key, listener) {
      const set = listeners.get(key) ?? new Set();
      listeners.set(key, set);
      set.add(listener);
      return () => {
        set.delete(listener);
        if (set.size === 0) listeners.delete(key);
      };
    },
  };
}

const noUnsubscribe = () => undefined;

/** The value of one key; none and no subscription while the key is null. */
export function useKeyedStore<T>(store: KeyedStore<T>, key: string | null): T | undefined {
  const subscribe = useCallback((listener: () => void) => (key === null ? noUnsubscribe : store.subscribe(key, listener)), [store, key]);
  const read = () => (key === null ? undefined : store.get(key));
  return useSyncExternalStore(subscribe, read, read);
}

/**
 * What `select` makes of one key's value: the view renders again only when that changes, so a
 * value written every frame can drive a view that cares about a rare turn of it.
 */
export function useKeyedStoreSelection<T, S extends string | number | boolean | undefined>(
  store: KeyedStore<T>,
  key: string | null,
  select: (value: T | undefined) => S,
): S | undefined {
  const subscribe = useCallback((listener: () => void) => (key === null ? noUnsubscribe : store.subscribe(key, listener)), [store, key]);
  const read = () => (key === null ? undefined : select(store.get(key)));
  return useSyncExternalStore(subscribe, read, read);
}
