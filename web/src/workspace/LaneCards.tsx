// The cards of one conversation lane: one item card per laid-out item, each told how it enters,
// where it goes and how it leaves. Cards are memoised; the callbacks handed down are stable.
import { AnimatePresence } from "motion/react";
import { ItemCard } from "../cards/ItemCard";
import type { ItemCardProps } from "../cards/itemCardProps";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import type { BoardItem } from "../records/boardItem";
import type { Participant } from "../records/workspace";
import { isEmptyReplyShell } from "../turns/sendFaults";
import type { MediaPromotion, SendPromotion } from "../turns/sendFlight";
import type { EntryOrigin } from "../turns/turnEnvironment";
import { cardMotion, isArrivingReply, isOwnMessage, mentionPoseAbove } from "./cardMotion";
import type { ComposerFrame } from "./composerFrame";
import type { StageFrame } from "./readingPanel";
import type { SeenItemIds } from "./shownItems";

export interface LaneFlight {
  sendPromotion: SendPromotion<BoardItem> | null;
  mediaPromotions: readonly MediaPromotion[];
  entryOrigins: ReadonlyMap<string, EntryOrigin>;
  heldReplyId: string | null;
  /** The reply held in the previous render: it rises now that its message has landed. */
  previousHeldReplyId: string | null;
}

export type LaneCardCallbacks = Pick<
  ItemCardProps,
  "onRetryMessage" | "onOpenConnectionSettings" | "onMentionChange" | "onSaveToLibrary" | "onClick" | "onDoubleClick"
>;

export interface LaneCardsProps {
  entries: readonly LayoutEntry[];
  items: BoardItem[];
  participants: Participant[];
  stageFrame: StageFrame | null;
  seen: SeenItemIds;
  flight: LaneFlight;
  composer: ComposerFrame;
  mention: { query: string | null; itemId: string | null };
  reducedMotion: boolean;
  documentVisible: boolean;
  callbacks: LaneCardCallbacks;
}

function poseOf(entry: LayoutEntry) {
  const { x, y, width, height, rotate, scale, opacity, zIndex, borderRadius } = entry;
  return { x, y, width, height, rotate, scale, opacity, zIndex, borderRadius };
}

export function LaneCards(props: LaneCardsProps) {
  const { flight, reducedMotion, composer, mention } = props;
  // Cards move by their own poses, never by layout animation: without presenceAffectsLayout the
  // presence context keeps its identity, so a lane's render does not render every motion
  // component inside every card.
  return (
    <AnimatePresence initial={false} presenceAffectsLayout={false}>
      {props.entries.map((entry) => {
        const promotion = flight.mediaPromotions.find((medium) => medium.nativeItemId === entry.id) ?? null;
        const flying = flight.sendPromotion?.id === entry.id || promotion !== null;
        const origin = flight.entryOrigins.get(entry.id);
        const drawnFlight = flying && origin?.type === "composer_promote" && !reducedMotion && props.documentVisible;
        const isNew = !props.seen.has(entry.id);
        const motion = cardMotion({
          pose: poseOf(entry),
          isNew,
          flying,
          flightOrigin: drawnFlight && origin ? origin : null,
          promotedMediumIndex: promotion?.index ?? null,
          heldReply: entry.id === flight.heldReplyId,
          arrivingReply: isArrivingReply({ isNew, wasHeld: entry.id === flight.previousHeldReplyId, flying, mine: isOwnMessage(entry) }),
          emptyReplyShell: isEmptyReplyShell(entry),
          silentShell: entry.conversationShellSilent === true,
          mentionPose: mention.query !== null && mention.itemId === entry.id ? mentionPoseAbove(composer) : null,
          composerResting: composer.entry,
          streamingReply: entry.generation?.status === "streaming",
          reducedMotion,
        });
        return (
          <ItemCard
            key={entry.id}
            item={entry}
            allItems={props.items}
            participants={props.participants}
            conversationStageFrame={props.stageFrame ?? undefined}
            isMentioned={mention.itemId === entry.id}
            isIdle={entry.isIdle === true}
            sendFlight={drawnFlight}
            suppressAttachmentVisual={flying}
            interactionDisabled={flying}
            viewerMode="orrin"
            initial={motion.initial}
            animate={motion.animate}
            transition={motion.transition}
            heightFollow={motion.heightFollow}
            exit={motion.exit}
            {...props.callbacks}
          />
        );
      })}
    </AnimatePresence>
  );
}
