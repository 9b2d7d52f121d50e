// A sheet opened from a face: closing it (Escape, "done", a click beside it) gives the focus back
// to what opened it, so a keyboard user is not left on the page's body.
import { useCallback, useRef, useState } from "react";

export function useWidgetSheet<T extends HTMLElement = HTMLButtonElement>() {
  const [open, setOpen] = useState(false);
  const opener = useRef<T>(null);
  const close = useCallback(() => {
    setOpen(false);
    requestAnimationFrame(() => opener.current?.focus());
  }, []);
  const show = useCallback(() => setOpen(true), []);
  return { open, show, close, opener };
}
