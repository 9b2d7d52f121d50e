// Top-level view tabs, the page swipe between them and the order in which
// the host's back button is resolved.
import { tabSwipe } from "./motion";

export type ViewTabId = "chat" | "library" | "agents";
export type ViewTab = { id: ViewTabId; title: string };

export const appTabs: readonly ViewTab[] = [
  { id: "chat", title: "Chat" },
  { id: "library", title: "Library" },
  { id: "agents", title: "Agents" },
];

export function appTabIndex(id: string): number {
  return appTabs.findIndex((tab) => tab.id === id);
}

/** x offset of tab page `index` while the swipe progress is `progress`. */
export function tabPageOffset(progress: number, index: number, width: number): number {
  return (index - progress) * width;
}

export function chatPageOffset(progress: number, width: number): number {
  return -progress * width;
}

export function tabLabelMotion(progress: number, index: number): { opacity: number; x: number } {
  return {
    opacity: Math.max(0, 1 - Math.abs(progress - index) / 0.5),
    x: Math.min(12, Math.max(-12, (index - progress) * 12)),
  };
}

/** One tab forward (1), one back (-1), or none (null) at either end or for no movement. */
export function swipeStep(currentIndex: number, delta: number, count = 3): 1 | -1 | null {
  if (delta > 0 && currentIndex + 1 < count) return 1;
  if (delta < 0 && currentIndex - 1 >= 0) return -1;
  return null;
}

/** Progress of a partial wheel swipe whose runway is x × 760 px. */
export function rubberBand(x: number): number {
  return Math.min(1, Math.max(0, Number.isFinite(x) ? x : 0)) ** tabSwipe.rubberPower;
}

/** Whether a wheel swipe has run far enough to switch the tab. */
export function swipeCommits(runwayPx: number): boolean {
  return Math.abs(runwayPx) >= tabSwipe.commitFraction * tabSwipe.runwayPx;
}

/** Share by which the shown swipe progress approaches its target in a frame of dt seconds. */
export function followFactor(dt: number): number {
  return 1 - Math.exp(-Math.max(0, Number.isFinite(dt) ? dt : 0) / 0.085);
}

export type BackActionKind = "close-sheet" | "close-conversation" | "close-browse" | "return-to-chat" | "exit";
export type BackAction = { kind: BackActionKind };

export type BackContext = {
  sheetUp: boolean;
  conversationOpen: boolean;
  browseUp: boolean;
  offChatTab: boolean;
};

export function resolveBackAction(context: BackContext): BackAction {
  if (context.sheetUp) return { kind: "close-sheet" };
  if (context.conversationOpen) return { kind: "close-conversation" };
  if (context.browseUp) return { kind: "close-browse" };
  if (context.offChatTab) return { kind: "return-to-chat" };
  return { kind: "exit" };
}

/** A handled back press is consumed and does not leave the page. */
export function isBackHandled(action: BackAction): boolean {
  return action.kind !== "exit";
}
