// The scroller's box is the controller's viewport. A resize in the middle of a send flight
// would land the message on a place computed for the old size, so the flight is abandoned first.
import { useLayoutEffect, useRef, type RefObject } from "react";
import type { Viewport } from "../ui/geometry";

export interface ScrollerViewportPort {
  setViewport(viewport: Viewport): void;
  flying(): boolean;
  abandonSendFlight(): void;
}

export function useScrollerViewport(scroller: RefObject<HTMLElement | null>, port: ScrollerViewportPort): void {
  const latest = useRef(port);
  latest.current = port;
  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    let shown: Viewport | null = null;
    const measure = () => {
      const box = element.getBoundingClientRect();
      const next = { width: Math.round(box.width), height: Math.round(box.height) };
      if (shown && shown.width === next.width && shown.height === next.height) return;
      if (shown && latest.current.flying()) latest.current.abandonSendFlight();
      shown = next;
      latest.current.setViewport(next);
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [scroller]);
}
