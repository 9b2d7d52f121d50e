// What every sheet dialog does with the keyboard: it takes the focus when it opens, Escape closes
// it unless a field inside claimed the key first, and the focus goes back where it was when it
// closes, unless the clinician has put it somewhere else meanwhile.
import { useEffect, useRef, type RefObject } from "react";

export function useDialogFocus(frame: RefObject<HTMLElement | null>, firstFocus: () => HTMLElement | null | undefined, onClose: () => void): void {
  const close = useRef(onClose);
  close.current = onClose;
  const first = useRef(firstFocus);
  first.current = firstFocus;
  useEffect(() => {
    const node = frame.current;
    const returnTo = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    first.current()?.focus({ preventScroll: true });
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented) return;
      event.preventDefault();
      close.current();
    };
    window.addEventListener("keydown", onKey);
    return () => {
      window.removeEventListener("keydown", onKey);
      const active = document.activeElement;
      const focusLeftHere = !active || active === document.body || (node?.contains(active) ?? false);
      if (focusLeftHere && returnTo?.isConnected) returnTo.focus({ preventScroll: true });
    };
  }, [frame]);
}
