// A send that found no connection service tells whoever keeps the catalogue, so the connection
// cards stop saying that a connection works until someone presses Refresh.
const listeners = new Set<() => void>();

export function reportServiceUnreachable(): void {
  for (const listener of [...listeners]) listener();
}

/** Calls the listener after each send that could not reach the service; returns the unsubscribe. */
export function onServiceUnreachable(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}
