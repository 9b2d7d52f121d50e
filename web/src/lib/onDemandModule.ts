// A view's chunk fetched on first use or ahead of it. Once the chunk is in, the view renders in the
// same pass; React's `lazy` would still suspend it for one pass on its first mount.
import { useEffect, useState, useSyncExternalStore } from "react";

export interface OnDemandModule<T> {
  /** Starts the fetch unless it is in or under way; answers once it is in. A failed one is tried anew. */
  load(): Promise<T>;
  subscribe(listener: () => void): () => void;
  /** The module once it is in, or null. */
  read(): T | null;
}

export function onDemandModule<T>(fetch: () => Promise<T>): OnDemandModule<T> {
  let module: T | null = null;
  let pending: Promise<T> | null = null;
  const listeners = new Set<() => void>();
  const load = (): Promise<T> => {
    pending ??= fetch().then(
      (loaded) => {
        module = loaded;
        for (const listener of [...listeners]) listener();
        return loaded;
      },
      (error: unknown) => {
        pending = null;
        throw error;
      },
    );
    return pending;
  };
  const subscribe = (listener: () => void) => {
    listeners.add(listener);
    return () => listeners.delete(listener);
  };
  return { load, subscribe, read: () => module };
}

/** The module while it is in, or null; `wanted` starts the fetch, whose failure goes to the error boundary. */
export function useOnDemandModule<T>(source: OnDemandModule<T>, wanted: boolean): T | null {
  const module = useSyncExternalStore(source.subscribe, source.read, source.read);
  // Kept by this view, so that a new mount (the crash surface's way back) fetches again.
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  useEffect(() => {
    if (!wanted || module !== null) return;
    let current = true;
    source.load().catch((error: unknown) => {
      if (current) setFailure({ error });
    });
    return () => {
      current = false;
    };
  }, [source, wanted, module]);
  if (failure) throw failure.error;
  return module;
}
