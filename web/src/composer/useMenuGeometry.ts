// Measures where the composer's menus stand while one is open: again when the composer resizes,
// when the window resizes and when any scrolling ancestor scrolls, at most once per frame, and
// publishes a new value only when something moved. The composer card itself settles into its
// open pose after a menu opens, so each measurement that moved is followed by one more a frame
// later, until the composer holds still.
import { useLayoutEffect, useState, type RefObject } from "react";
import type { StageFrame } from "../ui/geometry";
import { systemFrames } from "../turns/ports";
import { menuGeometry, sameGeometry, type MenuGeometry } from "./menuGeometry";

/**
 * Where a rail button stands within the composer once the rail has settled: the tucked rail is
 * still scaled down when a menu opens, so the layout offsets are read instead of the drawn box.
 */
export function settledBox(button: HTMLElement | null, rail: HTMLElement | null) {
  if (!button || !rail) return null;
  return { x: rail.offsetLeft + button.offsetLeft, y: rail.offsetTop + button.offsetTop, width: button.offsetWidth, height: button.offsetHeight };
}

const scrolls = /(auto|scroll|overlay)/;

function scrollingAncestors(element: Element): Element[] {
  const found: Element[] = [];
  for (let node = element.parentElement; node; node = node.parentElement) {
    const style = getComputedStyle(node);
    if (scrolls.test(style.overflowX) || scrolls.test(style.overflowY)) found.push(node);
  }
  return found;
}

/** `anchor` is the rail; its parent element is the composer the menus stand over. */
export function useMenuGeometry(active: boolean, anchor: RefObject<HTMLElement | null>, stage: StageFrame | null): MenuGeometry | null {
  const [geometry, setGeometry] = useState<MenuGeometry | null>(null);
  const { x, y, width, height, radius } = stage ?? { x: 0, y: 0, width: 0, height: 0, radius: 0 };
  const staged = stage !== null;

  useLayoutEffect(() => {
    const composer = anchor.current?.parentElement;
    if (!active || !composer) {
      setGeometry(null);
      return;
    }
    const measure = () => {
      const box = composer.getBoundingClientRect();
      const next = menuGeometry({
        stage: staged ? { x, y, width, height, radius } : null,
        composer: { left: box.left, top: box.top, width: box.width },
        window: { width: document.documentElement.clientWidth || window.innerWidth, height: window.innerHeight },
      });
      const moved = !sameGeometry(last, next);
      last = next;
      if (moved) setGeometry(next);
      return moved;
    };
    let last: MenuGeometry | null = null;
    let frame: unknown = null;
    const schedule = () => {
      if (frame !== null) return;
      frame = systemFrames.request(() => {
        frame = null;
        if (measure()) schedule();
      });
    };
    measure();
    schedule();
    const targets: (Element | Window)[] = [...scrollingAncestors(composer), window];
    for (const target of targets) target.addEventListener("scroll", schedule, { passive: true });
    window.addEventListener("resize", schedule);
    const resizes = typeof ResizeObserver === "function" ? new ResizeObserver(schedule) : null;
    resizes?.observe(composer);
    return () => {
      if (frame !== null) systemFrames.cancel(frame);
      for (const target of targets) target.removeEventListener("scroll", schedule);
      window.removeEventListener("resize", schedule);
      resizes?.disconnect();
    };
  }, [active, anchor, staged, x, y, width, height, radius]);

  return active ? geometry : null;
}
