// Streamed reply text reaches the reply's card at most once per animation frame, cut back to a word.
import type { StreamedReply } from "../cards/turn/streamedReply";
import type { StreamingReplyParser } from "./reply/streamingReplyParser";
import type { FrameScheduler } from "./ports";
import { streamedTextLength, type WordSegmenter } from "./wordCut";

/** The shown part of a streaming reply parsed, on from the previous frame, into its visible text and blocks. */
export function parseShownReply(text: string, parser: StreamingReplyParser): StreamedReply {
  const parsed = parser.advance(text);
  return { content: parsed.visibleText, blocks: parsed.blocks };
}

export interface StreamFrameStep {
  /** The delta callback: remembers the accumulated text and schedules one frame. */
  onText(text: string): void;
  /** Cancels a scheduled frame. */
  cancel(): void;
}

/** One scheduled frame at a time; a delta that arrives meanwhile only replaces the text it shows. */
export function scheduleStreamFrame(
  frames: FrameScheduler,
  segmenter: WordSegmenter | null,
  paint: (shownText: string) => void,
): StreamFrameStep {
  let latest = "";
  let shownLength = 0;
  let frame: unknown = null;
  const run = () => {
    frame = null;
    shownLength = streamedTextLength(latest, shownLength, segmenter);
    paint(latest.slice(0, shownLength));
  };
  return {
    onText(text) {
      latest = text;
      if (frame === null) frame = frames.request(run);
    },
    cancel() {
      if (frame !== null) frames.cancel(frame);
      frame = null;
    },
  };
}
