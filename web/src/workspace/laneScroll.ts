// The active lane's scroller: it tells whether the reader follows the newest turn or holds a
// place, keeps a shrinking lane from pulling the page under the reader, glides the scroll
// back into a lane that got shorter, and carries a followed reader to the lane's end.
import { animate, motionValue, type AnimationPlaybackControls, type MotionValue } from "motion/react";
import type { FrameScheduler } from "../turns/ports";
import type { Spring } from "../ui/motion";
import type { ReadingMode } from "./conversationViewState";

/** Closer to the end than this, the lane follows the newest turn. */
export const followDistancePx = 88;
/** A scroll this far from where a glide put the scroller is the reader's own (browsers round offsets). */
const readerMoveTolerancePx = 2;
export const scrollGlideSpring: Spring = { type: "spring", stiffness: 220, damping: 30, mass: 0.86 };

/**
 * The header's jump: to the lane's end from its start, else to its start. The direction is read
 * from the scroll value the header modules wake by, not from the scroller: a glide to the start
 * moves the scroller before its scroll event reaches the value, and a press in between woke the
 * header and then sent the reader back to the end. The lane's scroll sets the reading mode as it
 * moves; set here, the held mode's restore would put the reader back before the glide had begun.
 */
export function jumpToEdge(scroller: HTMLElement, scrollValue: MotionValue<number>, laneMaxScroll: number, reducedMotion: boolean): void {
  const atTop = scrollValue.get() <= 4;
  scroller.scrollTo({ top: atTop ? laneMaxScroll : 0, behavior: reducedMotion ? "auto" : "smooth" });
}

/** The lane's own end, within what the scroller can reach, else the scroller's end. */
export function distanceToEnd(offset: number, laneMaxScroll: number, scrollRange: number): number {
  const end = laneMaxScroll > 0 ? Math.min(laneMaxScroll, scrollRange) : scrollRange;
  return end - offset;
}

export function readingModeAt(distance: number): ReadingMode {
  return distance < followDistancePx ? "following" : "held";
}

/** The height a lane keeps while the reader sits beyond its end; 0 when no hold is needed. */
export function tailHoldHeight(offset: number, laneMaxScroll: number, viewportHeight: number): number {
  return offset > laneMaxScroll + 1 ? offset + viewportHeight : 0;
}

/** What the follow rule sees of the active lane at one layout. */
export interface FollowedLayout {
  laneId: string;
  end: number;
  following: boolean;
  /** The deck is closed and no switch runs. */
  deckClosed: boolean;
  flying: boolean;
  replyRunning: boolean;
  /** Reduced motion or a composer hop: no glide. */
  instant: boolean;
}

/**
 * How a followed reader is brought to the lane's end after a layout. A lane shown anew (the first
 * layout, another conversation, the deck just closed) starts at its end at once. Otherwise only
 * a moved end or a landed flight moves the reader: one who scrolled a little up and still
 * follows stays where they are until the conversation itself changes.
 */
export function followMove(before: FollowedLayout | null, now: FollowedLayout): "none" | "jump" | "glide" {
  if (!now.following || now.flying || !now.deckClosed) return "none";
  if (!before || before.laneId !== now.laneId || !before.deckClosed) return "jump";
  const landed = before.flying;
  if (!landed && before.end === now.end) return "none";
  return (now.replyRunning && !landed) || now.instant ? "jump" : "glide";
}

export interface LaneScrollHost {
  frames: FrameScheduler;
  deckClosed(): boolean;
  setReadingMode(mode: ReadingMode): void;
  /** The scroll jumps instead of gliding: reduced motion, a send flight, a composer hop. */
  jumpsInstead(): boolean;
  /** The tail hold started or ended, so the lane height changes. */
  onTailHoldChange(): void;
}

export interface LaneScroll {
  /** The scroller's offset as a motion value. */
  readonly scrollValue: MotionValue<number>;
  /** A ref callback for the scroller element. */
  attach(element: HTMLElement | null): void;
  /** The active lane's maximum scroll after each layout; a scroller beyond it is brought back. */
  setLaneMaxScroll(maxScroll: number): void;
  tailHold(viewportHeight: number): number;
  /** The reader's last offset. */
  offset(): number;
  isGliding(): boolean;
  /**
   * Brings a followed reader to `end`: in one step when `instant` (a streamed reply, reduced
   * motion, a composer hop), else gliding from the scroll's own speed when 1 px or more away.
   */
  follow(end: number, instant: boolean): void;
  stop(): void;
}

