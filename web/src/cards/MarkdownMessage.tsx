import { useMemo, useRef } from "react";
import { continueSplit, drawnBlocks, plainParagraphText, type BlockSplit } from "./markdownBlocks";
import { useMarkdownBlock } from "./markdownRenderer";
import { PlainParagraph } from "./PlainParagraph";

export type ImagePolicy = "inert" | "allow";

export type MarkdownMessageProps = {
  source: string;
  streaming?: boolean;
  imagePolicy?: ImagePolicy;
};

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
  const MarkdownBlock = useMarkdownBlock();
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
        ) : MarkdownBlock ? (
          <MarkdownBlock key={index} source={block} inertImages={inertImages} />
        ) : (
          // Its place held, unseen, until the renderer is in.
          <p key={index} className="invisible whitespace-pre-wrap">
            {block}
          </p>
        ),
      )}
    </div>
  );
}
