// The application's one workspace component: it owns the items and workspaces for the life of
// the page and draws the conversation workspace from them, layer over layer: the storage banner,
// the scroller with the page matte, the conversation list and header, the lanes with their
// cards, the sheets, the bottom shade and the composer with the media plane above it.
import { animate, motion, useMotionValue } from "motion/react";
import { useCallback, useDeferredValue, useEffect, useLayoutEffect, useMemo, useRef, useState, type DragEvent, type MouseEvent, type RefObject } from "react";
import { ConversationHopContext } from "../cards/aura/auraContexts";
import { shallowEqual, useStableCallbacks, useStableValue } from "../lib/stableValues";
import { ConversationHeader } from "../chrome/ConversationHeader";
import { ConversationList } from "../chrome/ConversationList";
import { ConversationSearchNavigator } from "../chrome/ConversationSearchNavigator";
import { ListToolbar, type ToolbarTile as ListToolbarTile } from "../chrome/ListToolbar";
import { SettingsButton } from "../chrome/SettingsButton";
import { SidebarTuckToggle } from "../chrome/SidebarTuckToggle";
import { StorageHealthBanner } from "../chrome/StorageHealthBanner";
import { ThemeToggle } from "../chrome/ThemeToggle";
import { ConversationComposer } from "../composer/ConversationComposer";
import type { ComposerRailBinding } from "../cards/turn/ConversationComposerCard";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import { useBoardLayout } from "../layout/useBoardLayout";
import { ConversationMediaPlane, type MediaPlaneHandle } from "../media/ConversationMediaPlane";
import { attachmentOrigin } from "../media/attachmentOrigin";
import type { BoardItem } from "../records/boardItem";
import { incognitoWorkspaceId } from "../records/workspace";
import { saveToLibrary } from "../store/libraryEntries";
import { searchConversation, type ConversationSearchResult } from "../turns/conversationSearch";
import { systemFrames, systemTimers } from "../turns/ports";
import { composerItem } from "../turns/userTurn";
import { DensityProvider } from "../ui/DensityProvider";
import { dockCardWidth, panelRect, workspaceDockZoom, type Rect } from "../ui/geometry";
import { closedComposerSurface, resolveInteractionOwnership, type ComposerSurface } from "../ui/interactionOwnership";
import { pageTransition, pageTransitionSeconds } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { zLayers } from "../ui/zLayers";
import { ComposerCard, composerDropDistance, useComposerLift } from "./ComposerCard";
import { composerFrame, type ComposerFrame } from "./composerFrame";
import { composerWidth } from "./composerReserve";
import { conversationLaneView, deckAtRest } from "./conversationLaneView";
import { restoreReadingPosition } from "./conversationViewState";
import { createFileDrop } from "./fileDrop";
import { ConversationLane } from "./ConversationLane";
import type { LaneCardCallbacks, LaneFlight } from "./LaneCards";
import { useMeasureEpoch } from "./measureEpoch";
import { PageMatte } from "./PageMatte";
import { readingPanelLeft, stageFrame, workspaceLayout } from "./readingPanel";
import { sameSummaries } from "./conversationRail";
import { createProjectionCache, createSeenItemIds, flyingTurnId, heldReplyId, shownItems } from "./shownItems";
import { keptToolboxRecord, toolboxEntries } from "./toolbox";
import { toolbarTileLayout, toolbarTiles } from "./toolbarTiles";
import { useComposerPortal } from "./useComposerPortal";
import { useScrollerViewport } from "./useScrollerViewport";
import { useWorkspaceController } from "./useWorkspaceController";
import { WorkspaceSheets } from "./WorkspaceSheets";
import { workspaceEscape, workspaceShortcut } from "./workspaceKeys";

const noMention = { query: null, itemId: null } as const;
const noParticipants: never[] = [];
const noEntries: LayoutEntry[] = [];
// The search shows no media placements yet, so none can be chosen.
const noSearchMediaChoice = () => undefined;
const bottomShadeHeight = 120;

/**
 * The states of the spatial focus, the evidence comparison, the media strip, the deck and the
 * split view, at rest: the workspace reads them from here until they are built.
 */
const restingSurfaces = { focusOpen: false, comparisonOpen: false, stripOpen: false, deck: "closed", switching: false, splitActive: false } as const;

function rectsById(rects: readonly { id: string; x: number; y: number; width: number; height: number }[]) {
  return Object.fromEntries(rects.map((rect) => [rect.id, rect]));
}

