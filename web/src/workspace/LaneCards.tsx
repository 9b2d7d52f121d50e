// The cards of one conversation lane: one item card per laid-out item, each told how it enters,
// where it goes and how it leaves. Cards are memoised; the callbacks handed down are stable. A
// streaming reply's card draws the text streamed so far by itself, without a render of the lane;
// once its height follows, not even the card renders: its text does, and its height follows.
import { AnimatePresence } from "motion/react";
import { memo, useCallback, useLayoutEffect, useMemo, useRef, type MouseEvent } from "react";
import { ItemCard } from "../cards/ItemCard";
import { isStreamingItem } from "../cards/turn/streamedReply";
import type { ItemCardProps, SearchMatchState } from "../cards/itemCardProps";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import type { BoardItem } from "../records/boardItem";
import type { Participant } from "../records/workspace";
import { useConversationView } from "../ui/theme/useConversationView";
import { isEmptyReplyShell } from "../turns/sendFaults";
import type { MediaPromotion, SendPromotion } from "../turns/sendFlight";
import type { EntryOrigin } from "../turns/turnEnvironment";
import { boundTurnCallbacks, type TurnCardActions } from "./cardBindings";
import { cardMotion, heightFollowOf, isArrivingReply, isOwnMessage, mentionPoseAbove } from "./cardMotion";
import { cardOverlayOf, type LaneOverlay } from "./cardOverlay";
import type { ComposerFrame } from "./composerFrame";
import type { StageFrame } from "./readingPanel";
import type { SeenItemIds } from "./shownItems";
import { streamedOverhang, useStreamedEntry } from "./streamedEntry";
import type { StreamedTail } from "./streamedTail";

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
  "onRetryMessage" | "onOpenConnectionSettings" | "onMentionChange" | "onSaveToLibrary" | "onEvidenceOpen" | "onToolDecision" | "onClick" | "onDoubleClick"
> & {
  /** Bound to each card by what it shows of its turn. */
  turnActions: TurnCardActions;
  /** A click on a search result's card: the search goes to it. */
  onSearchResultClick(itemId: string): void;
  /** Any other click on a card: it closes a focus or changes the selection. */
  onCardClick(item: LayoutEntry, event: MouseEvent<HTMLElement>): void;
  /** A double-click or double tap: the media strip on a medium, else the spatial focus. */
  openFromCard(item: LayoutEntry): void;
};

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
  /** The in-chat search's mark of each result's card. */
  searchMarks: ReadonlyMap<string, SearchMatchState>;
  /** The focus, strip, comparison and selection as this lane's cards see them. */
  overlay: LaneOverlay;
  tail: StreamedTail;
}

type LaneCardProps = Omit<LaneCardsProps, "entries"> & { laid: LayoutEntry };

function poseOf(entry: LayoutEntry) {
  const { x, y, width, height, rotate, scale, opacity, zIndex, borderRadius } = entry;
  return { x, y, width, height, rotate, scale, opacity, zIndex, borderRadius };
}

