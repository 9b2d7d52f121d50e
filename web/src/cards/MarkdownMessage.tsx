import { memo, useCallback, useEffect, useMemo, useRef, useState, type PointerEvent, type ReactNode } from "react";
import Markdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { Check, Copy } from "lucide-react";
import { hardLineBreaks } from "./hardLineBreaks";
import { continueSplit, drawnBlocks, plainParagraphText, type BlockSplit } from "./markdownBlocks";
import { PlainParagraph } from "./PlainParagraph";
import { codeCopiedResetMs, codeCopyText } from "./codeCopy";

export type ImagePolicy = "inert" | "allow";

export type MarkdownMessageProps = {
  source: string;
  streaming?: boolean;
  imagePolicy?: ImagePolicy;
};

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

export function MarkdownMessage({ source, streaming = false, imagePolicy = "inert" }: MarkdownMessageProps) {
  // A streaming reply only grows: the split resumes at its last block instead of the start.
  const split = useRef<BlockSplit | null>(null);
  const { blocks, plainLast } = useMemo(() => {
    split.current = continueSplit(split.current, source);
    const drawn = drawnBlocks(split.current, streaming);
    const last = drawn.at(-1);
    // A last paragraph without Markdown stays drawn as it streamed, so the reply's end parses nothing.
    return { blocks: drawn, plainLast: last !== undefined ? plainParagraphText(last) : null };
  }, [source, streaming]);
  const inertImages = imagePolicy === "inert";
  return (
    <div className={streaming ? "pw-md pw-md--streaming" : "pw-md"}>
      {streaming ? (
        <span className="pw-md-status sr-only" role="status">
          Still writing the reply
        </span>
      ) : null}
      {blocks.map((block, index) =>
        plainLast !== null && index === blocks.length - 1 ? (
          <PlainParagraph key={index} text={plainLast} growing={streaming} />
        ) : (
          <MarkdownBlock key={index} source={block} inertImages={inertImages} />
        ),
      )}
    </div>
  );
}
