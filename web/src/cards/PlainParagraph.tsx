// A paragraph without Markdown. While it grows, its settled lines move into blocks of their own,
// cut where the browser broke them, so each frame shapes and breaks only the last few lines again
// while the text and its lines stay those of one paragraph. A change of width joins them again, and
// so does the end of the stream: a selection copied across a settled line would gain a line break.
import { memo, useLayoutEffect, useReducer, useRef } from "react";
import { flushSync } from "react-dom";
import { lineTops, settledEnd, settledPieces, type SettleRule } from "./settledLines";

const settleRule: SettleRule = { maxLines: 12, keepLines: 2 };

interface Settled {
  /** Where each settled block ends in the text. */
  ends: number[];
  text: string;
  /** The paragraph's width when the lines were read. */
  width: number;
}

const unsettled: Settled = { ends: [], text: "", width: 0 };

const SettledLines = memo(function SettledLines({ text }: { text: string }) {
  return <span className="block isolate">{text}</span>;
});

function characterTop(range: Range, node: Text, offset: number): number {
  range.setStart(node, offset);
  range.setEnd(node, Math.min(node.length, offset + 1));
  return range.getBoundingClientRect().top;
}

/** What to settle next, read from the paragraph as the browser has just laid it out. */
function nextSettled(element: HTMLElement, shown: Settled, width: number, growing: boolean): Settled | null {
  if (shown.ends.length > 0 && width !== shown.width) return unsettled;
  if (!growing) return null;
  const rest = element.lastChild;
  if (!(rest instanceof Text)) return null;
  const range = document.createRange();
  range.selectNodeContents(rest);
  const end = settledEnd(rest.data, lineTops(range.getClientRects()), (offset) => characterTop(range, rest, offset), settleRule);
  if (end === null) return null;
  const text = shown.text + rest.data.slice(0, end);
  return { ends: [...shown.ends, text.length], text, width };
}

export function PlainParagraph({ text, growing }: { text: string; growing: boolean }) {
  const paragraph = useRef<HTMLParagraphElement>(null);
  // Lines read after a frame are set apart by the next frame's render of the growing text, not by a
  // render of their own: the card then renders once a frame. A join cannot wait (below).
  const pending = useRef<Settled | null>(null);
  const settled = useRef<Settled>(unsettled);
  const [, joinNow] = useReducer((count: number) => count + 1, 0);
  if (pending.current) {
    settled.current = pending.current;
    pending.current = null;
  }
  const pieces = growing ? settledPieces(text, settled.current.ends, settled.current.text) : null;
  const shown = useRef<Settled>(unsettled);
  const stillGrowing = useRef(growing);

  useLayoutEffect(() => {
    shown.current = pieces ? settled.current : unsettled;
    stillGrowing.current = growing;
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
      const next = waiting ? (waiting.ends.length > 0 && width !== waiting.width ? unsettled : null) : nextSettled(element, shown.current, width, stillGrowing.current);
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
          {pieces.settled.map((piece, index) => (
            <SettledLines key={index} text={piece} />
          ))}
          {pieces.rest}
        </>
      ) : (
        text
      )}
    </p>
  );
}
