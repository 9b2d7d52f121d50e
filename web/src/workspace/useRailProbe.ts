// The rail probe in the page: with "?probe=rail" it reads the layout values every animation
// frame and shows the jumps it finds in a small overlay and the console. Otherwise it does nothing.
import type { MotionValue } from "motion/react";
import { useEffect, useRef } from "react";
import { createRailWatch, railProbeWatching } from "./railProbe";

export function isRailProbeEnabled(): boolean {
  return typeof window !== "undefined" && new URLSearchParams(window.location.search).get("probe") === "rail";
}

/** The motion values the probe reads; a value the view does not have yet is left out. */
export type RailProbeValues = {
  deckProgress: MotionValue<number>;
  dockCollapse: MotionValue<number>;
  peekScroll?: MotionValue<number>;
  camX?: MotionValue<number>;
  camY?: MotionValue<number>;
  camScale?: MotionValue<number>;
};

export type RailProbeOptions = {
  enabled: boolean;
  scroller: () => HTMLElement | null;
  activeLaneId: () => string;
  values: RailProbeValues;
};

const overlayStyle: Partial<CSSStyleDeclaration> = {
  position: "fixed",
  right: "8px",
  bottom: "8px",
  zIndex: "2147483647",
  maxWidth: "420px",
  padding: "8px 10px",
  borderRadius: "12px",
  background: "rgba(28,22,20,0.9)",
  color: "#f3ece6",
  font: "11px/1.5 monospace",
  whiteSpace: "pre-wrap",
  pointerEvents: "none",
  boxShadow: "0 8px 24px rgba(0,0,0,0.25)",
};

// A missing value reads as no number, which the watch skips.
const valueOf = (value: MotionValue<number> | undefined) => (value ? value.get() : Number.NaN);

function depth(element: Element | null): number {
  let count = 0;
  for (let node = element; node; node = node.parentElement) count += 1;
  return count;
}

function readChannels(options: RailProbeOptions): number[] {
  const { values } = options;
  const lane = document.getElementById("conversation-panel-" + options.activeLaneId())?.getBoundingClientRect();
  const composerElement = document.querySelector("[data-conversation-composer]");
  const composer = composerElement?.getBoundingClientRect();
  return [
    valueOf(values.deckProgress),
    options.scroller()?.scrollTop ?? 0,
    valueOf(values.peekScroll),
    valueOf(values.dockCollapse),
    valueOf(values.camX),
    valueOf(values.camY),
    valueOf(values.camScale),
    lane?.top ?? 0,
    lane?.left ?? 0,
    lane?.width ?? 0,
    composer?.top ?? 0,
    composer?.left ?? 0,
    composer?.width ?? 0,
    depth(composerElement),
  ];
}

export function useRailProbe(options: RailProbeOptions): void {
  const latest = useRef(options);
  latest.current = options;
  const { enabled } = options;

  useEffect(() => {
    if (!enabled) return undefined;
    const overlay = document.createElement("div");
    Object.assign(overlay.style, overlayStyle);
    overlay.textContent = railProbeWatching;
    document.body.appendChild(overlay);
    const watch = createRailWatch();
    let frame = 0;
    const tick = () => {
      const report = watch.observe(readChannels(latest.current));
      if (report) {
        overlay.textContent = report.overlay;
        console.groupCollapsed(report.title);
        for (const line of report.lines) console.log(line);
        console.groupEnd();
      }
      frame = requestAnimationFrame(tick);
    };
    frame = requestAnimationFrame(tick);
    return () => {
      cancelAnimationFrame(frame);
      overlay.remove();
    };
  }, [enabled]);
}
