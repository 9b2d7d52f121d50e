// The running reply's shown text lives here, not in the item list: the reply run writes it once a
// frame and only that reply's card reads it, so a streamed frame renders the card and nothing
// else. The item keeps the text it had until the reply ends and its whole text is written once.
import { createKeyedStore, useKeyedStore } from "../../lib/externalStore";
import type { GrowingText } from "../../lib/growingText";
import type { BoardItem } from "../../records/boardItem";
import type { ContentBlock } from "../../records/contentBlock";

/**
 * What one frame shows of a streaming reply: its visible text and the blocks parsed from it.
 * While the reply is one text block, `growing` holds that text too, and what reads the reply once
 * a frame reads it there: `content` is joined only when read.
 */
export interface StreamedReply {
  content: string;
  blocks: ContentBlock[];
  growing: GrowingText | null;
}

/** By the reply's item id. */
export const streamedReplies = createKeyedStore<StreamedReply>();

export function useStreamedReply(itemId: string | null): StreamedReply | undefined {
  return useKeyedStore(streamedReplies, itemId);
}

export function isStreamingItem(item: BoardItem): boolean {
  return item.generation?.status === "streaming";
}

/** The item as its card draws it: with the text streamed so far while it streams. */
export function withStreamedReply<T extends BoardItem>(item: T, reply: StreamedReply | undefined): T {
  if (!reply || !isStreamingItem(item)) return item;
  return { ...item, content: reply.content, blocks: reply.blocks };
}
