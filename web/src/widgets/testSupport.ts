// Fixtures the widget face tests share: a widget item, a recorded onUpdate, and a pointer-capture
// and layout stand-in for jsdom, which draws nothing.
import { vi } from "vitest";
import type { BoardItem } from "../records/boardItem";

export const widgetItem = (widgetKind: string, fields: Partial<BoardItem> = {}): BoardItem => ({
  id: `w-${widgetKind}`,
  type: "widget",
  workspaceId: "ws-default",
  widgetKind,
  ...fields,
});

/** An onUpdate that keeps every patch. */
export function recordedUpdates() {
  const patches: Array<Partial<BoardItem>> = [];
  return { patches, onUpdate: (patch: Partial<BoardItem>) => void patches.push(patch) };
}

/** Gives `element` a box and lets it capture the pointer, as a browser would. */
export function layOut(element: Element, box: { left: number; top: number; width: number; height: number }) {
  vi.spyOn(element, "getBoundingClientRect").mockReturnValue({ ...box, x: box.left, y: box.top, right: box.left + box.width, bottom: box.top + box.height, toJSON: () => box });
  const captured = new Set<number>();
  Object.assign(element, {
    setPointerCapture: (id: number) => captured.add(id),
    releasePointerCapture: (id: number) => captured.delete(id),
    hasPointerCapture: (id: number) => captured.has(id),
  });
}

/** jsdom draws no canvas; a context of null lets pixel text skip drawing without a console fault. */
export function withoutCanvas() {
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null);
}

/** jsdom has no resize observer; faces that watch their card's size get one that never reports. */
export function withResizeObserver() {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
}
