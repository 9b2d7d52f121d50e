// A message's text: Markdown when it is all text, otherwise block by block with mentions and
// numbered citations.
import type { ReactNode } from "react";
import type { GrowingText } from "../../lib/growingText";
import type { ContentBlock } from "../../records/contentBlock";
import type { ConversationViewItem } from "../../records/conversationItem";
import { participantDisplayName } from "../../records/participantNames";
import type { Participant } from "../../records/workspace";
import { MarkdownMessage } from "../MarkdownMessage";
import { isStreamingItem, useStreamedReply, withStreamedReply } from "./streamedReply";
import { StreamingCaret } from "./TurnIndicators";
import { markdownSource, messageText } from "./turnDerivations";

export interface TurnTextProps {
  item: ConversationViewItem;
  /** The Markdown to draw, or null when the blocks are drawn one by one. */
  source: string | GrowingText | null;
  text: string;
  isYou: boolean;
  streaming: boolean;
  reducedMotion: boolean;
  participants: readonly Participant[];
  onEvidenceOpen?: (sourceId: string, locatorId: string) => void;
}

function Mention({ participant }: { participant: Participant | undefined }) {
  if (!participant) {
    return (
      <span className="underline underline-offset-2" title="Unknown participant">
        @Unknown participant
      </span>
    );
  }
  return (
    <span className="underline underline-offset-2" title={`${participant.canonicalName} · ${participant.role}`}>
      @{participantDisplayName(participant)}
      <span className="sr-only">{`, ${participant.canonicalName}, ${participant.role}`}</span>
    </span>
  );
}

function blockParts(props: TurnTextProps, blocks: readonly ContentBlock[]): ReactNode[] {
  let citation = 0;
  return blocks.map((block, index) => {
    switch (block.type) {
      case "text":
        return <span key={block.id}>{block.text}</span>;
      case "mention":
        return <Mention key={block.id} participant={props.participants.find((entry) => entry.id === block.participantId)} />;
      case "evidence": {
        citation += 1;
        const number = citation;
        if (!props.onEvidenceOpen) {
          return (
            <span key={block.id} className="mx-0.5 text-[10px] font-semibold text-ink-secondary">
              {number}
            </span>
          );
        }
        return (
          <button
            key={block.id}
            type="button"
            id={`citation-${props.item.id}-${index}`}
            aria-label={`Inspect source ${number}`}
            className="mx-0.5 inline-flex h-[18px] w-[18px] items-center justify-center rounded-full bg-surface-paper-soft align-[0.1em] text-[10px] font-semibold text-ink-secondary focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-accent"
            onClick={(event) => {
              event.stopPropagation();
              props.onEvidenceOpen?.(block.evidenceSourceId, block.locatorId);
            }}
          >
            {number}
          </button>
        );
      }
      default:
        return null;
    }
  });
}

export function TurnText(props: TurnTextProps) {
  if (props.source !== null) {
    return <MarkdownMessage source={props.source} streaming={props.streaming} imagePolicy={props.isYou ? "allow" : "inert"} />;
  }
  const blocks = props.item.blocks ?? [];
  return (
    <>
      {blocks.length > 0 ? blockParts(props, blocks) : props.text}
      {props.streaming && <StreamingCaret reducedMotion={props.reducedMotion} />}
    </>
  );
}

/**
 * The text as it stands: while the reply streams, what the stream has written so far, read from
 * its store, so each frame renders this text and not the card around it.
 */
export function ShownTurnText(props: TurnTextProps) {
  const reply = useStreamedReply(isStreamingItem(props.item) ? props.item.id : null);
  const item = withStreamedReply(props.item, reply);
  if (item === props.item) return <TurnText {...props} />;
  return <TurnText {...props} item={item} source={reply?.growing ?? markdownSource(item)} text={messageText(item)} />;
}