function sameComposerFrame(a: ComposerFrame, b: ComposerFrame): boolean {
  return shallowEqual(a.entry, b.entry) && shallowEqual({ ...a, entry: null }, { ...b, entry: null });
}

/** The composer field takes the keyboard on the next frame, once what asked for it has rendered. */
function focusComposerNextFrame(): void {
  requestAnimationFrame(() => document.querySelector<HTMLElement>("[data-conversation-composer-input]")?.focus({ preventScroll: true }));
}

function boxOf(element: Element): Rect {
  const box = element.getBoundingClientRect();
  return { x: box.x, y: box.y, width: box.width, height: box.height };
}

/** Slides the active lane's content up while a sent message flies in, then lands the scroll at the end. */
function useLaneSlide(options: {
  flying: boolean;
  following: boolean;
  maxScroll: number;
  activeId: string;
  scroller: RefObject<HTMLDivElement | null>;
  reducedMotion: boolean;
}) {
  const { flying, following, maxScroll, activeId, scroller, reducedMotion } = options;
  const slide = useMotionValue(0);
  const record = useRef<{ start: number; run: ReturnType<typeof animate> | null } | null>(null);
  const latestMax = useRef(maxScroll);
  latestMax.current = maxScroll;

  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    if (flying && following && !record.current) {
      const start = element.scrollTop;
      const distance = Math.max(0, Math.round(latestMax.current - start));
      const run = distance >= 1 && !reducedMotion ? animate(slide, -distance, { duration: pageTransitionSeconds, ease: pageTransition.easeY }) : null;
      record.current = { start, run };
    }
    if (!flying && record.current) {
      const { start, run } = record.current;
      run?.stop();
      record.current = null;
      const travelled = slide.get();
      slide.set(0);
      if (travelled !== 0) {
        element.scrollTop = Math.min(latestMax.current, Math.max(0, Math.round(start - travelled)));
      }
    }
  }, [flying, following, reducedMotion, scroller, slide]);

  useEffect(() => {
    record.current?.run?.stop();
    record.current = null;
    slide.set(0);
  }, [activeId, slide]);

  return slide;
}

