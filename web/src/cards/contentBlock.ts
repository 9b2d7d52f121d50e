// The elements of a turn's or board item's content.
import type { MediaReference } from "../composer/mediaReference";
import type { Inquiry, InquiryAnswer } from "../connections/inquiryTypes";

export interface TextBlock { id: string; type: "text"; text: string }
export interface MentionBlock { id: string; type: "mention"; participantId: string }
export interface MediaBlock { id: string; type: "media"; media: MediaReference }
export interface EvidenceBlock { id: string; type: "evidence"; evidenceSourceId: string; locatorId: string }
export interface InquiryBlock { id: string; type: "inquiry"; inquiry: Inquiry }
export interface InquiryAnswerBlock {
  id: string;
  type: "inquiry-answer";
  answer: Pick<InquiryAnswer, "disposition" | "answers"> & Partial<InquiryAnswer>;
}
export interface TombstoneBlock {
  id: string;
  type: "tombstone";
  deletionId: string;
  nativeItemId: string;
  originalBlocks: ContentBlock[];
  originalLabel: string;
  deletedAt: string;
  deletedBy: string;
  recoverable: boolean;
}

export type ContentBlock =
  | TextBlock
  | MentionBlock
  | MediaBlock
  | EvidenceBlock
  | InquiryBlock
  | InquiryAnswerBlock
  | TombstoneBlock;

export type ContentBlockType = ContentBlock["type"];
