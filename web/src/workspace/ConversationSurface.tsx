// The conversation surface: the canvas with one lane per shown conversation inside the scroller
// (ConversationScroller), and the composer group (the media plane, the find-in-chat navigator of the
// chrome, and the composer card in its portal) at the bottom of the reading panel.
import { motion, type MotionValue } from "motion/react";
import { useCallback, useMemo, type Ref, type RefObject } from "react";
import { ConversationHopContext } from "../cards/aura/auraContexts";
import type { SearchMatchState } from "../cards/itemCardProps";
import type { ComposerRailBinding } from "../cards/turn/ConversationComposerCard";
import { ConversationSearchNavigator } from "../chrome/ConversationSearchNavigator";
import { ConversationComposer } from "../composer/ConversationComposer";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import type { ZoomTransform } from "../layout/boardLayout";
import { ConversationMediaPlane, type MediaPlaneHandle } from "../media/ConversationMediaPlane";
import type { MediaReference } from "../records/mediaReference";
import { composerItem } from "../turns/userTurn";
import type { ComposerSurface, InteractionOwnership } from "../ui/interactionOwnership";
import type { CanvasWorld } from "../ui/geometry";
import { zLayers } from "../ui/zLayers";
import { ComposerCard, type ComposerLift } from "./ComposerCard";
import type { ComposerFrame } from "./composerFrame";
import { restingLaneOverlay, type LaneOverlay } from "./cardOverlay";
import { ConversationLane } from "./ConversationLane";
import { DeckCamera, foldedComposer, type CanvasDeck } from "./DeckCamera";
import type { LaneCardCallbacks } from "./LaneCards";
import type { StageFrame } from "./readingPanel";
import type { ComposerPortal } from "./useComposerPortal";
import type { ConversationSearch } from "./useConversationSearch";
import type { useConversationLanes } from "./useConversationLanes";
import type { WorkspaceControllerView } from "./workspaceControllerView";

const noParticipants: never[] = [];
const noEntries: LayoutEntry[] = [];
const noMarks: ReadonlyMap<string, SearchMatchState> = new Map();
const zoomSpring = { type: "spring", stiffness: 260, damping: 30, mass: 0.8 } as const;

type Mention = { query: string | null; itemId: string | null };

