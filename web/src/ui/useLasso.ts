import { useCallback, useRef, useState, type PointerEvent } from "react";
import { entriesInLasso, isBeyondDeadZone, lassoRect, type LassoEntry, type LassoRect, type Point } from "./lasso";

export type LassoHandlers = {
  lasso: LassoRect | null;
  onPointerDown: (event: PointerEvent<HTMLElement>) => void;
  onPointerMove: (event: PointerEvent<HTMLElement>) => void;
  onPointerUp: (event: PointerEvent<HTMLElement>) => void;
};

function pointIn(event: PointerEvent<HTMLElement>): Point {
  const element = event.currentTarget;
  const box = element.getBoundingClientRect();
  return { x: event.clientX - box.left + element.scrollLeft, y: event.clientY - box.top + element.scrollTop };
}

/** The lasso always replaces the selection; modifier keys do not extend it. */
export function useLasso(
  entries: readonly LassoEntry[],
  onSelect: (ids: Set<string>) => void,
  xOffset = 0,
): LassoHandlers {
  const [lasso, setLasso] = useState<LassoRect | null>(null);
  const drag = useRef<{ start: Point; active: boolean } | null>(null);

  const onPointerDown = useCallback((event: PointerEvent<HTMLElement>) => {
    const target = event.target;
    if (target instanceof Element && target.closest(".didodaded-item")) return;
    drag.current = { start: pointIn(event), active: false };
  }, []);

  const onPointerMove = useCallback(
    (event: PointerEvent<HTMLElement>) => {
      const current = drag.current;
      if (!current) return;
      const rect = lassoRect(current.start, pointIn(event));
      if (!current.active) {
        if (!isBeyondDeadZone(rect)) return;
        current.active = true;
        onSelect(new Set());
      }
      setLasso(rect);
      onSelect(entriesInLasso(entries, rect, xOffset));
    },
    [entries, onSelect, xOffset],
  );

  const onPointerUp = useCallback(() => {
    drag.current = null;
    setLasso(null);
  }, []);

  return { lasso, onPointerDown, onPointerMove, onPointerUp };
}
