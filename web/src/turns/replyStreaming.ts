// Streamed reply text reaches the reply's card at most once per animation frame, cut back to a word.
import type { StreamedReply } from "../cards/turn/streamedReply";
import type { StreamingReplyParser } from "./reply/streamingReplyParser";
import type { FrameScheduler } from "./ports";
import { streamedTailLength, tailWindow, type WordSegmenter } from "./wordCut";

/** What a frame adds to a streaming reply's shown text, parsed on from the previous frame into its visible text and blocks. */
export function parseShownReply(added: string, parser: StreamingReplyParser): StreamedReply {
  const parsed = parser.append(added);
  return { content: parsed.visibleText, blocks: parsed.blocks, growing: parsed.growing };
}

export interface StreamFrameStep {
  /** The delta callback: remembers the piece that arrived and schedules one frame. */
  onText(piece: string, text: string): void;
  /** Cancels a scheduled frame. */
  cancel(): void;
}

/**
 * One scheduled frame at a time; deltas that arrive meanwhile wait for it. Each frame hands on
 * only the text it adds, and reads no more of the reply than its tail and the pieces since the
 * last frame: a long reply's whole text is never copied once a frame.
 */
export function scheduleStreamFrame(
  frames: FrameScheduler,
  segmenter: WordSegmenter | null,
  paint: (addedText: string) => void,
): StreamFrameStep {
  let latest = "";
  let arrived: string[] = [];
  let total = 0;
  let shownLength = 0;
  // What arrived but was not shown yet (a word still arriving), and the reply's last characters.
  let held = "";
  let tail = "";
  let frame: unknown = null;
  const run = () => {
    frame = null;
    const added = arrived.join("");
    arrived = [];
    total += added.length;
    tail = (tail + added).slice(-tailWindow);
    const unshown = held + added;
    const length = streamedTailLength({ text: tail, start: total - tail.length, whole: () => latest }, shownLength, segmenter);
    const shown = unshown.slice(0, length - shownLength);
    held = unshown.slice(length - shownLength);
    // A frame whose text is all held back (a word still arriving) shows what the last one showed.
    if (shown === "" && shownLength > 0) return;
    shownLength = length;
    paint(shown);
  };
  return {
    onText(piece, text) {
      latest = text;
      if (piece !== "") arrived.push(piece);
      if (frame === null) frame = frames.request(run);
    },
    cancel() {
      if (frame !== null) frames.cancel(frame);
      frame = null;
    },
  };
}
