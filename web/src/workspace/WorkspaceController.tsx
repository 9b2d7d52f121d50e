// The application's one workspace component, the controller: it owns the items and workspaces for
// the life of the page (useWorkspaceController) and wires them to the surfaces that draw them,
// layer over layer: the frame with the storage banner (WorkspaceOverlays), the scroller
// (ConversationScroller) and its canvas of lanes (ConversationSurface), the chrome over them
// (WorkspaceChrome), the sheets and the bottom shade (WorkspaceOverlays), the deck's split-view
// layers (DeckSurface), the spatial focus, the media strip and the comparison (useFocusOverlays,
// their controls in FocusSurface), the composer group (ConversationSurface) and the library page
// (LibrarySurface), with the tab's board state, item removal, the lasso and the keys beside them
// (useSelectionAndBoards). It draws nothing itself.
import { useMotionValue } from "motion/react";
import { useEffect, useMemo, useRef, useState, type MouseEvent } from "react";
import { shallowEqual, useStableCallbacks, useStableValue } from "../lib/stableValues";
import type { MediaPlaneHandle } from "../media/ConversationMediaPlane";
import type { BoardItem } from "../records/boardItem";
import { saveToLibrary } from "../store/libraryEntries";
import { systemFrames, systemTimers } from "../turns/ports";
import { panelRect } from "../ui/geometry";
import { browserClosed } from "../composer/mediaMenuState";
import { closedComposerSurface, resolveInteractionOwnership, type ComposerSurface } from "../ui/interactionOwnership";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { useComposerLift } from "./ComposerCard";
import { composerFrame, type ComposerFrame } from "./composerFrame";
import { composerWidth } from "./composerReserve";
import { ComposerGroup, ConversationCanvas } from "./ConversationSurface";
import { ConversationScroller } from "./ConversationScroller";
import { FocusSurface } from "./FocusSurface";
import { createFileDrop } from "./fileDrop";
import type { LaneCardCallbacks } from "./LaneCards";
import { useMeasureEpoch } from "./measureEpoch";
import { LibrarySurface } from "./LibrarySurface";
import { readingPanelLeft, stageFrame, workspaceLayout } from "./readingPanel";
import { useComposerPortal } from "./useComposerPortal";
import { useSendViewBinding } from "./useSendViewBinding";
import { useConversationLanes } from "./useConversationLanes";
import { useConversationMoves } from "./useConversationMoves";
import { DeckSurface } from "./DeckSurface";
import { useConversationOperations } from "./useConversationOperations";
import { useConversationSearch } from "./useConversationSearch";
import { useDeveloperProbes } from "./useDeveloperProbes";
import { useFocusOverlays, useFocusStage } from "./useFocusOverlays";
import type { OverlayBlockers } from "./spatialFocusState";
import { jumpToEdge } from "./laneScroll";
import { useScrollerViewport } from "./useScrollerViewport";
import { useWorkspaceController } from "./useWorkspaceController";
import { useSelectionAndBoards } from "./useSelectionAndBoards";
import { useToolbarLayouts, WorkspaceChrome } from "./WorkspaceChrome";
import { WorkspaceFrame, WorkspaceOverlays } from "./WorkspaceOverlays";

const noMention = { query: null, itemId: null } as const;

function sameComposerFrame(a: ComposerFrame, b: ComposerFrame): boolean {
  return shallowEqual(a.entry, b.entry) && shallowEqual({ ...a, entry: null }, { ...b, entry: null });
}

/** The composer field takes the keyboard on the next frame, once what asked for it has rendered. */
function focusComposerNextFrame(): void {
  requestAnimationFrame(() => document.querySelector<HTMLElement>("[data-conversation-composer-input]")?.focus({ preventScroll: true }));
}

