// The scroll probe in the page: with "?probe=scroll" it sets the scroller's real height against
// the layout's sums in the console, when mounted, when scrolling ends and on the key "s".
import { useEffect, useRef } from "react";
import { elementLabel, isReportKey, scrollProbeLimits, scrollProbeRows, scrollProbeTitle, scrollProbeVerdict, type DeepestElement, type ScrollModel } from "./scrollProbe";

export function isScrollProbeEnabled(): boolean {
  return typeof window !== "undefined" && new URLSearchParams(window.location.search).get("probe") === "scroll";
}

export type ScrollProbeOptions = {
  enabled: boolean;
  scroller: () => HTMLElement | null;
  model: () => ScrollModel;
};

/** The descendant reaching furthest down the scrolled content; on a tie the first one. */
function deepestElement(scroller: HTMLElement): DeepestElement | null {
  const top = scroller.getBoundingClientRect().top - scroller.scrollTop;
  let best: DeepestElement | null = null;
  for (const element of scroller.querySelectorAll("*")) {
    const box = element.getBoundingClientRect();
    if (box.width === 0 || box.height === 0) continue;
    const bottom = Math.round(box.bottom - top);
    if (!best || bottom > best.bottom) best = { label: elementLabel(element), bottom };
  }
  return best;
}

function report(reason: string, options: ScrollProbeOptions): void {
  const scroller = options.scroller();
  if (!scroller) return;
  const model = options.model();
  const rows = scrollProbeRows(scroller, model);
  const verdict = scrollProbeVerdict(rows, deepestElement(scroller));
  console.group(scrollProbeTitle(reason, model));
  console.table(rows);
  console[verdict.level](...verdict.parts);
  console.groupEnd();
}

function isTyping(target: EventTarget | null): boolean {
  return target instanceof HTMLElement && (target.isContentEditable || target.matches("input, textarea"));
}

export function useScrollProbe(options: ScrollProbeOptions): void {
  const latest = useRef(options);
  latest.current = options;
  const { enabled } = options;

  useEffect(() => {
    if (!enabled) return undefined;
    const say = (reason: string) => report(reason, latest.current);
    const mounted = window.setTimeout(() => say("mounted"), scrollProbeLimits.mountedDelayMs);
    const scroller = latest.current.scroller();
    let settle: number | undefined;
    const onScrollEnd = () => say("scrollend");
    const onScroll = () => {
      window.clearTimeout(settle);
      settle = window.setTimeout(() => say("scroll settled"), scrollProbeLimits.settleDelayMs);
    };
    const endsScroll = "onscrollend" in window;
    if (endsScroll) scroller?.addEventListener("scrollend", onScrollEnd);
    else scroller?.addEventListener("scroll", onScroll, { passive: true });
    const onKey = (event: KeyboardEvent) => {
      if (isReportKey(event, isTyping(event.target))) say("key");
    };
    window.addEventListener("keydown", onKey);
    return () => {
      window.clearTimeout(mounted);
      window.clearTimeout(settle);
      scroller?.removeEventListener("scrollend", onScrollEnd);
      scroller?.removeEventListener("scroll", onScroll);
      window.removeEventListener("keydown", onKey);
    };
  }, [enabled]);
}
