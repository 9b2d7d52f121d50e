// Where the reader returns when the spatial focus or the media strip ends: the scroller's offset
// and the element that had the keyboard when it opened. The element is kept itself and by id,
// so a card drawn again under the same id still gets the keyboard back.
import type { FocusReturnState } from "../ui/spatialFocus";

export interface OverlayReturn {
  state: FocusReturnState;
  element: HTMLElement | null;
}

export function captureReturn(scroller: HTMLElement | null): OverlayReturn {
  const active = document.activeElement instanceof HTMLElement && document.activeElement !== document.body ? document.activeElement : null;
  const state: FocusReturnState = { scrollTop: scroller?.scrollTop ?? 0 };
  if (active?.id) state.focusId = active.id;
  return { state, element: active };
}

/** Puts the scroll offset back, then the keyboard: on the element kept, its id, else the composer card. */
export function restoreReturn(saved: OverlayReturn, scroller: HTMLElement | null, setScrollValue: (offset: number) => void, activeId: string): void {
  if (scroller) scroller.scrollTop = saved.state.scrollTop;
  setScrollValue(saved.state.scrollTop);
  const kept = saved.element?.isConnected ? saved.element : null;
  const byId = saved.state.focusId ? document.getElementById(saved.state.focusId) : null;
  const target = kept ?? byId ?? document.getElementById(`didodaded-item-composer-${activeId}`);
  target?.focus({ preventScroll: true });
}

export function focusCardOf(itemId: string): void {
  document.getElementById(`didodaded-item-${itemId}`)?.focus({ preventScroll: true });
}