export function WorkspaceController({ initialItems }: { initialItems: readonly BoardItem[] }) {
  const controller = useWorkspaceController(initialItems);
  const reducedMotion = usePrefersReducedMotion();
  const { viewport, turns, activeWorkspaceId: activeId, items } = controller;
  const flight = turns.flight;
  const sending = flight.isFlying();

  const scroller = useRef<HTMLDivElement>(null);
  const rootSlot = useRef<HTMLDivElement>(null);
  const laneHost = useRef<HTMLDivElement>(null);
  const mediaPlane = useRef<MediaPlaneHandle>(null);
  const conversations = useConversationOperations(controller, mediaPlane, reducedMotion, {
    openConversation: (id, reason) => movesOf.openConversation(id, reason),
    showDeckStart: () => movesOf.showDeckStart(),
  });
  const scrollY = controller.laneScroll.scrollValue;
  const deckProgress = useMotionValue(0);
  const cameraY = useMotionValue(0);
  // The switches, the deck and the split view; a switch also clears the focus, the strip and the comparison.
  const movesOf = useConversationMoves({
    controller,
    scroller,
    cameraY,
    deckProgress,
    reducedMotion,
    operations: () => conversations.operations,
    endSearch: (id) => search.endSearch(id),
    clearConversationOverlays: () => {
      setMention(noMention);
      overlays.actions.clearForSwitch();
    },
  });
  const { moves, deck } = movesOf;
  const switching = moves.switching;

  useScrollerViewport(scroller, {
    setViewport: controller.setViewport,
    flying: () => flight.isFlying(),
    abandonSendFlight: () => flight.abandonSendFlight(),
  });
  const epoch = useMeasureEpoch(sending);

  const [composerFocused, setComposerFocused] = useState(false);
  const [composerSurface, setComposerSurface] = useState<ComposerSurface>(closedComposerSurface);
  const [mention, setMention] = useState<{ query: string | null; itemId: string | null }>(noMention);
  const [importPending, setImportPending] = useState(false);

  const menuState = controller.mediaMenuStateFor(activeId);
  const mediaMenuOpen = menuState.phase !== "closed";
  // What holds the conversation against the search and the overlays alike.
  const busy = { sending: sending || flight.mediaPromotions.length > 0, importPending, switching, composerSurfaceOpen: composerSurface.kind !== "closed" };
  const overlayBlockers = useRef<OverlayBlockers | null>(null);
  const overlays = useFocusOverlays({
    activeId,
    reducedMotion,
    scroller,
    setScrollValue: (offset) => controller.laneScroll.scrollValue.set(offset),
    storeFor: controller.storeFor,
    blockers: () => overlayBlockers.current!,
    deckOpen: deck.deck.kind !== "closed",
  });
  const { focus, strip } = overlays;
  const search = useConversationSearch({
    items,
    activeId,
    reducedMotion,
    blockers: { ...busy, focusOpen: focus.state.phase !== "closed", stripOpen: strip.state.phase !== "closed" },
    closeMediaMenu: (workspaceId) => controller.setMediaMenuState(workspaceId, browserClosed(controller.mediaMenuStateFor(workspaceId))),
    resetSurfaces: () => {
      setComposerSurface(closedComposerSurface);
      controller.closeSettings();
      controller.closeDetails();
    },
  });
  const searchOpen = search.open;
  const sheetOpen = controller.sheet.kind !== "none";
  overlayBlockers.current = { ...busy, searchActive: search.state.phase !== "closed", mediaMenuOpen };
  const overlayHold = overlays.overlayHold;

  // Geometry of the reading panel.
  const toolbar = useToolbarLayouts(viewport);
  const layout = workspaceLayout({ viewport, railMode: controller.railMode, activeIsConversation: true, splitViewOpen: deck.split !== null, headerPad: toolbar.expanded.height });
  const panelLeft = readingPanelLeft({ dock: layout.dock, world: layout.world, listTuckedSettled: controller.settledTucked, mediaMenuOpen });
  const stage = useStableValue(stageFrame(viewport, layout.dock, panelLeft));
  const panel = useStableValue(panelRect(viewport, panelLeft));

  const ownership = resolveInteractionOwnership({
    workspaceTransitioning: switching,
    sendPhase: flight.sendPromotion?.phase ?? (flight.mediaPromotions.length > 0 ? "moving" : null),
    focusPhase: focus.state.phase,
    mediaImportPending: importPending,
    composerSurface,
    searchPhase: search.state.phase,
    libraryPhase: menuState.phase,
    deckPhase: deck.deck.kind,
    reelPhase: strip.activity === "none" ? "closed" : strip.state.phase,
  });

  const composerShownText = searchOpen ? search.state.query : controller.composerText;
  const frame = useStableValue(composerFrame({
    viewport,
    readingPanelLeft: panelLeft,
    text: composerShownText,
    focused: composerFocused,
    hasAttachments: controller.draftAttachments.length > 0,
    searchOpen,
    mediaMenuOpen,
    composerSurfaceOpen: composerSurface.kind !== "closed",
    overlayHold,
    composerWidth,
  }), sameComposerFrame);

  const lanes = useConversationLanes({ controller, initialItems, mentionQuery: mention.query, layout, panelLeft, epoch, scroller, deck: deck.inputs, reducedMotion,
    hopping: moves.hopping, zoomTargetId: focus.zoomTargetId, overlayScrollTop: overlays.overlayScrollTop });
  const focusStage = useFocusStage(overlays, { activeId, shown: lanes.shown, entries: lanes.entries, viewport, panelLeft, ownership, reducedMotion, scroller });
  const { laneView, maxScroll } = lanes;
  movesOf.see({ laneView, entries: lanes.lanes, ownership, layout });
  useDeveloperProbes({ scroller, activeId, deckProgress, dockCollapse: controller.dockCollapse, laneView, viewportHeight: viewport.height });

  // The composer's portal, its lift and the turn operations' view hooks.
  const portal = useComposerPortal({ splitActive: deck.split !== null || deck.splitClosing, rootSlot, laneHost, timers: systemTimers, frames: systemFrames });
  const lift = useComposerLift();
  useSendViewBinding({ hooks: controller.sendViewHooks, frame, viewport, scroller, mediaPlane, portal: portal.portal, lift, textMetricsWaiting: epoch.waiting });
  // The queue waits on the import stage and the text metrics; tell it when they change.
  const metricsWaiting = epoch.waiting();
  useEffect(() => turns.drainSendQueue(), [importPending, metricsWaiting, turns]);

  const closeSearch = search.closeSearch;
  const { boards, library, removal, lasso } = useSelectionAndBoards({
    controller, deck, overlays, entries: lanes.entries, column: !layout.dock, reducedMotion, sheetOpen, searchOpen, closeSearch, openConversation: moves.switchQuietly,
    scroller, owner: ownership.owner,
  });

  // Files dragged over the conversation go to the media plane, when the surface takes them.
  const latestOwner = useRef(ownership.owner);
  latestOwner.current = ownership.owner;
  const [fileDrop] = useState(() =>
    createFileDrop({
      owner: () => latestOwner.current,
      closeSearch: () => closeSearchRef.current(false),
      closeMediaMenu: () => closeMenuRef.current(),
      target: () => mediaPlane.current,
    }),
  );
  const closeSearchRef = useRef(closeSearch);
  closeSearchRef.current = closeSearch;
  const closeMenuRef = useRef(() => controller.setMediaMenuState(activeId, { ...menuState, phase: "closed" }));
  closeMenuRef.current = () => controller.setMediaMenuState(activeId, { ...menuState, phase: "closed" });

  // Stable callbacks for the cards.
  const storeFor = controller.storeFor;
  const { openConnectionSettings, onSearchResultClick } = useStableCallbacks({
    openConnectionSettings: () => controller.openSettings(),
    onSearchResultClick: (itemId: string) => {
      const result = search.open ? search.results.find((found) => found.nativeItemId === itemId) : undefined;
      if (result) search.goToSearchResult(result);
    },
  });
  const cardCallbacks = useMemo<LaneCardCallbacks>(
    () => ({
      onRetryMessage: (turnId) => turns.retryTurn(turnId),
      onMentionChange: (query, itemId) => setMention({ query, itemId }),
      onSaveToLibrary: (entry) => void saveToLibrary(storeFor(entry.sourceWorkspaceId), entry),
      onOpenConnectionSettings: openConnectionSettings,
      onClick: (event: MouseEvent<HTMLElement>) => event.stopPropagation(),
      onDoubleClick: (event: MouseEvent<HTMLElement>) => event.stopPropagation(),
      turnActions: turns,
      onSearchResultClick,
      onCardClick: overlays.actions.onCardClick,
      openFromCard: overlays.actions.openFromCard,
      onEvidenceOpen: overlays.actions.openEvidence,
      onToolDecision: (id, decision) => turns.decideToolRun(id, decision),
    }),
    [turns, storeFor, openConnectionSettings, onSearchResultClick, overlays.actions],
  );

  // The memoised views get the same callbacks every render, each calling the latest.
  const viewActions = useStableCallbacks({
    exportBackup: () => controller.exportBackup(),
    openSearch: search.openSearch,
    openSearchFromComposer: search.openSearchFromComposer,
    exitSearch: () => closeSearch(),
    // The clinician picks a conversation to write in it.
    selectConversation: (workspaceId: string) => {
      moves.selectFromRail(workspaceId);
      focusComposerNextFrame();
    },
    jumpToEdge: () => {
      if (scroller.current) jumpToEdge(scroller.current, scrollY, maxScroll, reducedMotion);
    },
    setMediaMenuState: (next: typeof menuState) => controller.setMediaMenuState(activeId, next),
    setDraftAttachments: (attachments: Parameters<typeof controller.setDraftAttachments>[0]) => controller.setDraftAttachments(attachments),
    openLibrary: () => library.switchTab("library"),
    requestComposerFocus: focusComposerNextFrame,
    previousSearchResult: () => search.stepSearch(-1),
    nextSearchResult: () => search.stepSearch(1),
    // A click on the open deck's background closes the deck; otherwise it ends the strip, the focus or the selection.
    backgroundClick: () => (deck.deck.kind !== "closed" ? deck.onBackgroundClick() : overlays.actions.backgroundClick()),
  });

  const scrollLocked = sheetOpen || switching || deck.deck.kind === "exiting" || deck.draggedId !== null || overlays.scrollLocked;
  const stripActive = strip.activity !== "none";

  return (
    <WorkspaceFrame
      density={layout.density}
      activeId={activeId}
      itemCount={items.length}
      railMode={controller.railMode}
      storageStatus={controller.storageStatus}
      onBackup={viewActions.exportBackup}
      reducedMotion={reducedMotion}
    >
      <ConversationScroller scrollerRef={lanes.attachScroller} ownership={ownership} scrollLocked={scrollLocked} stripActive={stripActive} fileDrop={fileDrop} onBackgroundClick={viewActions.backgroundClick} lasso={lasso}>
          <WorkspaceChrome
            controller={controller}
            layout={layout}
            toolbar={toolbar}
            panel={panel}
            summaries={laneView.summaries}
            scrollY={scrollY}
            deckProgress={deckProgress}
            mediaMenuOpen={mediaMenuOpen || stripActive}
            overlayHold={overlayHold}
            deck={deck}
            switching={switching}
            reducedMotion={reducedMotion}
            openSearch={search.openSearch}
            jumpToEdge={viewActions.jumpToEdge}
            selectConversation={viewActions.selectConversation}
            conversations={conversations}
            library={library}
          />
          <ConversationCanvas
            controller={controller}
            lanes={lanes}
            ownership={ownership}
            cameraY={cameraY}
            deckProgress={deckProgress}
            stage={stage}
            frame={frame}
            mention={mention}
            hopping={portal.hopping || moves.hopping}
            laneHost={laneHost}
            cardCallbacks={cardCallbacks}
            searchMarks={search.marks}
            deck={movesOf.canvasFor(layout, laneView.railOrder.length)}
            world={layout.world}
            overlay={focusStage.lane}
            stripActive={stripActive}
            zoom={{ transform: lanes.zoomTransform, onComplete: focus.finishSpatialFocusClose }}
            reducedMotion={reducedMotion}
          />
          <DeckSurface deck={deck} viewport={viewport} conversations={controller.shownConversations} activeId={activeId} railOrder={laneView.railOrder} deckStride={laneView.frame?.stride ?? 0} scrollY={scrollY} reducedMotion={reducedMotion} />
          <FocusSurface overlays={overlays} stage={focusStage} reducedMotion={reducedMotion} />
          <WorkspaceOverlays controller={controller} operations={conversations.operations} panel={panel} stage={stage} overlayHold={overlayHold} deckProgress={deckProgress} reducedMotion={reducedMotion} renameWorkspace={boards.renameWorkspace} />
          <ComposerGroup
            controller={controller}
            frame={frame}
            stage={stage}
            overlayHold={overlayHold}
            deckProgress={deckProgress}
            importPending={importPending}
            onImportPendingChange={setImportPending}
            onSurfaceChange={setComposerSurface}
            onFocusChange={setComposerFocused}
            search={search}
            actions={viewActions}
            cardCallbacks={cardCallbacks}
            mediaPlane={mediaPlane}
            rootSlot={rootSlot}
            portal={portal}
            lift={lift}
            switching={switching}
            railHop={moves.hopping}
            reducedMotion={reducedMotion}
          />
      </ConversationScroller>
      <LibrarySurface controller={controller} panel={panel} layout={layout} reducedMotion={reducedMotion}
        boards={boards} tab={library} removal={removal} obscured={controller.sheet.kind === "settings" || overlays.overlayHold} />
    </WorkspaceFrame>
  );
}
