// The open deck's keys, and its snapping to the nearest slot 140 ms after the last scroll.
import { useEffect, type RefObject } from "react";
import { needsSnap, scrollSnap, snapIndex } from "../ui/motion";

export interface DeckSnapping {
  scroller: RefObject<HTMLElement | null>;
  reducedMotion(): boolean;
  /** The deck's stride and its number of slots, create slot included. */
  frame(): { stride: number; count: number };
  /** A slot scroll or a drag runs: no snap then. */
  busy(): boolean;
  ops: { onKey(event: KeyboardEvent): void; scrollDeckToSlot(index: number): void; stopScroll(): void };
}

export function useDeckKeysAndSnapping(open: boolean, deck: DeckSnapping): void {
  const { scroller: scrollerRef, ops } = deck;
  useEffect(() => {
    if (!open) return;
    window.addEventListener("keydown", ops.onKey);
    const scroller = scrollerRef.current;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const onScroll = () => {
      clearTimeout(timer);
      if (deck.reducedMotion()) return;
      timer = setTimeout(() => {
        const { stride, count } = deck.frame();
        if (deck.busy() || !scroller) return;
        if (needsSnap(scroller.scrollTop, stride, count)) ops.scrollDeckToSlot(snapIndex(scroller.scrollTop, stride, count));
      }, scrollSnap.settleDelayMs);
    };
    scroller?.addEventListener("scroll", onScroll, { passive: true });
    return () => {
      clearTimeout(timer);
      window.removeEventListener("keydown", ops.onKey);
      scroller?.removeEventListener("scroll", onScroll);
      ops.stopScroll();
    };
    // The callbacks read the latest values themselves; the listeners stay while the deck is open.
  }, [open, ops, scrollerRef]);
}
