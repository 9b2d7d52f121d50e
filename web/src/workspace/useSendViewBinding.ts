// The turn operations' view hooks: where the composer and its attachments stand for a send's
// flight, the composer's drop and return, and what the queue waits on, read from the page.
import { useLayoutEffect, useRef, type RefObject } from "react";
import type { MediaPlaneHandle } from "../media/ConversationMediaPlane";
import { attachmentOrigin } from "../media/attachmentOrigin";
import type { Rect } from "../ui/geometry";
import { composerDropDistance, type useComposerLift } from "./ComposerCard";
import { focusItemCard } from "./pageHost";
import type { SendViewHooks } from "./sendViewHooks";

function boxOf(element: Element): Rect {
  const box = element.getBoundingClientRect();
  return { x: box.x, y: box.y, width: box.width, height: box.height };
}

export function useSendViewBinding(options: {
  hooks: SendViewHooks;
  /** Where the composer is laid out, for when its card is not in the page. */
  frame: Rect;
  viewport: { height: number };
  scroller: RefObject<HTMLDivElement | null>;
  mediaPlane: RefObject<MediaPlaneHandle | null>;
  portal: HTMLElement | null;
  lift: ReturnType<typeof useComposerLift>;
  textMetricsWaiting(): boolean;
}): void {
  const { hooks, scroller, mediaPlane, portal, lift, textMetricsWaiting } = options;
  const latest = useRef(options);
  latest.current = options;
  useLayoutEffect(() => {
    const scrollTop = () => scroller.current?.scrollTop ?? 0;
    const composerRect = (): Rect => {
      const field = portal?.querySelector("[data-card-surface]");
      return field ? boxOf(field) : latest.current.frame;
    };
    Object.assign(hooks, {
      composerOrigin: () => ({ ...composerRect(), scrollTop: scrollTop() }),
      attachmentOrigin: (attachment: Parameters<typeof attachmentOrigin>[0]) => attachmentOrigin(attachment, composerRect(), scrollTop()),
      dropComposer: (delaySeconds: number, settled: () => void) =>
        lift.drop(composerDropDistance(latest.current.viewport.height, composerRect().y), delaySeconds, settled),
      returnComposer: (settled: () => void) => lift.restore(settled),
      importPending: (workspaceId: string) => mediaPlane.current?.importPending(workspaceId) ?? false,
      textMetricsWaiting: () => textMetricsWaiting(),
      announceRecovery: (recovery: Parameters<MediaPlaneHandle["announceDeliveredRecovery"]>[0]) => mediaPlane.current?.announceDeliveredRecovery(recovery),
      focusItemCard,
    });
    return () => {
      for (const key of Object.keys(hooks)) delete hooks[key as keyof typeof hooks];
    };
  }, [hooks, textMetricsWaiting, lift, portal, scroller, mediaPlane]);
}