export function ConversationCanvas(props: {
  controller: WorkspaceControllerView;
  lanes: ReturnType<typeof useConversationLanes>;
  ownership: InteractionOwnership;
  cameraY: MotionValue<number>;
  deckProgress: MotionValue<number>;
  stage: StageFrame | null;
  frame: ComposerFrame;
  mention: Mention;
  hopping: boolean;
  laneHost: Ref<HTMLDivElement>;
  cardCallbacks: LaneCardCallbacks;
  searchMarks: ReadonlyMap<string, SearchMatchState>;
  deck: CanvasDeck;
  world: CanvasWorld | null;
  /** The overlays as the active lane's cards see them. */
  overlay: LaneOverlay;
  stripActive: boolean;
  /** The canvas zooms onto a focused card; the focus finishes closing when the zoom back ends. */
  zoom: { transform: ZoomTransform | undefined; onComplete(): void };
  reducedMotion: boolean;
}) {
  const { controller, lanes, ownership, deck, world, zoom } = props;
  const { laneView } = lanes;
  const activeId = controller.activeWorkspaceId;
  const { viewport } = controller;
  const H = viewport.height;
  const sheetOpen = controller.sheet.kind !== "none";
  return (
    // No perspective on the canvas: nothing inside it turns in depth, and a perspective there took
    // every lane off the browser's fast compositing paths while a reply streamed.
    <div className="relative" style={{ zIndex: controller.turns.flight.isFlying() ? zLayers.sendPromotion : undefined }}>
      <motion.div ref={lanes.tailed.container} className="relative" style={{ height: lanes.tailed.height }}>
        <motion.div
          data-conversation-zoom=""
          className="absolute inset-0"
          style={{ transformOrigin: "0 0" }}
          initial={false}
          animate={zoom.transform ? { x: zoom.transform.x, y: zoom.transform.y, scale: zoom.transform.scale } : { x: 0, y: 0, scale: 1 }}
          transition={props.reducedMotion ? { duration: 0 } : zoomSpring}
          onAnimationComplete={zoom.onComplete}
        >
        <div data-conversation-items="" className="absolute inset-0 overflow-y-clip">
          <DeckCamera
            deck={deck}
            world={world}
            viewport={viewport}
            deckProgress={props.deckProgress}
            scrollerY={controller.laneScroll.scrollValue}
            dockCollapse={controller.dockCollapse}
            peekReveal={controller.peekReveal}
            reducedMotion={props.reducedMotion}
          >
          {(press) => (
          <ConversationHopContext.Provider value={props.hopping}>
            {controller.shownConversations.map((conversation, index) => {
              const active = conversation.id === activeId;
              const laneMetrics = laneView.lanes.get(conversation.id);
              return (
                <ConversationLane
                  key={conversation.id}
                  conversation={conversation}
                  index={index}
                  cameraY={props.cameraY}
                  stride={lanes.stride}
                  active={active}
                  visible={active || deck.shown === "all" || deck.shown.has(conversation.id)}
                  deckEngaged={deck.engaged}
                  isDragged={deck.draggedId === conversation.id}
                  deckPress={press}
                  composerPreview={foldedComposer(deck, viewport, active ? controller.composerText : (controller.drafts.draftTexts.get(conversation.id) ?? ""))}
                  // A focus or a comparison leaves the lane live: its object takes the keyboard, and each
                  // card's own overlay state says whether it takes input.
                  interactive={active && !ownership.blocksConversationLane && !sheetOpen}
                  lifted={ownership.laneLifted}
                  quieted={ownership.laneQuieted}
                  laneHeight={active ? lanes.activeLaneHeight : Math.max(laneMetrics?.laneHeight ?? H, H)}
                  progress={props.deckProgress}
                  scrollerY={controller.laneScroll.scrollValue}
                  deck={laneView.deckLanes.get(conversation.id) ?? null}
                  peekReveal={controller.peekReveal}
                  dockCollapse={controller.dockCollapse}
                  composerHost={active ? props.laneHost : undefined}
                  composerInteractive={active && !deck.switching && !props.stripActive}
                  viewportHeight={H}
                  slide={lanes.laneSlide}
                  entries={lanes.lanes.get(conversation.id) ?? noEntries}
                  items={controller.items}
                  stageFrame={props.stage}
                  seen={lanes.seen}
                  flight={lanes.laneFlight}
                  composer={props.frame}
                  mention={props.mention}
                  reducedMotion={props.reducedMotion}
                  documentVisible={typeof document === "undefined" || document.visibilityState !== "hidden"}
                  callbacks={props.cardCallbacks}
                  searchMarks={active ? props.searchMarks : noMarks}
                  overlay={active ? props.overlay : restingLaneOverlay}
                  tail={lanes.streamedTail}
                />
              );
            })}
          </ConversationHopContext.Provider>
          )}
          </DeckCamera>
        </div>
        </motion.div>
      </motion.div>
    </div>
  );
}

/** The stable callbacks the composer group hands its memoised views. */
export interface ComposerGroupActions {
  openSearch(): void;
  openSearchFromComposer(): void;
  exitSearch(): void;
  setMediaMenuState(next: ReturnType<WorkspaceControllerView["mediaMenuStateFor"]>): void;
  setDraftAttachments(attachments: readonly MediaReference[]): void;
  openLibrary(): void;
  requestComposerFocus(): void;
  previousSearchResult(): void;
  nextSearchResult(): void;
}

