// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { motionValue } from "motion/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { railProbeWatching } from "./railProbe";
import { isRailProbeEnabled, useRailProbe } from "./useRailProbe";
import { isScrollProbeEnabled, useScrollProbe } from "./useScrollProbe";

const model = () => ({ activeWorkspaceId: "ws-prattlewick", containerHeight: 900, laneHeight: 900, contentBottom: 700, trailingGap: 20, reserve: 160, viewportHeight: 800 });

function Probes({ scroller }: { scroller: HTMLElement }) {
  const values = { deckProgress: motionValue(0), dockCollapse: motionValue(0) };
  useRailProbe({ enabled: isRailProbeEnabled(), scroller: () => scroller, activeLaneId: () => "ws-prattlewick", values });
  useScrollProbe({ enabled: isScrollProbeEnabled(), scroller: () => scroller, model });
  return null;
}

let scroller: HTMLElement;
beforeEach(() => {
  scroller = document.createElement("div");
  document.body.appendChild(scroller);
});
afterEach(() => {
  cleanup();
  scroller.remove();
  vi.restoreAllMocks();
  vi.useRealTimers();
  history.replaceState(null, "", "/");
});

/** Keeps the reports out of the test output; returns the spy on the groups' titles. */
function quietConsole() {
  for (const method of ["table", "warn", "log", "groupEnd"] as const) vi.spyOn(console, method).mockImplementation(() => {});
  return vi.spyOn(console, "group").mockImplementation(() => {});
}

const overlayTexts = () => [...document.body.children].map((child) => child.textContent).filter((text) => text?.startsWith("rail probe"));

describe("the developer probes", () => {
  it.each(["/", "/?probe=other", "/?rail=deck"])("add no overlay, listener, timer or frame loop at %s", (address) => {
    history.replaceState(null, "", address);
    const frames = vi.spyOn(window, "requestAnimationFrame");
    const listeners = vi.spyOn(window, "addEventListener");
    const scrollerListeners = vi.spyOn(scroller, "addEventListener");
    const timers = vi.spyOn(window, "setTimeout");
    const before = document.body.children.length;
    render(<Probes scroller={scroller} />);
    expect([frames, listeners, scrollerListeners, timers].map((spy) => spy.mock.calls.length)).toEqual([0, 0, 0, 0]);
    // Only the test's own container has been added.
    expect(document.body.children.length).toBe(before + 1);
    expect(overlayTexts()).toEqual([]);
  });

  it("shows the rail probe's overlay as text while mounted and removes it after", () => {
    history.replaceState(null, "", "/?probe=rail");
    const frames = vi.spyOn(window, "requestAnimationFrame").mockReturnValue(7);
    const cancelled = vi.spyOn(window, "cancelAnimationFrame");
    const view = render(<Probes scroller={scroller} />);
    const overlay = [...document.body.children].find((child) => child.textContent === railProbeWatching) as HTMLElement;
    expect(overlay.style.position).toBe("fixed");
    expect(overlay.style.pointerEvents).toBe("none");
    expect(overlay.children).toHaveLength(0);
    expect(frames).toHaveBeenCalledTimes(1);
    view.unmount();
    expect(cancelled).toHaveBeenCalledWith(7);
    expect(overlay.isConnected).toBe(false);
  });

  it("reports on the scroll probe's key, but not while typing", () => {
    history.replaceState(null, "", "/?probe=scroll");
    const groups = quietConsole();
    render(<Probes scroller={scroller} />);
    const field = document.createElement("input");
    document.body.appendChild(field);
    act(() => {
      field.dispatchEvent(new KeyboardEvent("keydown", { key: "s", bubbles: true }));
    });
    expect(groups).not.toHaveBeenCalled();
    act(() => {
      document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "s", bubbles: true }));
    });
    expect(groups).toHaveBeenCalledWith("[scroll probe] key — ws-prattlewick");
    field.remove();
  });

  it("reports when mounted and on the scroller's scroll end, and stops at unmount", () => {
    vi.useFakeTimers();
    history.replaceState(null, "", "/?probe=scroll");
    const groups = quietConsole();
    const view = render(<Probes scroller={scroller} />);
    vi.advanceTimersByTime(599);
    expect(groups).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    scroller.dispatchEvent(new Event("scrollend"));
    expect(groups.mock.calls.map(([title]) => title)).toEqual(["[scroll probe] mounted — ws-prattlewick", "[scroll probe] scrollend — ws-prattlewick"]);
    view.unmount();
    scroller.dispatchEvent(new Event("scrollend"));
    expect(groups).toHaveBeenCalledTimes(2);
  });

  it("reports 220 ms after the last scroll where the web view has no scroll-end event", () => {
    const scrollEnd = Object.getOwnPropertyDescriptor(window, "onscrollend");
    delete (window as { onscrollend?: unknown }).onscrollend;
    try {
      vi.useFakeTimers();
      history.replaceState(null, "", "/?probe=scroll");
      const groups = quietConsole();
      const view = render(<Probes scroller={scroller} />);
      vi.advanceTimersByTime(600);
      scroller.dispatchEvent(new Event("scroll"));
      vi.advanceTimersByTime(100);
      scroller.dispatchEvent(new Event("scroll"));
      vi.advanceTimersByTime(219);
      expect(groups).toHaveBeenCalledTimes(1);
      vi.advanceTimersByTime(1);
      expect(groups).toHaveBeenLastCalledWith("[scroll probe] scroll settled — ws-prattlewick");
      scroller.dispatchEvent(new Event("scroll"));
      view.unmount();
      vi.advanceTimersByTime(1000);
      expect(groups).toHaveBeenCalledTimes(2);
    } finally {
      if (scrollEnd) Object.defineProperty(window, "onscrollend", scrollEnd);
    }
  });
});
