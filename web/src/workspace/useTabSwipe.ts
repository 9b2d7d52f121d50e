// The sideways wheel or touch swipe between the tabs, over the conversation's scroller and the
// library page: it grows a runway, the tab progress follows it every frame, and 150 ms after the
// last event it lands on the next tab or springs back (rules in tabSwipe).
import type { MotionValue } from "motion/react";
import { useEffect, useRef } from "react";
import type { ViewTab, ViewTabId } from "../ui/navigation";
import type { DeckState } from "./deckState";
import type { LibraryBoardState } from "./libraryTab";
import { followedProgress, followFrame, grownRunway, swipeDirection, swipeLanding, touchAxis, wheelIsSideways, type TabGesture, type TouchAxis } from "./tabSwipe";

export const swipeEndMs = 150;

export interface TabSwipeHost {
  navTab: ViewTabId;
  tabs: readonly ViewTab[];
  column: boolean;
  deck: DeckState["kind"];
  owner: string;
  board: LibraryBoardState["kind"];
  reducedMotion: boolean;
  tabProgress: MotionValue<number>;
  stopTab(): void;
  settleTab(index: number): void;
  switchTab(tab: ViewTabId): void;
  /** The elements the swipe is taken over. */
  surfaces(): readonly (Element | null)[];
}

export function useTabSwipe(host: TabSwipeHost): void {
  const latest = useRef(host);
  latest.current = host;

  useEffect(() => {
    let gesture: TabGesture | null = null;
    let startIndex = 0;
    let endTimer: ReturnType<typeof setTimeout> | undefined;
    let frame = 0;
    let lastFrame: number | null = null;
    let touch: { x: number; y: number; lastX: number; axis: TouchAxis } | null = null;

    const over = (target: EventTarget | null) => target instanceof Node && latest.current.surfaces().some((surface) => surface?.contains(target));
    const follow = (now: number) => {
      const h = latest.current;
      if (!gesture) return;
      const target = followedProgress(startIndex, gesture, h.tabs.length);
      const dt = lastFrame === null ? 1 / 60 : (now - lastFrame) / 1000;
      lastFrame = now;
      h.tabProgress.set(h.reducedMotion ? target : followFrame(h.tabProgress.get(), target, dt));
      frame = requestAnimationFrame(follow);
    };
    const end = () => {
      clearTimeout(endTimer);
      cancelAnimationFrame(frame);
      if (!gesture) return;
      const h = latest.current;
      const landing = swipeLanding(startIndex, gesture, h.tabs.length);
      gesture = null;
      lastFrame = null;
      if (landing !== startIndex) h.switchTab(h.tabs[landing].id);
      else h.settleTab(startIndex);
    };
    /** Adds a delta to the gesture, starting one when it may; false when the event is not the swipe's. */
    const feed = (delta: number) => {
      if (!gesture) {
        const h = latest.current;
        const index = Math.max(0, h.tabs.findIndex((tab) => tab.id === h.navTab));
        const direction = swipeDirection({ deck: h.deck, column: h.column, owner: h.owner, index, tabCount: h.tabs.length, onLibrary: h.navTab === "library", board: h.board }, delta);
        if (direction === null) return false;
        startIndex = index;
        gesture = { direction, runway: 0 };
        h.stopTab();
        frame = requestAnimationFrame(follow);
      }
      gesture = grownRunway(gesture, delta);
      clearTimeout(endTimer);
      endTimer = setTimeout(end, swipeEndMs);
      return true;
    };

    const onWheel = (event: WheelEvent) => {
      if (!over(event.target)) return;
      const counts = gesture ? Math.abs(event.deltaX) >= 1 : wheelIsSideways(event.deltaX, event.deltaY);
      if (counts && feed(event.deltaX)) event.preventDefault();
    };
    const onTouchStart = (event: TouchEvent) => {
      const point = event.touches[0];
      touch = point && event.touches.length === 1 && over(event.target) ? { x: point.clientX, y: point.clientY, lastX: point.clientX, axis: null } : null;
    };
    const onTouchMove = (event: TouchEvent) => {
      const point = event.touches[0];
      if (!touch || !point) return;
      if (touch.axis === null) touch.axis = touchAxis(touch.x - point.clientX, touch.y - point.clientY);
      if (touch.axis !== "x") return;
      const delta = touch.lastX - point.clientX;
      touch.lastX = point.clientX;
      feed(delta);
    };
    const onTouchEnd = () => {
      touch = null;
      end();
    };
    window.addEventListener("wheel", onWheel, { passive: false });
    window.addEventListener("touchstart", onTouchStart, { passive: true });
    window.addEventListener("touchmove", onTouchMove, { passive: true });
    window.addEventListener("touchend", onTouchEnd);
    window.addEventListener("touchcancel", onTouchEnd);
    return () => {
      window.removeEventListener("wheel", onWheel);
      window.removeEventListener("touchstart", onTouchStart);
      window.removeEventListener("touchmove", onTouchMove);
      window.removeEventListener("touchend", onTouchEnd);
      window.removeEventListener("touchcancel", onTouchEnd);
      clearTimeout(endTimer);
      cancelAnimationFrame(frame);
    };
  }, []);
}
