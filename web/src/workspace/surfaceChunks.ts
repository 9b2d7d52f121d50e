// The chunks of surfaces the first screen does not show. Each is fetched on first use, and all are
// fetched once the first screen has painted and the page is idle, so that opening one later draws
// it at once instead of standing empty for a moment.
import { useEffect } from "react";
import { widgetFaces } from "../cards/widgetFaces";
import { onDemandModule } from "../lib/onDemandModule";

/** The library page's deck and rail. */
export const libraryPlane = onDemandModule(() => import("./LibraryPlane"));

const prefetched = [libraryPlane, widgetFaces];

type IdleWindow = { requestIdleCallback?(callback: () => void, options: { timeout: number }): number; cancelIdleCallback?(id: number): void };

/** After the first paint (two frames), when the page is next idle. */
export function usePrefetchedSurfaces(): void {
  useEffect(() => {
    const page = window as unknown as IdleWindow;
    let frame = 0;
    let idle = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const fetchAll = () => {
      for (const chunk of prefetched) chunk.load().catch(() => undefined);
    };
    const whenIdle = () => {
      if (page.requestIdleCallback) idle = page.requestIdleCallback(fetchAll, { timeout: 1000 });
      else timer = setTimeout(fetchAll, 300);
    };
    frame = requestAnimationFrame(() => (frame = requestAnimationFrame(whenIdle)));
    return () => {
      cancelAnimationFrame(frame);
      if (idle) page.cancelIdleCallback?.(idle);
      clearTimeout(timer);
    };
  }, []);
}
