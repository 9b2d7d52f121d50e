// "quote": a quotation and who said it, edited in place after a double-click.
import { useEffect, useState } from "react";
import type { BoardItem } from "../../records/boardItem";
import { WidgetTapArea } from "../frame/pressIsolation";
import { WidgetPaper, widgetMonoFont } from "../frame/widgetSurfaces";

type Props = { item: BoardItem; onUpdate: (patch: Partial<BoardItem>) => void };

export const quoteAccent = "#c4b5fd";
export const defaultQuote = "You are not behind. You are running a different operating system, and it boots on its own clock.";
export const defaultAttribution = "— a friend";

export function QuoteWidget({ item, onUpdate }: Props) {
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(item.quoteText ?? defaultQuote);
  const [attribution, setAttribution] = useState(item.quoteAttribution ?? defaultAttribution);
  useEffect(() => setText(item.quoteText ?? defaultQuote), [item.quoteText]);
  useEffect(() => setAttribution(item.quoteAttribution ?? defaultAttribution), [item.quoteAttribution]);
  // An emptied quote shows the default dimmed, so the card never reads as blank.
  const empty = (item.quoteText ?? defaultQuote).trim() === "";
  const shown = empty ? defaultQuote : (item.quoteText ?? defaultQuote);
  const stopKeys = (event: React.KeyboardEvent) => event.stopPropagation();

  return (
    <WidgetPaper className="relative">
      <span aria-hidden className="pointer-events-none absolute left-3 top-0 text-[70px] leading-none" style={{ fontFamily: "Georgia, serif", color: `${quoteAccent}22` }}>
        “
      </span>
      {editing ? (
        <div className="flex h-full flex-col gap-2 p-4" onKeyDown={stopKeys}>
          <textarea
            aria-label="quote"
            rows={4}
            autoFocus
            value={text}
            onChange={(event) => setText(event.target.value)}
            onBlur={() => onUpdate({ quoteText: text })}
            className="w-full resize-none rounded-[10px] border border-ink-page-line bg-transparent p-2 text-[14px] italic text-ink-primary"
          />
          <input
            aria-label="attribution"
            placeholder="— attribution"
            value={attribution}
            onChange={(event) => setAttribution(event.target.value)}
            onBlur={() => {
              onUpdate({ quoteAttribution: attribution });
              setEditing(false);
            }}
            className="w-full rounded-[10px] border border-ink-page-line bg-transparent px-2 py-1 text-[12px] text-ink-primary"
            style={{ fontFamily: widgetMonoFont }}
          />
        </div>
      ) : (
        <WidgetTapArea onDoubleClick={() => setEditing(true)} className="flex h-full flex-col justify-center p-5">
          <button type="button" aria-label="edit quote" className="sr-only focus:not-sr-only" onClick={() => setEditing(true)}>
            edit quote
          </button>
          <p data-quote-text data-dimmed={empty || undefined} className={`text-[15px] font-semibold italic tracking-[-0.005em] ${empty ? "text-ink-secondary" : "text-ink-primary"}`}>
            {shown}
          </p>
          <p className="mt-3 text-[12px] font-semibold text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
            {item.quoteAttribution ?? defaultAttribution}
          </p>
        </WidgetTapArea>
      )}
    </WidgetPaper>
  );
}
