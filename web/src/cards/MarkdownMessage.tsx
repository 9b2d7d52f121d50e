import { memo, useMemo, useRef } from "react";
import type { GrowingText } from "../lib/growingText";
import { continueSplit, drawnBlocks, drawsOpenLine, type BlockSplit } from "./markdownBlocks";
import type { MarkdownBlock as MarkdownBlockRenderer } from "./MarkdownBlock";
import { useMarkdownBlock } from "./markdownRenderer";
import { PlainParagraph, type ParagraphText } from "./PlainParagraph";
import { plainParagraphText } from "./plainText";

export type ImagePolicy = "inert" | "allow";

export type MarkdownMessageProps = {
  /** A streaming reply's text may come as a growing text, read on from where the last frame left it. */
  source: string | GrowingText;
  streaming?: boolean;
  imagePolicy?: ImagePolicy;
};

// Blocks are drawn in runs of this many. A frame renders the run its text grows in; the runs
// before it keep their blocks, so a long reply's frame does not make an element for every block.
const runLength = 32;

interface BlockRunProps {
  blocks: readonly string[];
  /** The blocks drawn: an open line drawn apart is the last, beyond `blocks`. */
  count: number;
  from: number;
  to: number;
  /** The last block's text when it is a paragraph without Markdown. */
  plainLast: ParagraphText | null;
  streaming: boolean;
  inertImages: boolean;
  MarkdownBlock: typeof MarkdownBlockRenderer | null;
}

function sameRun(before: BlockRunProps, after: BlockRunProps): boolean {
  if (
    before.from !== after.from ||
    before.to !== after.to ||
    before.plainLast !== after.plainLast ||
    before.streaming !== after.streaming ||
    before.inertImages !== after.inertImages ||
    before.MarkdownBlock !== after.MarkdownBlock ||
    (before.count === before.to) !== (after.count === after.to)
  ) {
    return false;
  }
  for (let index = after.from; index < after.to; index += 1) if (before.blocks[index] !== after.blocks[index]) return false;
  return true;
}

// Its blocks are the message's own children, as though no run stood between them.
const BlockRun = memo(function BlockRun({ blocks, count, from, to, plainLast, streaming, inertImages, MarkdownBlock }: BlockRunProps) {
  const drawn = [];
  for (let index = from; index < to; index += 1) {
    const block = blocks[index];
    drawn.push(
      plainLast !== null && index === count - 1 ? (
        <PlainParagraph key={index} text={plainLast} growing={streaming} />
      ) : MarkdownBlock ? (
        <MarkdownBlock key={index} source={block} inertImages={inertImages} />
      ) : (
        // Its place held, unseen, until the renderer is in.
        <p key={index} className="invisible whitespace-pre-wrap">
          {block}
        </p>
      ),
    );
  }
  return <>{drawn}</>;
}, sameRun);

export function MarkdownMessage({ source, streaming = false, imagePolicy = "inert" }: MarkdownMessageProps) {
  // A streaming reply only grows: the split resumes at its last block instead of the start.
  const split = useRef<BlockSplit | null>(null);
  const { blocks, count, plainLast } = useMemo(() => {
    const next = continueSplit(split.current, source);
    split.current = next;
    const drawn = drawnBlocks(next, streaming);
    if (next.openLine !== null && drawsOpenLine(next) && typeof source !== "string") {
      return { blocks: drawn, count: drawn.length + 1, plainLast: { text: source, start: next.openLine } };
    }
    const last = drawn.at(-1);
    // A last paragraph without Markdown stays drawn as it streamed, so the reply's end parses nothing.
    return { blocks: drawn, count: drawn.length, plainLast: last !== undefined ? plainParagraphText(last) : null };
  }, [source, streaming]);
  const inertImages = imagePolicy === "inert";
  const MarkdownBlock = useMarkdownBlock();
  const runs = [];
  for (let from = 0; from < count; from += runLength) {
    const to = Math.min(count, from + runLength);
    runs.push(
      <BlockRun
        key={from}
        blocks={blocks}
        count={count}
        from={from}
        to={to}
        plainLast={to === count ? plainLast : null}
        streaming={streaming}
        inertImages={inertImages}
        MarkdownBlock={MarkdownBlock}
      />,
    );
  }
  return (
    <div className={streaming ? "pw-md pw-md--streaming" : "pw-md"}>
      {streaming ? (
        <span className="pw-md-status sr-only" role="status">
          Still writing the reply
        </span>
      ) : null}
      {runs}
    </div>
  );
}
