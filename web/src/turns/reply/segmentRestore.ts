// One streamed text segment, restored as it grows: only the text since the last cut is put back
// each time, and the result equals restoring and trimming the whole segment at once.
//
// Why a cut is exact: restoring is a row of global replacements of placeholders (repeated in
// passes). A character that occurs in no placeholder can be part of no match, in any pass, so no
// match spans a cut placed right after it, and each side restores alone as within the whole.
// A cut is only placed after such a character that is not white space either, so the restored
// text before the cut keeps its end and trimming only ever touches the uncut tail.
import type { Redaction } from "../../records/chatTypes";
import { growingTextWriter, type GrowingText } from "../../lib/growingText";
import { replyRestorer } from "./replyParser";

export interface SegmentRestore {
  /** Adds raw segment text. */
  append(raw: string): void;
  /** Whether any raw text was added. */
  readonly started: boolean;
  /** The restored, trimmed segment, as though `extra` were appended too. */
  shown(extra?: string): string;
  /** `shown`, and the same text in the pieces restored so far and the tail after the last cut. */
  read(extra?: string): { text: string; frame: GrowingText };
}

/** Whether the code unit at the index is white space as trimming sees it. */
export function isBlankAt(text: string, index: number): boolean {
  const code = text.charCodeAt(index);
  if (code < 128) return code === 32 || (code >= 9 && code <= 13);
  return /\s/u.test(text[index]);
}

export function createSegmentRestore(redactions: readonly Redaction[]): SegmentRestore {
  const restore = replyRestorer(redactions);
  const placeholderUnits = new Set<number>();
  for (const redaction of redactions) {
    const placeholder = redaction.placeholder;
    if (typeof placeholder !== "string") continue;
    for (let i = 0; i < placeholder.length; i += 1) placeholderUnits.add(placeholder.charCodeAt(i));
  }
  const cuttableAfter = (text: string, index: number) =>
    !placeholderUnits.has(text.charCodeAt(index)) && !isBlankAt(text, index);

  // Restored and start-trimmed up to the last cut; empty until the first cut.
  let settled = "";
  // Raw text after the last cut: a placeholder may still be arriving in it.
  let pending = "";
  let started = false;
  const pieces = growingTextWriter();
  const textOf = ({ tail }: GrowingText) => (settled === "" ? tail : tail === "" ? settled : settled + tail);
  const frame = (extra = "") => {
    const tail = pending + extra;
    const restoredTail = tail === "" ? "" : restore(tail);
    return pieces.frame(settled === "" ? restoredTail.trim() : restoredTail.trimEnd());
  };

  return {
    append(raw) {
      if (raw === "") return;
      started = true;
      let cut = raw.length - 1;
      while (cut >= 0 && !cuttableAfter(raw, cut)) cut -= 1;
      if (cut < 0) {
        pending += raw;
        return;
      }
      const restored = restore(pending + raw.slice(0, cut + 1));
      pending = raw.slice(cut + 1);
      const piece = settled === "" ? restored.trimStart() : restored;
      settled += piece;
      pieces.append(piece);
    },
    get started() {
      return started;
    },
    shown(extra = "") {
      return textOf(frame(extra));
    },
    read(extra = "") {
      const growing = frame(extra);
      return { text: textOf(growing), frame: growing };
    },
  };
}
