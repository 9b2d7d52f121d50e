// How an open composer menu is dismissed from outside: a pointer pressed anywhere outside the rail
// and its menu layers, or Escape anywhere. While the carousel is shown the composer, up to the
// layer it stands in, lets its content overflow, so the glyphs and controls can fly out of it.
import { useEffect, type RefObject } from "react";
import { menuLayerAttribute } from "./AttachMenu";
import type { ComposerMenu, ComposerMenuCloseReason } from "./railState";

export function useMenuDismissal(menu: ComposerMenu, rail: RefObject<HTMLElement | null>, close: (reason: ComposerMenuCloseReason) => void): void {
  useEffect(() => {
    if (menu === "none") return;
    const onPointerDown = (event: PointerEvent) => {
      // The attach menu and the carousel's backdrop live in the document body, yet belong to the rail.
      const target = event.target as Element;
      if (!rail.current?.contains(target) && !target.closest?.(`[${menuLayerAttribute}]`)) close("outside");
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") close("escape");
    };
    document.addEventListener("pointerdown", onPointerDown, true);
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("pointerdown", onPointerDown, true);
      document.removeEventListener("keydown", onKeyDown);
    };
  }, [close, menu, rail]);

  const carouselShown = menu === "model";
  useEffect(() => {
    if (!carouselShown) return;
    const lifted: { element: HTMLElement; overflow: string }[] = [];
    for (let node = rail.current?.parentElement; node && node !== document.body && getComputedStyle(node).position !== "fixed"; node = node.parentElement) {
      if (node === rail.current?.parentElement || getComputedStyle(node).overflow !== "visible") {
        lifted.push({ element: node, overflow: node.style.overflow });
        node.style.overflow = "visible";
      }
    }
    return () => {
      for (const { element, overflow } of lifted) element.style.overflow = overflow;
    };
  }, [carouselShown, rail]);
}