export function createLaneScroll(host: LaneScrollHost): LaneScroll {
  const scrollValue = motionValue(0);
  let element: HTMLElement | null = null;
  let detach: (() => void) | null = null;
  let laneMaxScroll = 0;
  let lastOffset = 0;
  // The largest end the scroller is known not to pass; null until it is read again. Reading the
  // offset forces a layout, so it is read only when the lane shrank or the reader went past it.
  let withinEnd: number | null = null;
  let holding = false;
  let glide: AnimationPlaybackControls | null = null;
  let glideEnd: number | null = null;
  // The offset the glide wrote last: a scroll elsewhere is the reader's (keys, a scroll bar).
  let glideWrote = 0;
  let frame: unknown = null;

  const scrollRange = () => (element ? Math.max(0, element.scrollHeight - element.clientHeight) : 0);
  const distance = () => distanceToEnd(lastOffset, laneMaxScroll, scrollRange());
  const stop = () => {
    glide?.stop();
    glide = null;
    glideEnd = null;
  };
  const glideTo = (target: HTMLElement, end: number) => {
    stop();
    const from = target.scrollTop;
    if (scrollValue.get() !== from) scrollValue.set(from);
    glideWrote = from;
    glideEnd = end;
    glide = animate(scrollValue, end, {
      ...scrollGlideSpring,
      velocity: scrollValue.getVelocity(),
      // The opening deck takes the scroll over; the glide ends where it is.
      onUpdate: (offset) => {
        if (!host.deckClosed()) return stop();
        // The reader scrolled since the last step, and its scroll event may come after this frame.
        if (Math.abs(target.scrollTop - glideWrote) > readerMoveTolerancePx) return stop();
        glideWrote = offset;
        target.scrollTop = offset;
      },
      onComplete: () => {
        glide = null;
        glideEnd = null;
      },
    });
  };
  const holdHeight = (viewportHeight: number) => (host.deckClosed() ? tailHoldHeight(lastOffset, laneMaxScroll, viewportHeight) : 0);
  const noteHold = () => {
    const next = holdHeight(0) > 0;
    if (next === holding) return;
    holding = next;
    host.onTailHoldChange();
  };

  const onScroll = () => {
    if (!element) return;
    lastOffset = element.scrollTop;
    // The offset just read is known, so the end it is within is known too; keeping an older,
    // smaller end would read the offset again when the lane next grows, once for every scroll.
    withinEnd = lastOffset <= laneMaxScroll ? laneMaxScroll : null;
    noteHold();
    if (glide) {
      if (Math.abs(lastOffset - glideWrote) <= readerMoveTolerancePx) return;
      stop();
    }
    // Set, not jumped, so a glide that follows starts with the reader's own speed.
    scrollValue.set(lastOffset);
    if (!host.deckClosed()) return;
    if (distance() >= followDistancePx) host.setReadingMode("held");
    if (frame !== null) return;
    frame = host.frames.request(() => {
      frame = null;
      if (glide) return;
      // The follow rule may have moved the scroller to a grown lane's new end since this scroll;
      // its own scroll event comes later, so the offset is read again rather than taken as stale.
      if (element) lastOffset = element.scrollTop;
      host.setReadingMode(readingModeAt(distance()));
    });
  };
  const onReaderMove = () => {
    if (!host.deckClosed()) return;
    stop();
    host.setReadingMode("held");
  };

  const jumpTo = (offset: number) => {
    stop();
    scrollValue.jump(offset);
    if (element) element.scrollTop = offset;
  };

  return {
    scrollValue,
    attach(next) {
      detach?.();
      detach = null;
      element = next;
      withinEnd = null;
      if (!next) return;
      const listeners: [string, () => void][] = [
        ["scroll", onScroll],
        ["wheel", onReaderMove],
        ["touchmove", onReaderMove],
        ["pointerdown", stop],
      ];
      for (const [type, listener] of listeners) next.addEventListener(type, listener, { passive: true });
      detach = () => {
        for (const [type, listener] of listeners) next.removeEventListener(type, listener);
        if (frame !== null) host.frames.cancel(frame);
        frame = null;
      };
    },
    setLaneMaxScroll(maxScroll) {
      laneMaxScroll = maxScroll;
      noteHold();
      if (!element || !host.deckClosed() || glide) {
        withinEnd = null;
        return;
      }
      if (withinEnd !== null && maxScroll >= withinEnd && lastOffset <= maxScroll) return;
      if (element.scrollTop <= maxScroll) {
        withinEnd = maxScroll;
        return;
      }
      withinEnd = null;
      if (host.jumpsInstead()) {
        jumpTo(maxScroll);
        return;
      }
      glideTo(element, maxScroll);
    },
    tailHold: holdHeight,
    offset: () => lastOffset,
    isGliding: () => glide !== null,
    follow(end, instant) {
      if (!element || !host.deckClosed()) return;
      if (instant) {
        stop();
        element.scrollTop = end;
        return;
      }
      if (glide && glideEnd === end) return;
      if (Math.abs(end - element.scrollTop) < 1) return;
      glideTo(element, end);
    },
    stop,
  };
}
