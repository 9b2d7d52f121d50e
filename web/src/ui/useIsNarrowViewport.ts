import { useSyncExternalStore } from "react";
import { mediaQuery } from "./mediaQuery";

// Under the sm breakpoint (640 px).
const narrowQuery = "(max-width: 639.98px)";

function subscribe(onChange: () => void): () => void {
  const query = mediaQuery(narrowQuery);
  query?.addEventListener("change", onChange);
  return () => query?.removeEventListener("change", onChange);
}

const matchesNarrow = () => mediaQuery(narrowQuery)?.matches ?? false;

/** Whether the viewport is narrower than 640 px; false where it cannot be read. */
export function useIsNarrowViewport(): boolean {
  return useSyncExternalStore(subscribe, matchesNarrow, () => false);
}
