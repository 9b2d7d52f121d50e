// The rubber-band selection over the conversation in view, for a mouse or trackpad: its entries
// are the active lane's laid-out cards, whose places the layout gives within their own lane. A
// drag that drew a rectangle is not also a click on the background.
import { useMemo, useRef, useState, type PointerEvent } from "react";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import { interactiveSelector } from "../ui/doubleTap";
import { useLasso } from "../ui/useLasso";

export function useWorkspaceLasso(options: {
  entries: readonly LayoutEntry[];
  activeId: string;
  /** No spatial focus and no media strip is open. */
  enabled: boolean;
  select(ids: ReadonlySet<string>): void;
}) {
  const { activeId } = options;
  const entries = useMemo(
    () =>
      options.entries
        .filter((entry) => entry.workspaceId === activeId && entry.isIdle !== true && entry.isTemplate !== true)
        .map(({ id, x, y, width, height }) => ({ id, x, y, width, height })),
    [options.entries, activeId],
  );
  const drew = useRef(false);
  const latest = useRef(options);
  latest.current = options;
  const [onSelect] = useState(() => (ids: Set<string>) => {
    drew.current = true;
    latest.current.select(ids);
  });
  const lasso = useLasso(entries, onSelect);
  const pressed = useRef(false);

  const handlers = {
    onPointerDown: (event: PointerEvent<HTMLElement>) => {
      pressed.current = false;
      if (!latest.current.enabled || event.pointerType === "touch" || event.button !== 0) return;
      if (event.target instanceof Element && event.target.closest(interactiveSelector)) return;
      pressed.current = true;
      drew.current = false;
      lasso.onPointerDown(event);
    },
    onPointerMove: (event: PointerEvent<HTMLElement>) => {
      if (pressed.current) lasso.onPointerMove(event);
    },
    onPointerUp: (event: PointerEvent<HTMLElement>) => {
      pressed.current = false;
      lasso.onPointerUp(event);
    },
  };

  return {
    rect: lasso.lasso,
    handlers,
    /** True once after a drag that drew a rectangle: its click is not a background click. */
    takeClick(): boolean {
      const was = drew.current;
      drew.current = false;
      return was;
    },
  };
}

export type WorkspaceLasso = ReturnType<typeof useWorkspaceLasso>;
