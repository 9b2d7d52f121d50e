// @vitest-environment jsdom
import { cleanup, renderHook } from "@testing-library/react";
import { motionValue } from "motion/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { appTabs } from "../ui/navigation";
import { swipeEndMs, useTabSwipe, type TabSwipeHost } from "./useTabSwipe";

beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance", "Date"] }));
afterEach(() => {
  cleanup();
  document.body.replaceChildren();
  vi.useRealTimers();
});

function setup(overrides: Partial<TabSwipeHost> = {}) {
  const surface = document.body.appendChild(document.createElement("div"));
  const outside = document.body.appendChild(document.createElement("div"));
  const host: TabSwipeHost = {
    navTab: "chat",
    tabs: appTabs.slice(0, 2),
    column: true,
    deck: "closed",
    owner: "rest",
    board: "rail",
    reducedMotion: true,
    tabProgress: motionValue(0),
    stopTab: vi.fn(),
    settleTab: vi.fn(),
    switchTab: vi.fn(),
    surfaces: () => [surface],
    ...overrides,
  };
  renderHook(() => useTabSwipe(host));
  const wheel = (deltaX: number, deltaY = 0, target: Element = surface) => {
    const event = new WheelEvent("wheel", { deltaX, deltaY, bubbles: true, cancelable: true });
    target.dispatchEvent(event);
    vi.advanceTimersByTime(16);
    return event.defaultPrevented;
  };
  const touch = (type: string, x: number, y = 0) => {
    const event = new Event(type, { bubbles: true });
    Object.defineProperty(event, "touches", { value: type === "touchend" ? [] : [{ clientX: x, clientY: y }] });
    surface.dispatchEvent(event);
    vi.advanceTimersByTime(16);
  };
  return { host, wheel, touch, outside };
}

describe("the tab swipe over the scroller", () => {
  it.each([
    [500, "returns to chat", null],
    [560, "switches to the library", "library"],
  ])("a wheel swipe of %i px %s", (px, _outcome, tab) => {
    const { host, wheel } = setup();
    for (let sent = 0; sent < px; sent += 20) expect(wheel(20)).toBe(true);
    expect(host.stopTab).toHaveBeenCalledTimes(1);
    expect(host.tabProgress.get()).toBeGreaterThan(0);
    expect(host.switchTab).not.toHaveBeenCalled();
    vi.advanceTimersByTime(swipeEndMs);
    if (tab) expect(host.switchTab).toHaveBeenCalledWith(tab);
    else expect(host.settleTab).toHaveBeenCalledWith(0);
  });

  it("leaves upright wheels, other elements and a busy conversation alone", () => {
    const { host, wheel, outside } = setup();
    expect(wheel(10, 40)).toBe(false);
    expect(wheel(40, 0, outside)).toBe(false);
    expect(wheel(-40)).toBe(false);
    const busy = setup({ owner: "search" });
    expect(busy.wheel(40)).toBe(false);
    vi.advanceTimersByTime(swipeEndMs);
    expect([host.stopTab, host.settleTab, busy.host.stopTab].map((spy) => vi.mocked(spy).mock.calls.length)).toEqual([0, 0, 0]);
  });

  it("takes a sideways touch after it locks, and ends on lifting the finger", () => {
    const { host, touch } = setup({ navTab: "library", tabProgress: motionValue(1) });
    touch("touchstart", 100);
    touch("touchmove", 102);
    for (let x = 110; x <= 700; x += 30) touch("touchmove", x);
    touch("touchend", 0);
    expect(host.switchTab).toHaveBeenCalledWith("chat");
  });
});