export function WorkspaceController({ initialItems }: { initialItems: readonly BoardItem[] }) {
  const controller = useWorkspaceController(initialItems);
  const reducedMotion = usePrefersReducedMotion();
  const { viewport, turns, activeWorkspaceId: activeId, items } = controller;
  const W = viewport.width;
  const H = viewport.height;
  const flight = turns.flight;
  const sending = flight.isFlying();

  const scroller = useRef<HTMLDivElement>(null);
  const rootSlot = useRef<HTMLDivElement>(null);
  const laneHost = useRef<HTMLDivElement>(null);
  const mediaPlane = useRef<MediaPlaneHandle>(null);
  const scrollY = controller.laneScroll.scrollValue;
  const deckProgress = useMotionValue(0);
  const cameraY = useMotionValue(0);
  const listScrollY = useMotionValue(0);
  const listFold = useMotionValue(0);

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
  const [toolboxRecord, setToolboxRecord] = useState<string | null>(null);
  const [listFolded, setListFolded] = useState(false);
  const [searchIndex, setSearchIndex] = useState(0);

  const catalog = controller.conversationMediaCatalog;
  const menuState = controller.mediaMenuStateFor(activeId);
  const mediaMenuOpen = menuState.phase !== "closed";
  const searchOpen = controller.searchOpen;
  const sheetOpen = controller.sheet.kind !== "none";
  const overlayHold = restingSurfaces.focusOpen || restingSurfaces.comparisonOpen;

  // Chrome geometry.
  const measured = W > 0 && H > 0;
  const tileWidth = measured ? dockCardWidth(viewport, workspaceDockZoom) : 0;
  const shownTiles = useMemo(() => toolbarTiles.filter((tile) => tile.id === "settings" || tile.id === "theme"), []);
  const toolbarLayout = useMemo(() => toolbarTileLayout(shownTiles, tileWidth, false), [shownTiles, tileWidth]);
  const collapsedToolbar = useMemo(() => toolbarTileLayout(shownTiles, tileWidth, true), [shownTiles, tileWidth]);
  const layout = workspaceLayout({ viewport, railMode: controller.railMode, activeIsConversation: true, splitViewOpen: false, headerPad: toolbarLayout.height });
  const panelLeft = readingPanelLeft({ dock: layout.dock, world: layout.world, listTuckedSettled: controller.settledTucked, mediaMenuOpen });
  const stage = useStableValue(stageFrame(viewport, layout.dock, panelLeft));
  const panel = useStableValue(panelRect(viewport, panelLeft));

  const ownership = resolveInteractionOwnership({
    workspaceTransitioning: restingSurfaces.switching,
    sendPhase: flight.sendPromotion?.phase ?? (flight.mediaPromotions.length > 0 ? "moving" : null),
    focusPhase: "closed",
    mediaImportPending: importPending,
    composerSurface,
    searchPhase: searchOpen ? "open" : "closed",
    libraryPhase: menuState.phase,
    deckPhase: restingSurfaces.deck,
    reelPhase: "closed",
  });

  const composerShownText = searchOpen ? controller.searchQuery : controller.composerText;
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

  // Shown items and their layout.
  const [project] = useState(createProjectionCache);
  const [seen] = useState(() => createSeenItemIds(initialItems));
  const shownIds = useMemo(() => new Set(controller.shownConversations.map((workspace) => workspace.id)), [controller.shownConversations]);
  const flyingTurn = flyingTurnId(flight.sendPromotion, flight.mediaPromotions);
  const { filtered, shown } = useMemo(
    () => shownItems({ items, shownConversationIds: shownIds, mentionQuery: mention.query, flyingTurnId: flyingTurn, project }),
    [items, shownIds, mention.query, flyingTurn, project],
  );
  const heldReply = heldReplyId(filtered, flyingTurn);
  const previousHeldReply = useRef<string | null>(null);
  const board = useBoardLayout(shown, activeId, W, H, 0, controller.shownConversations, null, controller.composerReserves, panelLeft, heldReply, epoch.getEpoch());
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
        deck: deckAtRest,
        restoreScroll: (id, max) => restoreReadingPosition(conversationView, id, max, board.layout),
      }),
    [board, controller.shownConversations, items, controller.composerReserves, viewport, layout.world, panelLeft, layout.column, activeId, controller.tailHold, conversationView],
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
  const stride = Math.max(640, H + 120);
  const activeIndex = Math.max(0, conversationIds.indexOf(activeId));
  useEffect(() => {
    if (H > 0) cameraY.set(-activeIndex * stride);
  }, [activeIndex, stride, H, cameraY]);

  // Reading position: the end of the conversation is followed while the reader is near it.
  const following = controller.readingMode === "following";
  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element || !following || sending) return;
    element.scrollTop = maxScroll;
  }, [following, maxScroll, activeId, sending]);
  const laneFlight = useStableValue<LaneFlight>({
    sendPromotion: flight.sendPromotion,
    mediaPromotions: flight.mediaPromotions,
    entryOrigins: turns.state.entryOrigins,
    heldReplyId: heldReply,
    previousHeldReplyId: previousHeldReply.current,
  });
  const laneSlide = useLaneSlide({ flying: sending, following, maxScroll, activeId, scroller, reducedMotion });
  const setReadingMode = controller.setReadingMode;

  // The composer's portal, its lift and the turn operations' view hooks.
  const portal = useComposerPortal({ splitActive: restingSurfaces.splitActive, rootSlot, laneHost, timers: systemTimers, frames: systemFrames });
  const lift = useComposerLift();
  const epochWaiting = epoch.waiting;
  const latestFrame = useRef(frame);
  latestFrame.current = frame;
  useLayoutEffect(() => {
    const hooks = controller.sendViewHooks;
    const scrollTop = () => scroller.current?.scrollTop ?? 0;
    const composerRect = (): Rect => {
      const field = portal.portal?.querySelector("[data-card-surface]");
      return field ? boxOf(field) : latestFrame.current;
    };
    Object.assign(hooks, {
      composerOrigin: () => ({ ...composerRect(), scrollTop: scrollTop() }),
      attachmentOrigin: (attachment: Parameters<typeof attachmentOrigin>[0]) => attachmentOrigin(attachment, composerRect(), scrollTop()),
      dropComposer: (delaySeconds: number, settled: () => void) =>
        lift.drop(composerDropDistance(viewportRef.current.height, composerRect().y), delaySeconds, settled),
      returnComposer: (settled: () => void) => lift.restore(settled),
      importPending: (workspaceId: string) => mediaPlane.current?.importPending(workspaceId) ?? false,
      textMetricsWaiting: () => epochWaiting(),
    });
    return () => {
      for (const key of Object.keys(hooks)) delete hooks[key as keyof typeof hooks];
    };
  }, [controller.sendViewHooks, epochWaiting, lift, portal.portal]);
  const viewportRef = useRef(viewport);
  viewportRef.current = viewport;
  // The queue waits on the import stage and the text metrics; tell it when they change.
  const metricsWaiting = epoch.waiting();
  useEffect(() => turns.drainSendQueue(), [importPending, metricsWaiting, turns]);

  // In-chat search holds its query in the composer field, so opening and leaving it moves the keyboard there.
  const searchActions = useStableCallbacks({
    open: () => {
      controller.openSearch();
      focusComposerNextFrame();
    },
    exit: () => {
      controller.exitSearch();
      focusComposerNextFrame();
    },
  });

  // Keys.
  const { toggleSettings, toggleDetails, setNavTab } = controller;
  const escapeState = useRef({ sheetOpen, searchOpen, tab: controller.navTab });
  escapeState.current = { sheetOpen, searchOpen, tab: controller.navTab };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const escape = workspaceEscape(event, escapeState.current);
      if (escape) {
        event.preventDefault();
        if (escape === "close-search") searchActions.exit();
        else setNavTab("chat");
        return;
      }
      const shortcut = workspaceShortcut(event);
      if (!shortcut) return;
      event.preventDefault();
      if (shortcut === "toggle-settings") toggleSettings();
      else toggleDetails(activeId);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [activeId, searchActions, setNavTab, toggleDetails, toggleSettings]);

  // The tools orbit stays open only for its conversation while nothing else takes the surface.
  const keptToolbox = keptToolboxRecord(toolboxRecord, { activeConversationId: activeId, sheetOpen, deckClosed: restingSurfaces.deck === "closed", overlayHold });
  useEffect(() => {
    if (keptToolbox !== toolboxRecord) setToolboxRecord(keptToolbox);
  }, [keptToolbox, toolboxRecord]);

  // Files dragged over the conversation go to the media plane, when the surface takes them.
  const latestOwner = useRef(ownership.owner);
  latestOwner.current = ownership.owner;
  const [fileDrop] = useState(() =>
    createFileDrop({
      owner: () => latestOwner.current,
      closeSearch: () => closeSearchRef.current(),
      closeMediaMenu: () => closeMenuRef.current(),
      target: () => mediaPlane.current,
    }),
  );
  const closeSearchRef = useRef(controller.exitSearch);
  closeSearchRef.current = controller.exitSearch;
  const closeMenuRef = useRef(() => controller.setMediaMenuState(activeId, { ...menuState, phase: "closed" }));
  closeMenuRef.current = () => controller.setMediaMenuState(activeId, { ...menuState, phase: "closed" });
  const onDrag = (handler: (event: DragEvent<HTMLDivElement>) => void) => (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    event.stopPropagation();
    handler(event);
  };

  // In-chat search over the conversation in view.
  const deferredQuery = useDeferredValue(controller.searchQuery);
  const searchPending = deferredQuery !== controller.searchQuery;
  const previousResults = useRef<ConversationSearchResult[]>([]);
  const searchResults = useMemo(() => {
    const results = searchOpen
      ? searchConversation({ items, workspaceId: activeId, query: deferredQuery, previous: previousResults.current, pending: false, dismissing: false })
      : [];
    previousResults.current = results;
    return results;
  }, [searchOpen, items, activeId, deferredQuery]);
  useEffect(() => setSearchIndex(0), [deferredQuery, searchOpen]);
  const stepSearch = useCallback(
    (step: 1 | -1) => setSearchIndex((index) => (searchResults.length === 0 ? 0 : (index + step + searchResults.length) % searchResults.length)),
    [searchResults.length],
  );

  // Stable callbacks for the cards.
  const storeFor = controller.storeFor;
  const { openConnectionSettings } = useStableCallbacks({ openConnectionSettings: () => controller.openSettings() });
  const cardCallbacks = useMemo<LaneCardCallbacks>(
    () => ({
      onRetryMessage: (turnId) => turns.retryTurn(turnId),
      onMentionChange: (query, itemId) => setMention({ query, itemId }),
      onSaveToLibrary: (entry) => void saveToLibrary(storeFor(entry.sourceWorkspaceId), entry),
      onOpenConnectionSettings: openConnectionSettings,
      onClick: (event: MouseEvent<HTMLElement>) => event.stopPropagation(),
      onDoubleClick: (event: MouseEvent<HTMLElement>) => event.stopPropagation(),
    }),
    [turns, storeFor, openConnectionSettings],
  );

  const activeConversation = controller.activeConversation;
  const participants = activeConversation?.participants ?? noParticipants;
  const running = turns.runningReply();
  const renderComposerRail = useCallback(
    (binding: ComposerRailBinding) => (
      <ConversationComposer
        visible={binding.visible}
        text={binding.text}
        modelId={controller.modelFor(activeId)}
        attachments={binding.attachments}
        conversationMediaCatalog={catalog}
        conversationMediaMenuState={menuState}
        sending={sending}
        generating={running !== null}
        focused={binding.focused}
        disabled={binding.disabled}
        onModelChange={controller.setConversationModel}
        onChooseLocalFiles={(files) =>
          mediaPlane.current?.importFiles(files, "picker") ?? Promise.resolve({ imported: [], failed: files.map((file) => file.name) })
        }
        onSend={binding.onSend}
        onStop={() => turns.stopReply()}
        onHoverChange={() => undefined}
        onSurfaceChange={setComposerSurface}
        onAttachmentPendingChange={binding.onAttachmentPendingChange}
        externalAttachmentPending={importPending}
        interactionScopeId={binding.interactionScopeId}
        onRequestComposerFocus={binding.onRequestComposerFocus}
        onSearchOpen={searchActions.open}
        onSearchExit={searchActions.exit}
        onSearchSubmit={stepSearch}
        searchMode={searchOpen}
        onConversationMediaMenuStateChange={(next) => controller.setMediaMenuState(activeId, next)}
      />
    ),
    [activeId, catalog, controller, importPending, menuState, running, searchActions, searchOpen, sending, stepSearch, turns],
  );

  const draftAttachments = useMemo(() => [...controller.draftAttachments], [controller.draftAttachments]);
  const composerCard = {
    item: composerItem(activeId, controller.composerText),
    allItems: items,
    participants,
    isSelected: false,
    isFocused: true,
    isComposer: true,
    isConversationComposer: true,
    renderComposerRail,
    onSubmit: turns.sendMessage,
    onTextChange: searchOpen ? controller.setSearchQuery : controller.setComposerText,
    composerText: composerShownText,
    isSearchMode: searchOpen,
    onConversationSearchOpen: searchActions.open,
    onConversationSearchExit: searchActions.exit,
    onConversationSearchSubmit: stepSearch,
    conversationModelId: controller.modelFor(activeId),
    onConversationModelChange: controller.setConversationModel,
    conversationAttachments: draftAttachments,
    onConversationAttachmentsChange: controller.setDraftAttachments,
    conversationAttachmentPending: importPending,
    conversationMediaCatalog: catalog,
    conversationMediaMenuState: menuState,
    onConversationMediaMenuStateChange: (next: unknown) => controller.setMediaMenuState(activeId, next as typeof menuState),
    conversationSending: sending,
    conversationGenerating: running !== null,
    onConversationStop: () => turns.stopReply(),
    onConversationSurfaceChange: (surface: unknown) => setComposerSurface(surface as ComposerSurface),
    onComposerFocusChange: setComposerFocused,
    conversationStageFrame: stage ?? undefined,
    interactionDisabled: overlayHold || restingSurfaces.switching,
    onMentionChange: cardCallbacks.onMentionChange,
    onClick: cardCallbacks.onClick,
    onDoubleClick: cardCallbacks.onDoubleClick,
  };

  const world = layout.world;
  const dockPanel = useStableValue(world ? { left: world.panelLeft, width: world.panelWidth, height: Math.max(0, H - 20) } : null);
  const matteSidebar = useStableValue(world && dockPanel ? { x: world.panelLeft, y: 10, width: world.panelWidth, height: dockPanel.height } : null);
  const listCard = useStableValue(world ? { width: world.dock.cardWidth, height: world.dock.cardHeight, stride: world.dock.stride } : null);
  // A streamed reply changes its conversation's summary only until its weight is full.
  const summaries = useStableValue(laneView.summaries, sameSummaries);
  const toolbarRects = useMemo(() => rectsById(toolbarLayout.rects), [toolbarLayout]);
  const collapsedToolbarRects = useMemo(() => rectsById(collapsedToolbar.rects), [collapsedToolbar]);
  const listScroller = useRef<HTMLElement>(null);
  const onListScroll = (offset: number) => {
    listScrollY.set(offset);
    const f = Math.min(1, Math.max(0, (offset - 20) / 200));
    listFold.set(f);
    if (!listFolded && f >= 0.62) setListFolded(true);
    if (listFolded && f <= 0.3) setListFolded(false);
  };
  const jumpToEdge = () => {
    const element = scroller.current;
    if (!element) return;
    const atTop = element.scrollTop <= 4;
    const target = atTop ? maxScroll : 0;
    setReadingMode(atTop ? "following" : "held");
    element.scrollTo({ top: target, behavior: reducedMotion ? "auto" : "smooth" });
  };

  // The chrome's views are memoised: they get the same callbacks every render, each calling the latest.
  const chromeActions = useStableCallbacks({
    exportBackup: () => controller.exportBackup(),
    toggleSettings: () => controller.toggleSettings(),
    openSettings: () => controller.openSettings(),
    openSearch: searchActions.open,
    exitSearch: searchActions.exit,
    toggleListTucked: () => controller.toggleListTucked(),
    // Away from the chat the list's body is away too; its handle brings back the chat with the list shown.
    showChatList: () => {
      controller.setNavTab("chat");
      if (controller.listTucked) controller.toggleListTucked();
    },
    // The clinician picks a conversation to write in it.
    selectConversation: (workspaceId: string) => {
      controller.setActiveWorkspaceId(workspaceId);
      focusComposerNextFrame();
    },
    toggleActiveDetails: () => toggleDetails(activeId),
    setToolboxOpen: (open: boolean) => setToolboxRecord(open ? activeId : null),
    expandList: () => listScroller.current?.scrollTo({ top: 0, behavior: reducedMotion ? "auto" : "smooth" }),
    onListScroll,
    jumpToEdge,
    setMediaMenuState: (next: typeof menuState) => controller.setMediaMenuState(activeId, next),
    setDraftAttachments: (attachments: Parameters<typeof controller.setDraftAttachments>[0]) => controller.setDraftAttachments(attachments),
    openLibrary: () => controller.setNavTab("library"),
    requestComposerFocus: focusComposerNextFrame,
    previousSearchResult: () => stepSearch(-1),
    nextSearchResult: () => stepSearch(1),
  });

  const settingsOpen = controller.sheet.kind === "settings";
  const listTilesHidden = controller.listTucked || mediaMenuOpen;
  const listToolbar = useMemo(() => {
    const tiles: ListToolbarTile[] = [
      { id: "settings", span: 1, node: <SettingsButton open={settingsOpen} onOpen={chromeActions.toggleSettings} hidden={listTilesHidden} /> },
      { id: "theme", span: 1, node: <ThemeToggle hidden={listTilesHidden} /> },
    ];
    return (
      <ListToolbar
        tiles={tiles}
        layout={toolbarRects}
        collapsedLayout={collapsedToolbarRects}
        fold={listFold}
        folded={listFolded}
        inset={10}
        hidden={listTilesHidden}
        onExpand={chromeActions.expandList}
      />
    );
  }, [chromeActions, collapsedToolbarRects, listFold, listFolded, listTilesHidden, settingsOpen, toolbarRects]);

  const toolboxActions = useMemo(
    () =>
      toolboxEntries({ search: chromeActions.openSearch, details: chromeActions.toggleActiveDetails, settings: chromeActions.openSettings }).map((entry) => ({
        id: entry.id,
        label: entry.label,
        shortcut: entry.shortcut,
        icon: <entry.Icon aria-hidden="true" size={entry.size} strokeWidth={entry.strokeWidth} />,
        onPress: entry.onPress,
      })),
    [chromeActions],
  );
  const toolboxOpen = keptToolbox === activeId;
  const toolbox = useMemo(() => ({ open: toolboxOpen, onOpenChange: chromeActions.setToolboxOpen, actions: toolboxActions }), [chromeActions, toolboxActions, toolboxOpen]);
  const compactSettings = useMemo(
    () =>
      layout.compact ? (
        <div className="flex size-11 items-center justify-center">
          <SettingsButton open={settingsOpen} onOpen={chromeActions.toggleSettings} hidden={overlayHold} />
        </div>
      ) : undefined,
    [chromeActions, layout.compact, overlayHold, settingsOpen],
  );
  const planeSearch = useMemo(() => ({ active: searchOpen, placements: [] }), [searchOpen]);

  const chartWorkspace =
    controller.sheet.kind === "chart" ? (controller.shownConversations.find((workspace) => workspace.id === (controller.sheet as { workspaceId: string }).workspaceId) ?? null) : null;
  const chartStore = chartWorkspace ? storeFor(chartWorkspace.id) : null;

  const scrollLocked = sheetOpen || restingSurfaces.switching;

  return (
    <DensityProvider mode={layout.density}>
      <div
        className="absolute inset-0 overflow-hidden bg-surface-canvas text-ink-primary"
        data-workspace-controller=""
        data-active-workspace={activeId}
        data-item-count={items.length}
        data-rail-mode={controller.railMode}
        data-storage-status={controller.storageStatus}
      >
        <StorageHealthBanner state={controller.storageStatus} onBackup={chromeActions.exportBackup} reducedMotion={reducedMotion} />
        <motion.div
          ref={attachScroller}
          data-didodaded-root=""
          data-conversation-scene-owner={ownership.owner}
          data-conversation-scene-phase={ownership.phase}
          className="conversation-scroll absolute inset-0"
          style={{ background: "var(--color-surface-canvas)", overflowX: "hidden", overflowY: scrollLocked ? "hidden" : "auto", WebkitOverflowScrolling: "touch" }}
          onDragEnter={onDrag((event) => fileDrop.enter([...event.dataTransfer.items].map((entry) => entry.type)))}
          onDragOver={onDrag(() => undefined)}
          onDragLeave={onDrag(() => fileDrop.leave())}
          onDrop={onDrag((event) => fileDrop.drop([...event.dataTransfer.files]))}
        >
          {layout.dock && world && measured && matteSidebar ? (
            <PageMatte
              viewport={viewport}
              sidebar={matteSidebar}
              tucked={controller.listTucked}
              sidebarOffscreen={mediaMenuOpen}
              conversation={panel}
              deckProgress={deckProgress}
              reveal={controller.peekReveal}
              reducedMotion={reducedMotion}
            />
          ) : null}
          {layout.dock && world && H > 0 && dockPanel && listCard ? (
            <ConversationList
              conversations={summaries}
              activeId={activeId}
              panel={dockPanel}
              card={listCard}
              headerPad={world.peekTopPad - 10}
              bottomPad={76}
              hidden={controller.listTucked}
              offscreen={mediaMenuOpen}
              bodyHidden={controller.navTab === "library"}
              progress={deckProgress}
              scrollY={listScrollY}
              fold={listFold}
              foldedFade={Math.round(collapsedToolbar.height / 3)}
              scrollerRef={listScroller}
              header={listToolbar}
              onSelect={chromeActions.selectConversation}
              changeOrigin={0}
              birth={null}
              onScroll={chromeActions.onListScroll}
            />
          ) : null}
          {world && (layout.dock || layout.compact) && W > 0 ? (
            <ConversationHeader
              name={activeConversation?.name ?? ""}
              panel={panel}
              scrollY={scrollY}
              onActivate={chromeActions.jumpToEdge}
              hidden={sheetOpen || controller.navTab === "library" || mediaMenuOpen || overlayHold}
              chartOpen={controller.sheet.kind === "chart"}
              onOpenChart={chromeActions.toggleActiveDetails}
              toolbox={toolbox}
              trailing={compactSettings}
            />
          ) : null}
          {layout.dock && dockPanel ? (
            <SidebarTuckToggle
              tucked={controller.listTucked || controller.navTab !== "chat"}
              onToggle={controller.navTab === "chat" ? chromeActions.toggleListTucked : chromeActions.showChatList}
              panel={dockPanel}
              hidden={overlayHold || mediaMenuOpen}
            />
          ) : null}
          {/* No perspective on the canvas: nothing inside it turns in depth, and a perspective there took
              every lane off the browser's fast compositing paths while a reply streamed. */}
          <div className="relative" style={{ zIndex: sending ? zLayers.sendPromotion : undefined }}>
            <motion.div className="relative" style={{ height: laneView.containerHeight }}>
              <div data-conversation-items="" className="absolute inset-0 overflow-y-clip">
                <ConversationHopContext.Provider value={portal.hopping}>
                  {controller.shownConversations.map((conversation, index) => {
                    const active = conversation.id === activeId;
                    const laneMetrics = laneView.lanes.get(conversation.id);
                    return (
                      <ConversationLane
                        key={conversation.id}
                        conversation={conversation}
                        index={index}
                        cameraY={cameraY}
                        stride={stride}
                        active={active}
                        interactive={active && !ownership.blocksConversationLane && !sheetOpen && !overlayHold}
                        lifted={ownership.laneLifted}
                        quieted={ownership.laneQuieted}
                        laneHeight={active ? activeLaneHeight : Math.max(laneMetrics?.laneHeight ?? H, H)}
                        progress={deckProgress}
                        scrollerY={scrollY}
                        deck={laneView.deckLanes.get(conversation.id) ?? null}
                        peekReveal={controller.peekReveal}
                        dockCollapse={controller.dockCollapse}
                        composerHost={active ? laneHost : undefined}
                        composerInteractive={active && !restingSurfaces.switching && !restingSurfaces.stripOpen}
                        viewportHeight={H}
                        slide={laneSlide}
                        entries={lanes.get(conversation.id) ?? noEntries}
                        items={items}
                        stageFrame={stage}
                        seen={seen}
                        flight={laneFlight}
                        composer={frame}
                        mention={mention}
                        reducedMotion={reducedMotion}
                        documentVisible={typeof document === "undefined" || document.visibilityState !== "hidden"}
                        callbacks={cardCallbacks}
                      />
                    );
                  })}
                </ConversationHopContext.Provider>
              </div>
            </motion.div>
          </div>
          <WorkspaceSheets
            reducedMotion={reducedMotion}
            settings={
              controller.sheet.kind === "settings" && W > 0
                ? {
                    rect: panel,
                    onClose: controller.closeSettings,
                    railMode: controller.railMode,
                    onRailModeChange: controller.setRailMode,
                    onBackup: controller.exportBackup,
                    onRestore: controller.restoreBackup,
                    incognitoActive: items.some((item) => item.workspaceId === incognitoWorkspaceId),
                  }
                : null
            }
            chart={
              chartWorkspace && chartStore && W > 0
                ? {
                    rect: panel,
                    workspace: chartWorkspace,
                    items: items.filter((item) => item.workspaceId === chartWorkspace.id),
                    draftModelId: controller.modelFor(activeId),
                    readUsageTurns: (id) => chartStore.readConversationUsage(id),
                    listAuditEvents: (id) => chartStore.listAuditEvents({ workspaceId: id }),
                    mediaStore: chartStore,
                    storageState: chartStore.adapter === "memory-incognito" ? "memory" : controller.storageStatus,
                    onClose: controller.closeDetails,
                    actions: { onOpenModelSettings: controller.openSettings },
                  }
                : null
            }
          />
          {W > 0 && !overlayHold ? (
            <div
              aria-hidden="true"
              className="pointer-events-none fixed"
              style={{
                zIndex: 5000,
                height: bottomShadeHeight,
                background: "linear-gradient(to top, var(--color-shadow-ink) 0%, transparent 100%)",
                opacity: 0.5,
                ...(stage
                  ? { left: stage.x, width: stage.width, top: stage.y + stage.height - bottomShadeHeight, borderBottomLeftRadius: stage.radius, borderBottomRightRadius: stage.radius }
                  : { left: 0, right: 0, bottom: 0 }),
              }}
            />
          ) : null}
          {W > 0 ? (
            <div data-composer-group="" data-model={controller.modelFor(activeId)}>
              <ConversationMediaPlane
                ref={mediaPlane}
                workspaceId={activeId}
                catalog={catalog}
                draft={controller.draftAttachments}
                delivered={controller.deliveredMedia}
                menuState={menuState}
                composer={frame}
                visible={!overlayHold}
                disabled={overlayHold || restingSurfaces.switching || sending}
                search={planeSearch}
                onMenuStateChange={chromeActions.setMediaMenuState}
                onDraftChange={chromeActions.setDraftAttachments}
                onSearchMediaChoose={noSearchMediaChoice}
                onOpenLibrary={chromeActions.openLibrary}
                onImportPendingChange={setImportPending}
                onRequestComposerFocus={chromeActions.requestComposerFocus}
              />
              <ConversationSearchNavigator
                active={searchOpen}
                query={controller.searchQuery}
                pending={searchPending}
                count={searchResults.length}
                currentIndex={searchIndex}
                frame={frame}
                onPrevious={chromeActions.previousSearchResult}
                onNext={chromeActions.nextSearchResult}
                onClose={chromeActions.exitSearch}
              />
              <ComposerCard
                portal={portal.portal}
                hostedInLane={portal.hostedInLane}
                hopping={portal.hopping}
                frame={frame}
                viewport={viewport}
                searchOpen={searchOpen}
                overlayHold={overlayHold}
                switching={restingSurfaces.switching}
                deckProgress={deckProgress}
                lift={lift.lift}
                reducedMotion={reducedMotion}
                card={composerCard}
              />
              <div ref={rootSlot} data-composer-root-slot="" />
            </div>
          ) : null}
        </motion.div>
      </div>
    </DensityProvider>
  );
}
