// A streaming reply's card between two layouts: its laid-out entry with the text streamed so far
// and the height that text takes, estimated as the layout would, and how far that reaches past
// the height the layout gave it.
import { useMemo } from "react";
import type { StreamedReply } from "../cards/turn/streamedReply";
import { isStreamingItem, streamedReplies, useStreamedReply, withStreamedReply } from "../cards/turn/streamedReply";
import { copyText, drawsAsMarkdown, hasContent, hasVisibleText, isMediaOnly, isWrapped, noticeOf } from "../cards/turn/turnDerivations";
import type { HeightTarget } from "../cards/useFollowedHeight";
import { conversationItemHeight } from "../layout/conversationItemSize";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import { useKeyedStoreSelection } from "../lib/externalStore";
import { isEmptyReplyShell } from "../turns/sendFaults";
import type { ConversationViewPreferences } from "../ui/theme/conversationView";

/**
 * The reply as the shape and the height estimate read it: a growing text stands in by its first
 * piece. The text is trimmed at both ends, so that piece is blank exactly when the text is, and
 * the estimate reads the text itself from the growing one.
 */
function sampledReply(reply: StreamedReply | undefined): StreamedReply | undefined {
  const growing = reply?.growing;
  if (!reply || !growing) return reply;
  const sample = growing.count > 0 ? growing.pieces[0] : growing.tail;
  return { content: sample, blocks: reply.blocks.map((block) => (block.type === "text" ? { ...block, text: sample } : block)), growing };
}

export function streamedEntry(entry: LayoutEntry, reply: StreamedReply | undefined, view: ConversationViewPreferences): LayoutEntry {
  const shown = withStreamedReply(entry, reply);
  if (shown === entry) return entry;
  const measured = withStreamedReply(entry, sampledReply(reply));
  return { ...shown, height: conversationItemHeight(measured, entry.width, view, reply?.growing ?? undefined) };
}

/** The room the streamed text takes beyond the laid-out height; never less than none. */
export function streamedOverhang(entry: LayoutEntry, shown: LayoutEntry): number {
  return Math.max(0, shown.height - entry.height);
}

/**
 * Everything the card draws differently as the streamed text grows, but the text and its height:
 * whether there is text yet, how it is drawn, whether a notice hangs under it. It turns a few
 * times in a reply, not once a frame.
 */
export function streamedShape(entry: LayoutEntry, reply: StreamedReply | undefined): string {
  const shown = withStreamedReply(entry, sampledReply(reply));
  return [
    hasContent(shown),
    hasVisibleText(shown),
    drawsAsMarkdown(shown),
    isMediaOnly(shown),
    noticeOf(shown),
    isWrapped(shown),
    copyText(shown) !== "",
    isEmptyReplyShell(shown),
  ].join(" ");
}

/**
 * The entry a lane's card draws while its reply streams. A card whose height follows a moving
 * target renders again only when the reply's shape turns: its text renders by itself and its
 * height follows `heightTarget`, a frame at a time, outside the render. A card that does not
 * follow (it still flies in, or is new) renders with each frame's text.
 */
export function useStreamedEntry(
  laid: LayoutEntry,
  followsHeight: boolean,
  view: ConversationViewPreferences,
): { entry: LayoutEntry; heightTarget: HeightTarget | undefined } {
  const id = isStreamingItem(laid) ? laid.id : null;
  const live = id !== null && followsHeight ? id : null;
  const everyFrame = useStreamedReply(id !== null && live === null ? id : null);
  const shape = useKeyedStoreSelection(streamedReplies, live, (reply) => streamedShape(laid, reply));
  const entry = useMemo(
    () => streamedEntry(laid, live === null ? everyFrame : streamedReplies.get(live), view),
    // The shape stands for the streamed reply read here: the entry is made again when it turns.
    [laid, live, everyFrame, shape, view],
  );
  const heightTarget = useMemo<HeightTarget | undefined>(() => {
    if (live === null) return undefined;
    // Once the reply ends, its text leaves the store before the card renders the finished item:
    // the target stays where the text last took it, not at the height laid out before it grew.
    let last = laid.height;
    return {
      get: () => {
        const reply = streamedReplies.get(live);
        if (reply) last = streamedEntry(laid, reply, view).height;
        return last;
      },
      subscribe: (listener) => streamedReplies.subscribe(live, listener),
    };
  }, [laid, live, view]);
  return { entry, heightTarget };
}
