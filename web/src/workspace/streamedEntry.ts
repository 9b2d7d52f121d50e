// A streaming reply's card between two layouts: its laid-out entry with the text streamed so far
// and the height that text takes, estimated as the layout would, and how far that reaches past
// the height the layout gave it.
import type { StreamedReply } from "../cards/turn/streamedReply";
import { withStreamedReply } from "../cards/turn/streamedReply";
import { conversationItemHeight } from "../layout/conversationItemSize";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import type { ConversationViewPreferences } from "../ui/theme/conversationView";

export function streamedEntry(entry: LayoutEntry, reply: StreamedReply | undefined, view: ConversationViewPreferences): LayoutEntry {
  const shown = withStreamedReply(entry, reply);
  if (shown === entry) return entry;
  return { ...shown, height: conversationItemHeight(shown, entry.width, view) };
}

/** The room the streamed text takes beyond the laid-out height; never less than none. */
export function streamedOverhang(entry: LayoutEntry, shown: LayoutEntry): number {
  return Math.max(0, shown.height - entry.height);
}