export function ComposerGroup(props: {
  controller: WorkspaceControllerView;
  frame: ComposerFrame;
  stage: StageFrame | null;
  overlayHold: boolean;
  deckProgress: MotionValue<number>;
  importPending: boolean;
  onImportPendingChange(pending: boolean): void;
  onSurfaceChange(surface: ComposerSurface): void;
  onFocusChange(focused: boolean): void;
  search: ConversationSearch;
  actions: ComposerGroupActions;
  cardCallbacks: LaneCardCallbacks;
  mediaPlane: RefObject<MediaPlaneHandle | null>;
  rootSlot: Ref<HTMLDivElement>;
  portal: ComposerPortal;
  lift: ComposerLift;
  /** A conversation switch is running. */
  switching: boolean;
  /** The composer hops to the conversation picked in the list. */
  railHop: boolean;
  reducedMotion: boolean;
}) {
  const { controller, frame, overlayHold, importPending, search, actions, cardCallbacks, mediaPlane, portal, stage } = props;
  const { turns, viewport, items } = controller;
  const searchOpen = search.open;
  const activeId = controller.activeWorkspaceId;
  const sending = turns.flight.isFlying();
  const catalog = controller.conversationMediaCatalog;
  const menuState = controller.mediaMenuStateFor(activeId);
  const composerShownText = searchOpen ? search.state.query : controller.composerText;
  const setComposerSurface = props.onSurfaceChange;
  const stepSearch = search.stepSearch;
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
        onSearchOpen={actions.openSearchFromComposer}
        onSearchExit={actions.exitSearch}
        onSearchSubmit={stepSearch}
        searchMode={searchOpen}
        stageFrame={stage}
        onConversationMediaMenuStateChange={(next) => controller.setMediaMenuState(activeId, next)}
      />
    ),
    [activeId, catalog, controller, importPending, menuState, running, actions, searchOpen, sending, stepSearch, turns, mediaPlane, setComposerSurface, stage],
  );
  const draftAttachments = useMemo(() => [...controller.draftAttachments], [controller.draftAttachments]);
  const planeSearch = useMemo(() => ({ active: searchOpen, ...search.media }), [searchOpen, search.media]);
  if (viewport.width <= 0) return null;

  const composerCard = {
    item: composerItem(activeId, controller.composerText),
    allItems: items,
    participants: controller.activeConversation?.participants ?? noParticipants,
    isSelected: false,
    isFocused: true,
    isComposer: true,
    isConversationComposer: true,
    renderComposerRail,
    onSubmit: turns.sendMessage,
    onTextChange: searchOpen ? search.setSearchQuery : controller.setComposerText,
    composerText: composerShownText,
    isSearchMode: searchOpen,
    onConversationSearchOpen: actions.openSearch,
    onConversationSearchExit: actions.exitSearch,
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
    onComposerFocusChange: props.onFocusChange,
    conversationStageFrame: props.stage ?? undefined,
    interactionDisabled: overlayHold || props.switching,
    onMentionChange: cardCallbacks.onMentionChange,
    onClick: cardCallbacks.onClick,
    onDoubleClick: cardCallbacks.onDoubleClick,
  };

  return (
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
        disabled={overlayHold || props.switching || sending}
        search={planeSearch}
        onMenuStateChange={actions.setMediaMenuState}
        onDraftChange={actions.setDraftAttachments}
        onSearchMediaChoose={search.chooseSearchMedia}
        onOpenLibrary={actions.openLibrary}
        onImportPendingChange={props.onImportPendingChange}
        onRequestComposerFocus={actions.requestComposerFocus}
      />
      <ConversationSearchNavigator
        active={searchOpen}
        query={search.state.query}
        pending={search.pending}
        count={search.results.length}
        currentIndex={search.currentIndex}
        frame={frame}
        onPrevious={actions.previousSearchResult}
        onNext={actions.nextSearchResult}
        onClose={actions.exitSearch}
      />
      <ComposerCard
        portal={portal.portal}
        hostedInLane={portal.hostedInLane}
        hopping={portal.hopping}
        frame={frame}
        viewport={viewport}
        searchOpen={searchOpen}
        overlayHold={overlayHold}
        switching={props.switching}
        railHop={props.railHop}
        deckProgress={props.deckProgress}
        lift={props.lift.lift}
        reducedMotion={props.reducedMotion}
        card={composerCard}
      />
      <div ref={props.rootSlot} data-composer-root-slot="" />
    </div>
  );
}
