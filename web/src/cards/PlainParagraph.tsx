// A paragraph without Markdown. While it grows, its settled lines move into blocks of their own,
// cut where the browser broke them, so each frame shapes and breaks only the last few lines again
// while the text and its lines stay those of one paragraph. A change of width joins them again, and
// so does the end of the stream: a selection copied across a settled line would gain a line break.
import { memo, useLayoutEffect, useReducer, useRef } from "react";
import { flushSync } from "react-dom";
import { settledLength, textFrom, type GrowingText } from "../lib/growingText";
import { lineTops, settledEnd, settledPieces, type SettleRule } from "./settledLines";

/**
 * The paragraph's text, or a streaming reply's last line read from its growing text from `start`
 * on: its settled lines are then kept as they were cut, and each frame joins only the rest.
 */
export type ParagraphText = string | { text: GrowingText; start: number };

const settleRule: SettleRule = { maxLines: 12, keepLines: 2 };

interface Settled {
  /** Where each settled block ends in the text. */
  ends: number[];
  text: string;
  /** Each settled block's text. */
  pieces: string[];
  /** The paragraph's width when the lines were read. */
  width: number;
}

const unsettled: Settled = { ends: [], text: "", pieces: [], width: 0 };

/** The settled pieces and the rest, read from a growing text without joining the settled part. */
function growingPieces(paragraph: { text: GrowingText; start: number }, settled: Settled): { settled: string[]; rest: string } | null {
  const end = settled.ends.at(-1);
  // Lines cut where the text may still change are set apart again.
  if (end === undefined || paragraph.start + end > settledLength(paragraph.text)) return null;
  return { settled: settled.pieces, rest: textFrom(paragraph.text, paragraph.start + end) };
}

type Lineage = { pieces: readonly string[]; start: number } | null;

/** Whether the settled lines were cut from this text: a growing one is known by its pieces. */
function cutFrom(paragraph: ParagraphText, lineage: Lineage): boolean {
  if (typeof paragraph === "string") return true;
  return lineage !== null && lineage.pieces === paragraph.text.pieces && lineage.start === paragraph.start;
}

const SettledLines = memo(function SettledLines({ text }: { text: string }) {
  return <span className="block isolate">{text}</span>;
});

// Kept as one list between two settles, so a frame makes no element for each settled block.
const SettledRun = memo(function SettledRun({ pieces }: { pieces: readonly string[] }) {
  return pieces.map((piece, index) => <SettledLines key={index} text={piece} />);
});

function characterTop(range: Range, node: Text, offset: number): number {
  range.setStart(node, offset);
  range.setEnd(node, Math.min(node.length, offset + 1));
  return range.getBoundingClientRect().top;
}

/**
 * What to settle next, read from the paragraph as the browser has just laid it out. `room`: how
 * far into the paragraph no later frame changes its text.
 */
function nextSettled(element: HTMLElement, shown: Settled, width: number, growing: boolean, room: number): Settled | null {
  if (shown.ends.length > 0 && width !== shown.width) return unsettled;
  if (!growing) return null;
  const rest = element.lastChild;
  if (!(rest instanceof Text)) return null;
  const range = document.createRange();
  range.selectNodeContents(rest);
  const end = settledEnd(rest.data, lineTops(range.getClientRects()), (offset) => characterTop(range, rest, offset), settleRule);
  if (end === null) return null;
  const piece = rest.data.slice(0, end);
  const text = shown.text + piece;
  if (text.length > room) return null;
  return { ends: [...shown.ends, text.length], text, pieces: [...shown.pieces, piece], width };
}

export function PlainParagraph({ text, growing }: { text: ParagraphText; growing: boolean }) {
  const paragraph = useRef<HTMLParagraphElement>(null);
  // Lines read after a frame are set apart by the next frame's render of the growing text, not by a
  // render of their own: the card then renders once a frame. A join cannot wait (below).
  const pending = useRef<Settled | null>(null);
  const settled = useRef<Settled>(unsettled);
  const [, joinNow] = useReducer((count: number) => count + 1, 0);
  // The growing text the settled lines were cut from.
  const lineage = useRef<Lineage>(null);
  if (pending.current) {
    settled.current = pending.current;
    pending.current = null;
  }
  if (!cutFrom(text, lineage.current)) settled.current = unsettled;
  const pieces = !growing
    ? null
    : typeof text === "string"
      ? settledPieces(text, settled.current.ends, settled.current.text)
      : growingPieces(text, settled.current);
  const shown = useRef<Settled>(unsettled);
  const stillGrowing = useRef(growing);
  // How far into the paragraph its text is settled: lines are cut only there.
  const room = useRef(0);

  useLayoutEffect(() => {
    shown.current = pieces ? settled.current : unsettled;
    stillGrowing.current = growing;
    lineage.current = typeof text === "string" ? null : { pieces: text.text.pieces, start: text.start };
    room.current = typeof text === "string" ? text.length : settledLength(text.text) - text.start;
  });

  // The paragraph's size changes with each new line and with its width; the lines are read then,
  // when the layout is fresh, so reading them forces no layout of its own. A paragraph that was
  // whole when drawn first never sets lines apart and needs no observer.
  useLayoutEffect(() => {
    const element = paragraph.current;
    if (!element || !stillGrowing.current || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver((entries) => {
      const width = entries[entries.length - 1].contentRect.width;
      // While lines wait to be set apart, the paragraph still shows the lines before them.
      const waiting = pending.current;
      const next = waiting
        ? waiting.ends.length > 0 && width !== waiting.width
          ? unsettled
          : null
        : nextSettled(element, shown.current, width, stillGrowing.current, room.current);
      if (next === null) return;
      pending.current = next;
      // Lines cut at the old width must be joined before this frame is painted.
      if (next.ends.length === 0) flushSync(joinNow);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  return (
    <p ref={paragraph}>
      {pieces ? (
        <>
          <SettledRun pieces={pieces.settled} />
          {pieces.rest}
        </>
      ) : typeof text === "string" ? (
        text
      ) : (
        textFrom(text.text, text.start)
      )}
    </p>
  );
}
