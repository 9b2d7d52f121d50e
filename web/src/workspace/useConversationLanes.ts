// The lanes of the conversation surface: the shown items and their layout, grouped per lane, each
// lane's height and scroll range, the camera over the lanes, the followed end of the conversation
// and the slide of the active lane while a sent message flies in.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type RefObject } from "react";
import { useStableValue } from "../lib/stableValues";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import { useBoardLayout } from "../layout/useBoardLayout";
import type { BoardItem } from "../records/boardItem";
import { conversationLaneView, type DeckInputs } from "./conversationLaneView";
import { listCameraStride } from "./conversationSwitch";
import { restoreReadingPosition } from "./conversationViewState";
import type { LaneFlight } from "./LaneCards";
import { followMove, type FollowedLayout } from "./laneScroll";
import type { MeasureEpoch } from "./measureEpoch";
import type { WorkspaceLayout } from "./readingPanel";
import { createProjectionCache, createSeenItemIds, flyingTurnId, heldReplyId, shownItems } from "./shownItems";
import { createStreamedTail, useTailedContainer } from "./streamedTail";
import { useLaneSlide } from "./useLaneSlide";
import type { WorkspaceControllerView } from "./workspaceControllerView";

export function useConversationLanes(options: {
  controller: WorkspaceControllerView;
  initialItems: readonly BoardItem[];
  mentionQuery: string | null;
  layout: WorkspaceLayout;
  panelLeft: number;
  epoch: MeasureEpoch;
  scroller: RefObject<HTMLDivElement | null>;
  /** The deck, the split view and the switch as the lanes see them. */
  deck: DeckInputs;
  reducedMotion: boolean;
  /** The composer is hopping to another conversation: the scroll moves in one step. */
  hopping: boolean;
  /** While a focus or the media strip is open: the card zoomed onto and the scroll offset saved when it opened. */
  zoomTargetId: string | null;
  overlayScrollTop: number;
}) {
  const { controller, initialItems, layout, panelLeft, epoch, scroller, deck, reducedMotion } = options;
  const { viewport, turns, activeWorkspaceId: activeId, items } = controller;
  const W = viewport.width;
  const H = viewport.height;
  const flight = turns.flight;
  const sending = flight.isFlying();

  // Shown items and their layout.
  const [project] = useState(createProjectionCache);
  const [seen] = useState(() => createSeenItemIds(initialItems));
  const shownIds = useMemo(() => new Set(controller.shownConversations.map((workspace) => workspace.id)), [controller.shownConversations]);
  const flyingTurn = flyingTurnId(flight.sendPromotion, flight.mediaPromotions);
  const { filtered, shown } = useMemo(
    () => shownItems({ items, shownConversationIds: shownIds, mentionQuery: options.mentionQuery, flyingTurnId: flyingTurn, project }),
    [items, shownIds, options.mentionQuery, flyingTurn, project],
  );
  const heldReply = heldReplyId(filtered, flyingTurn);
  const previousHeldReply = useRef<string | null>(null);
  const board = useBoardLayout(shown, activeId, W, H, options.overlayScrollTop, controller.shownConversations, options.zoomTargetId, controller.composerReserves, panelLeft, heldReply, epoch.getEpoch());
  useEffect(() => {
    previousHeldReply.current = heldReply;
    seen.remember(items);
    seen.remember(shown);
  });

  const conversationIds = useMemo(() => controller.shownConversations.map((workspace) => workspace.id), [controller.shownConversations]);
  const keptLanes = useRef(new Map<string, LayoutEntry[]>());
  const lanes = useMemo(() => {
    const grouped = new Map<string, LayoutEntry[]>(conversationIds.map((id) => [id, []]));
    for (const entry of board.layout) grouped.get(entry.workspaceId)?.push(entry);
    // A lane whose entries are all the same keeps its list, so its memoised view skips the render.
    for (const [id, entries] of grouped) {
      const kept = keptLanes.current.get(id);
      if (kept && kept.length === entries.length && kept.every((entry, index) => entry === entries[index])) grouped.set(id, kept);
    }
    keptLanes.current = grouped;
    return grouped;
  }, [board.layout, conversationIds]);
  const { conversationView } = controller;
  const laneView = useMemo(
    () =>
      conversationLaneView({
        entries: board.layout,
        layoutTotalHeight: board.totalHeight,
        layoutActiveHeight: board.activeWorkspaceHeight,
        conversations: controller.shownConversations,
        items,
        reserves: controller.composerReserves,
        viewport,
        world: layout.world,
        readingPanelLeft: panelLeft,
        columnLayout: layout.column,
        activeWorkspaceId: activeId,
        tailHold: controller.tailHold,
        deck,
        restoreScroll: (id, max) => restoreReadingPosition(conversationView, id, max, board.layout),
      }),
    [board, controller.shownConversations, items, controller.composerReserves, viewport, layout.world, panelLeft, layout.column, activeId, controller.tailHold, conversationView, deck],
  );
  const maxScroll = laneView.lanes.get(activeId)?.maxScroll ?? 0;
  const activeLaneHeight = laneView.activeLaneHeight;
  const { laneScroll } = controller;
  useLayoutEffect(() => laneScroll.setLaneMaxScroll(maxScroll), [laneScroll, maxScroll]);
  const attachScroller = useCallback(
    (element: HTMLDivElement | null) => {
      scroller.current = element;
      laneScroll.attach(element);
    },
    [laneScroll],
  );
  const stride = listCameraStride(H);

  // Reading position: the end of the conversation is followed while the reader is near it.
  const following = controller.readingMode === "following";
  const deckClosed = deck.deckClosed && !deck.switching;
  const laneFlight = useStableValue<LaneFlight>({
    sendPromotion: flight.sendPromotion,
    mediaPromotions: flight.mediaPromotions,
    entryOrigins: turns.state.entryOrigins,
    heldReplyId: heldReply,
    previousHeldReplyId: previousHeldReply.current,
  });
  const laneSlide = useLaneSlide({ flying: sending, following, maxScroll, activeId, scroller, reducedMotion });
  // After the slide, so a landing flight has put the scroll where the lane slid to.
  const followed: FollowedLayout = {
    laneId: activeId,
    end: maxScroll,
    following,
    deckClosed,
    flying: sending,
    replyRunning: turns.runningReply() !== null,
    instant: reducedMotion || options.hopping,
  };
  const lastFollowed = useRef<FollowedLayout | null>(null);
  useLayoutEffect(() => {
    const move = followMove(lastFollowed.current, followed);
    lastFollowed.current = followed;
    if (move !== "none") laneScroll.follow(maxScroll, move === "jump");
  });
  // A streaming reply grows past the layout between renders; the scroller's content grows with it.
  const [streamedTail] = useState(createStreamedTail);
  const tailed = useTailedContainer({
    tail: streamedTail,
    activeWorkspaceId: activeId,
    containerHeight: laneView.containerHeight,
    maxScroll,
    following: following && deckClosed,
    sending,
    setLaneMaxScroll: laneScroll.setLaneMaxScroll,
    followEnd: (end) => laneScroll.follow(end, true),
  });

  return { shown, entries: board.layout, zoomTransform: board.zoomTransform, seen, lanes, laneView, maxScroll, activeLaneHeight, attachScroller, stride, laneFlight, laneSlide, streamedTail, tailed };
}
