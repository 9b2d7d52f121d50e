// The scroll probe's rules: how the scroller's real height is set against the height the layout
// computed, and what it says about the difference.

export type ScrollModel = {
  activeWorkspaceId: string;
  containerHeight: number;
  laneHeight: number;
  contentBottom: number;
  trailingGap: number;
  reserve: number;
  viewportHeight: number;
};

export type ScrollerMeasure = { scrollHeight: number; clientHeight: number; scrollTop: number };

export type DeepestElement = { label: string; bottom: number };

export const scrollProbeLimits = { mountedDelayMs: 600, settleDelayMs: 220, overshootPx: 2, labelLength: 160 } as const;

export function scrollProbeTitle(reason: string, model: ScrollModel): string {
  return `[scroll probe] ${reason} — ${model.activeWorkspaceId}`;
}

export function scrollProbeRows(dom: ScrollerMeasure, model: ScrollModel): Record<string, number> {
  return {
    "DOM scrollHeight": dom.scrollHeight,
    "DOM clientHeight": dom.clientHeight,
    "DOM scrollTop": Math.round(dom.scrollTop),
    "DOM maxScroll": dom.scrollHeight - dom.clientHeight,
    "model containerHeight": Math.round(model.containerHeight),
    "model laneHeight": Math.round(model.laneHeight),
    "model contentBottom": Math.round(model.contentBottom),
    "model trailingGap": model.trailingGap,
    "model reserve": Math.round(model.reserve),
    "model viewportHeight": Math.round(model.viewportHeight),
    "DOM − model (overshoot)": Math.round(dom.scrollHeight - model.containerHeight),
    "below last message": Math.round(dom.scrollHeight - model.contentBottom),
  };
}

/** The console call that ends a report: a warning with the deepest element when the DOM overshoots. */
export function scrollProbeVerdict(rows: Record<string, number>, deepest: DeepestElement | null): { level: "warn" | "log"; parts: unknown[] } {
  const overshoot = rows["DOM − model (overshoot)"];
  if (Math.abs(overshoot) > scrollProbeLimits.overshootPx) {
    return {
      level: "warn",
      parts: [`The DOM is ${overshoot}px taller than the canvas we sized. Deepest element:`, deepest?.label ?? "none", `reaching ${deepest?.bottom ?? 0}px`],
    };
  }
  return { level: "log", parts: ["DOM matches the canvas — the extra room is in the arithmetic above."] };
}

export function elementLabel(element: { tagName: string; id: string; classList: Iterable<string> }): string {
  const id = element.id ? "#" + element.id : "";
  const classes = [...element.classList].map((name) => "." + name).join("");
  return (element.tagName.toLowerCase() + id + classes).slice(0, scrollProbeLimits.labelLength);
}

/** "s" asks for a report, unless it is typed into a field or meant as a shortcut. */
export function isReportKey(key: { key: string; metaKey: boolean; ctrlKey: boolean }, typing: boolean): boolean {
  return key.key === "s" && !key.metaKey && !key.ctrlKey && !typing;
}
