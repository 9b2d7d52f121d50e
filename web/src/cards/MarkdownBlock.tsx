// The Markdown renderer: react-markdown and its parsers, most of the page's script, in a chunk of
// their own that markdownRenderer.ts loads beside the first screen.
import { memo, useCallback, useEffect, useRef, useState, type PointerEvent, type ReactNode } from "react";
import Markdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { Check, Copy } from "lucide-react";
import { hardLineBreaks } from "./hardLineBreaks";
import { codeCopiedResetMs, codeCopyText } from "./codeCopy";

const remarkPlugins = [remarkGfm, hardLineBreaks];

// Presses inside tables, code and links belong to them, not to the card.
function stopPointerDown(event: PointerEvent<HTMLElement>): void {
  event.stopPropagation();
}

export function MarkdownCodeBlock({ children }: { children?: ReactNode }) {
  const [copied, setCopied] = useState(false);
  const preRef = useRef<HTMLPreElement>(null);
  const resetTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(
    () => () => {
      if (resetTimer.current !== null) clearTimeout(resetTimer.current);
    },
    [],
  );

  const copy = useCallback((event: { stopPropagation: () => void }) => {
    event.stopPropagation();
    const text = preRef.current?.textContent ?? "";
    if (text === "") return;
    const clipboard = typeof navigator === "undefined" ? undefined : navigator.clipboard;
    if (!clipboard) return;
    clipboard.writeText(codeCopyText(text)).then(
      () => {
        setCopied(true);
        if (resetTimer.current !== null) clearTimeout(resetTimer.current);
        resetTimer.current = setTimeout(() => {
          resetTimer.current = null;
          setCopied(false);
        }, codeCopiedResetMs);
      },
      () => {
        // A refused write changes nothing.
      },
    );
  }, []);

  return (
    <div className="pw-md-code">
      <section
        aria-label="Scrollable code block"
        className="overflow-x-auto outline-none focus-visible:shadow-focus-ring [&::-webkit-scrollbar]:hidden"
        style={{ scrollbarWidth: "none" }}
        tabIndex={0}
        onPointerDown={stopPointerDown}
      >
        <pre ref={preRef} style={{ overflowX: "visible" }}>
          {children}
        </pre>
      </section>
      <button
        type="button"
        className="pw-md-code-copy group motion-reduce:transition-none!"
        aria-label="Copy code to clipboard"
        title={copied ? "Copied" : "Copy"}
        // A 44 px hit area around the small visible pill.
        style={{ top: 0, right: 0, width: 44, height: 44, background: "transparent", boxShadow: "none" }}
        onPointerDown={stopPointerDown}
        onClick={copy}
      >
        <span
          aria-hidden="true"
          className="absolute top-[6px] right-[6px] flex h-[22px] w-[22px] items-center justify-center rounded-pill bg-surface-paper shadow-resting group-focus-visible:shadow-focus-ring"
        >
          {copied ? <Check size={13} /> : <Copy size={13} />}
        </span>
      </button>
      <span className="sr-only" role="status" aria-live="polite" aria-atomic="true">
        {copied ? "Code copied to clipboard." : ""}
      </span>
    </div>
  );
}

const sharedComponents: Components = {
  table({ children }) {
    return (
      <section
        className="pw-md-table outline-none focus-visible:shadow-focus-ring"
        aria-label="Scrollable data table"
        tabIndex={0}
        onPointerDown={stopPointerDown}
      >
        <table>{children}</table>
      </section>
    );
  },
  pre({ children }) {
    return <MarkdownCodeBlock>{children}</MarkdownCodeBlock>;
  },
  a({ href, title, children }) {
    return (
      <a
        // The address filter empties unsafe addresses; an empty one is no link at all.
        href={href ? href : undefined}
        title={title}
        target="_blank"
        rel="noopener noreferrer"
        className="motion-reduce:transition-none!"
        onPointerDown={stopPointerDown}
      >
        {children}
      </a>
    );
  },
};

const inertComponents: Components = {
  ...sharedComponents,
  img({ alt }) {
    return alt ? <span>{alt}</span> : null;
  },
};

export const MarkdownBlock = memo(function MarkdownBlock({
  source,
  inertImages,
}: {
  source: string;
  inertImages: boolean;
}) {
  return (
    <Markdown remarkPlugins={remarkPlugins} components={inertImages ? inertComponents : sharedComponents}>
      {source}
    </Markdown>
  );
});