/** One card: while its reply streams, it follows the streamed text and tells the lane how far it reaches. */
function LaneCardView(props: LaneCardProps) {
  const { laid, flight, reducedMotion, composer, mention } = props;
  const [view] = useConversationView();
  const promotion = flight.mediaPromotions.find((medium) => medium.nativeItemId === laid.id) ?? null;
  const flying = flight.sendPromotion?.id === laid.id || promotion !== null;
  const origin = flight.entryOrigins.get(laid.id);
  const drawnFlight = flying && origin?.type === "composer_promote" && !reducedMotion && props.documentVisible;
  const flightOrigin = drawnFlight && origin ? origin : null;
  const isNew = !props.seen.has(laid.id);
  const streamingReply = isStreamingItem(laid);
  const arrivingReply = isArrivingReply({ isNew, wasHeld: laid.id === flight.previousHeldReplyId, flying, mine: isOwnMessage(laid) });
  const heightFollow = heightFollowOf({ streamingReply, reducedMotion, arrivingReply, flightOrigin, isNew });
  const { entry, heightTarget } = useStreamedEntry(laid, heightFollow !== undefined, view);
  const reach = props.tail.of(laid.workspaceId);
  const reported = useRef(false);
  const report = useCallback(
    (overhang: number) => {
      if (overhang === 0 && !reported.current) return;
      reach.set(overhang);
      reported.current = overhang > 0;
    },
    [reach],
  );
  useLayoutEffect(
    () => () => {
      if (reported.current) reach.set(0);
    },
    [reach],
  );
  const laidHeight = useRef(laid.height);
  useLayoutEffect(() => {
    laidHeight.current = laid.height;
  });
  // A card whose height springs after its text reaches only as far as it is drawn: a lane that
  // reached as far as the text would put the reader's end below a card still growing toward it.
  const reportDrawn = useCallback((height: number) => report(Math.max(0, height - laidHeight.current)), [report]);

  // The card's own click and double-click below replace the bare ones among the callbacks.
  const { turnActions, onSearchResultClick, onCardClick, openFromCard, ...callbacks } = props.callbacks;
  const bound = useMemo(() => boundTurnCallbacks(laid, turnActions), [laid, turnActions]);
  const searchMatchState = props.searchMarks.get(laid.id);
  const opening = useMemo(() => {
    const click: ItemCardProps["onClick"] = (event) => {
      event.stopPropagation();
      if (searchMatchState) onSearchResultClick(laid.id);
      else onCardClick(laid, event);
    };
    const doubleClick: ItemCardProps["onDoubleClick"] = (event) => {
      event.stopPropagation();
      openFromCard(laid);
    };
    return { click, doubleClick, open: () => openFromCard(laid) };
  }, [searchMatchState, onSearchResultClick, onCardClick, openFromCard, laid]);
  const overlay = cardOverlayOf(laid, props.overlay, searchMatchState !== undefined);
  const motion = cardMotion({
    pose: poseOf(entry),
    isNew,
    flying,
    flightOrigin,
    promotedMediumIndex: promotion?.index ?? null,
    heldReply: entry.id === flight.heldReplyId,
    arrivingReply,
    emptyReplyShell: isEmptyReplyShell(entry),
    silentShell: entry.conversationShellSilent === true,
    mentionPose: mention.query !== null && mention.itemId === entry.id ? mentionPoseAbove(composer) : null,
    composerResting: composer.entry,
    streamingReply,
    reducedMotion,
    overlay: overlay.motion,
  });
  const followsHeight = motion.heightFollow !== undefined;
  const overhang = streamedOverhang(laid, entry);
  useLayoutEffect(() => {
    if (!followsHeight) report(overhang);
  }, [followsHeight, overhang, report]);
  return (
    <ItemCard
      item={entry}
      allItems={props.items}
      participants={props.participants}
      conversationStageFrame={props.stageFrame ?? undefined}
      isMentioned={mention.itemId === entry.id}
      searchMatchState={searchMatchState}
      isIdle={entry.isIdle === true}
      sendFlight={drawnFlight}
      suppressAttachmentVisual={flying}
      interactionDisabled={flying || overlay.interactionDisabled}
      viewerMode="orrin"
      initial={motion.initial}
      animate={motion.animate}
      transition={motion.transition}
      heightFollow={motion.heightFollow}
      heightTarget={heightTarget}
      onHeightDrawn={reportDrawn}
      exit={motion.exit}
      {...callbacks}
      {...overlay.props}
      onClick={opening.click}
      onDoubleClick={opening.doubleClick}
      onSpatialOpen={opening.open}
      {...bound}
    />
  );
}

const LaneCard = memo(LaneCardView);

export function LaneCards(props: LaneCardsProps) {
  const { entries, ...shared } = props;
  // Cards move by their own poses, never by layout animation: without presenceAffectsLayout the
  // presence context keeps its identity, so a lane's render does not render every motion
  // component inside every card.
  return (
    <AnimatePresence initial={false} presenceAffectsLayout={false}>
      {entries.map((entry) => (
        <LaneCard key={entry.id} laid={entry} {...shared} />
      ))}
    </AnimatePresence>
  );
}
