// Small steps run inside the page by either driver; each is self-contained, so WebDriver can run it
// from its source text.
import type { Box } from "../support/pngPixels";

export function scrollElement({ selector, top }: { selector: string; top: number }): number {
  const element = document.querySelector(selector);
  if (!element) return -1;
  element.scrollTop = top;
  return element.scrollTop;
}

export function scrollOffset(selector: string): number {
  return document.querySelector(selector)?.scrollTop ?? -1;
}

export function elementBox(selector: string): Box | null {
  const rect = document.querySelector(selector)?.getBoundingClientRect();
  return rect ? { x: rect.x, y: rect.y, width: rect.width, height: rect.height } : null;
}

/** Hides or shows again every match; the next two frames have drawn the change when it settles. */
export function setHidden({ selector, hidden }: { selector: string; hidden: boolean }): Promise<void> {
  for (const element of document.querySelectorAll<HTMLElement>(selector)) element.style.visibility = hidden ? "hidden" : "";
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve())));
}
