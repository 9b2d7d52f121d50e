// The workspace chrome: the page matte, the conversation list with its toolbar, the conversation
// header with its tools orbit and the tuck toggle. It holds its own state (the list's fold and scroll, the open orbit), so neither renders the rest.
import { animate, useMotionValue, type MotionValue } from "motion/react";
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import type { ConversationSummary } from "../chrome/conversationListGeometry";
import { ConversationHeader } from "../chrome/ConversationHeader";
import { ConversationList } from "../chrome/ConversationList";
import { DeckToggle } from "../chrome/DeckToggle";
import { NewConversationButton } from "../chrome/NewConversationButton";
import { ViewSwitcherButton, type WorkspaceTab } from "../chrome/ViewSwitcherButton";
import { ViewSwitcherMenu } from "../chrome/ViewSwitcherMenu";
import { ListToolbar, type ToolbarTile as ListToolbarTile } from "../chrome/ListToolbar";
import { SettingsButton } from "../chrome/SettingsButton";
import { SidebarTuckToggle } from "../chrome/SidebarTuckToggle";
import { ThemeToggle } from "../chrome/ThemeToggle";
import { useStableCallbacks, useStableValue } from "../lib/stableValues";
import { incognitoWorkspaceId } from "../records/workspace";
import { dockCardWidth, workspaceDockZoom, type Rect, type Viewport } from "../ui/geometry";
import { motionEasings } from "../ui/motion";
import { listScrollSeconds } from "./conversationRecords";
import { sameSummaries } from "./conversationRail";
import { PageMatte } from "./PageMatte";
import type { WorkspaceLayout } from "./readingPanel";
import { keptToolboxRecord, toolboxEntries } from "./toolbox";
import { toolbarTileLayout, toolbarTiles, type ToolbarTileLayout } from "./toolbarTiles";
import type { ConversationOperationsView } from "./useConversationOperations";
import type { Deck } from "./useDeck";
import type { LibraryTab } from "./useLibraryTab";
import type { WorkspaceControllerView } from "./workspaceControllerView";

const toolbarInset = 10;

function rectsById(rects: readonly { id: string; x: number; y: number; width: number; height: number }[]) {
  return Object.fromEntries(rects.map((rect) => [rect.id, rect]));
}

export interface ToolbarLayouts {
  expanded: ToolbarTileLayout;
  collapsed: ToolbarTileLayout;
}

/** The list toolbar's two layouts; the expanded one's height is the room the world keeps above the dock cards. */
export function useToolbarLayouts(viewport: Viewport): ToolbarLayouts {
  const measured = viewport.width > 0 && viewport.height > 0;
  const tileWidth = measured ? dockCardWidth(viewport, workspaceDockZoom) : 0;
  const expanded = useMemo(() => toolbarTileLayout(toolbarTiles, tileWidth, false), [tileWidth]);
  const collapsed = useMemo(() => toolbarTileLayout(toolbarTiles, tileWidth, true), [tileWidth]);
  return useMemo(() => ({ expanded, collapsed }), [expanded, collapsed]);
}

export interface WorkspaceChromeProps {
  controller: WorkspaceControllerView;
  layout: WorkspaceLayout;
  toolbar: ToolbarLayouts;
  panel: Rect;
  summaries: ConversationSummary[];
  scrollY: MotionValue<number>;
  deckProgress: MotionValue<number>;
  mediaMenuOpen: boolean;
  overlayHold: boolean;
  deck: Pick<Deck, "deck" | "openDeck" | "closeDeck" | "press">;
  switching: boolean;
  reducedMotion: boolean;
  openSearch(): void;
  /** The header's press: glide to the other end of the conversation. */
  jumpToEdge(): void;
  /** The clinician picks a conversation to write in it. */
  selectConversation(workspaceId: string): void;
  conversations: ConversationOperationsView;
  library: Pick<LibraryTab, "switchTab" | "toggleLibraryDeck">;
}

export function WorkspaceChrome(props: WorkspaceChromeProps) {
  const { controller, layout, toolbar, panel, mediaMenuOpen, overlayHold, reducedMotion, conversations } = props;
  const { operations, listMotion, listHooks } = conversations;
  const { viewport, activeWorkspaceId: activeId } = controller;
  const W = viewport.width;
  const H = viewport.height;
  const measured = W > 0 && H > 0;
  const sheetOpen = controller.sheet.kind !== "none";
  const listScrollY = useMotionValue(0);
  const listFold = useMotionValue(0);
  const [toolboxRecord, setToolboxRecord] = useState<string | null>(null);
  const [listFolded, setListFolded] = useState(false);
  const [tabMenuOpen, setTabMenuOpen] = useState(false);

  // The tools orbit stays open only for its conversation while nothing else takes the surface.
  const deckClosed = props.deck.deck.kind === "closed";
  const keptToolbox = keptToolboxRecord(toolboxRecord, { activeConversationId: activeId, sheetOpen, deckClosed, overlayHold });
  useEffect(() => {
    if (keptToolbox !== toolboxRecord) setToolboxRecord(keptToolbox);
  }, [keptToolbox, toolboxRecord]);

  const world = layout.world;
  const dockPanel = useStableValue(world ? { left: world.panelLeft, width: world.panelWidth, height: Math.max(0, H - 20) } : null);
  const matteSidebar = useStableValue(world && dockPanel ? { x: world.panelLeft, y: 10, width: world.panelWidth, height: dockPanel.height } : null);
  const listCard = useStableValue(world ? { width: world.dock.cardWidth, height: world.dock.cardHeight, stride: world.dock.stride } : null);
  // A streamed reply changes its conversation's summary only until its weight is full.
  const summaries = useStableValue(props.summaries, sameSummaries);
  const toolbarRects = useMemo(() => rectsById(toolbar.expanded.rects), [toolbar.expanded]);
  const collapsedToolbarRects = useMemo(() => rectsById(toolbar.collapsed.rects), [toolbar.collapsed]);
  const listScroller = useRef<HTMLElement>(null);
  // A new conversation waits for the list to reach its top, then grows out of the create tile.
  const createRect = toolbarRects.create;
  const listLeft = world?.panelLeft ?? 0;
  useLayoutEffect(() => {
    listHooks.scrollListToTop = (done) => {
      const list = listScroller.current;
      const offset = list?.scrollTop ?? 0;
      if (!list || offset <= 0.5) return done();
      animate(offset, 0, { duration: listScrollSeconds(offset), ease: motionEasings.out, onUpdate: (top) => (list.scrollTop = top), onComplete: done });
    };
    listHooks.createTileRect = () =>
      createRect ? { x: listLeft + toolbarInset + createRect.x, y: 10 + createRect.y, width: createRect.width, height: createRect.height, radius: createRect.height / 2 } : null;
    return () => {
      delete listHooks.scrollListToTop;
      delete listHooks.createTileRect;
    };
  }, [createRect, listHooks, listLeft]);
  // The closing deck sets the peek scroll to show its card; the list's own scroll goes along.
  const peekScroll = props.deck.press.peekScroll;
  useEffect(
    () =>
      peekScroll.on("change", (offset) => {
        const list = listScroller.current;
        if (list && Math.abs(list.scrollTop - offset) > 0.5) list.scrollTop = offset;
      }),
    [peekScroll],
  );
  const onListScroll = (offset: number) => {
    listScrollY.set(offset);
    props.deck.press.peekScroll.set(offset);
    const f = Math.min(1, Math.max(0, (offset - 20) / 200));
    listFold.set(f);
    if (!listFolded && f >= 0.62) setListFolded(true);
    if (listFolded && f <= 0.3) setListFolded(false);
  };

  // The chrome's views are memoised: they get the same callbacks every render, each calling the latest.
  const chromeActions = useStableCallbacks({
    toggleSettings: () => controller.toggleSettings(),
    openSettings: () => controller.openSettings(),
    openSearch: props.openSearch,
    toggleListTucked: () => controller.toggleListTucked(),
    // Away from the chat the list's body is away too; its handle brings back the chat with the list shown.
    showChatList: () => {
      props.library.switchTab("chat");
      if (controller.listTucked) controller.toggleListTucked();
    },
    selectConversation: props.selectConversation,
    toggleActiveDetails: () => controller.toggleDetails(activeId),
    setToolboxOpen: (open: boolean) => setToolboxRecord(open ? activeId : null),
    expandList: () => listScroller.current?.scrollTo({ top: 0, behavior: reducedMotion ? "auto" : "smooth" }),
    onListScroll,
    jumpToEdge: props.jumpToEdge,
    openDeck: () => props.deck.openDeck("button"),
    // On the agents tab the toggle brings the chat back, on the library it goes between a board
    // and the deck; in the chat the deck opens and closes.
    toggleDeck: () => {
      if (controller.navTab === "agents") return props.library.switchTab("chat");
      if (controller.navTab === "library") return props.library.toggleLibraryDeck();
      if (props.deck.deck.kind === "closed") props.deck.openDeck("button");
      else props.deck.closeDeck();
    },
    toggleTabMenu: () => setTabMenuOpen((open) => !open),
    closeTabMenu: () => setTabMenuOpen(false),
    selectTab: (tab: WorkspaceTab) => props.library.switchTab(tab),
  });

  const settingsOpen = controller.sheet.kind === "settings";
  const listTilesHidden = controller.listTucked || mediaMenuOpen || overlayHold;
  const deckOpen = !deckClosed;
  const tab = controller.navTab;
  const listToolbar = useMemo(() => {
    const tiles: ListToolbarTile[] = [
      {
        id: "tab",
        span: 3,
        node: <ViewSwitcherButton tab={tab} open={tabMenuOpen} onToggle={chromeActions.toggleTabMenu} reduceMotion={reducedMotion} hidden={listTilesHidden} compact={listFolded} />,
      },
      { id: "create", span: 3, node: <NewConversationButton onCreate={operations.newConversation} hidden={listTilesHidden} /> },
      { id: "browse", span: 1, node: <DeckToggle isDeckOpen={deckOpen} onToggleDeck={chromeActions.toggleDeck} hidden={listTilesHidden} tab={tab === "library" ? "library" : "chat"} /> },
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
        inset={toolbarInset}
        hidden={listTilesHidden}
        vacated={listMotion.vacated}
        passing={listMotion.passing}
        onExpand={chromeActions.expandList}
      />
    );
  }, [chromeActions, collapsedToolbarRects, deckOpen, listFold, listFolded, listMotion.passing, listMotion.vacated, listTilesHidden, operations, reducedMotion, settingsOpen, tab, tabMenuOpen, toolbarRects]);

  const tabRect = toolbarRects.tab;
  const tabAnchor = useStableValue(tabRect ? { x: listLeft + toolbarInset + tabRect.x, y: 10 + tabRect.y + tabRect.height + 6, width: tabRect.width } : null);

  // Copy and export do nothing in the private conversation, so it does not offer them.
  const listed = activeId !== incognitoWorkspaceId;
  const toolboxActions = useMemo(
    () =>
      toolboxEntries({
        search: chromeActions.openSearch,
        browse: chromeActions.openDeck,
        "new-chat": operations.newConversation,
        ...(listed ? { "copy-chat": () => operations.copyConversationMarkdown(activeId), export: () => void operations.exportConversationFile(activeId) } : {}),
        details: chromeActions.toggleActiveDetails,
        settings: chromeActions.openSettings,
      }).map((entry) => ({
        id: entry.id,
        label: entry.label,
        shortcut: entry.shortcut,
        icon: <entry.Icon aria-hidden="true" size={entry.size} strokeWidth={entry.strokeWidth} />,
        onPress: entry.onPress,
      })),
    [activeId, chromeActions, listed, operations],
  );
  const toolboxOpen = keptToolbox === activeId;
  const toolbox = useMemo(() => ({ open: toolboxOpen, onOpenChange: chromeActions.setToolboxOpen, actions: toolboxActions }), [chromeActions, toolboxActions, toolboxOpen]);
  // Without the list, the header carries the deck toggle, the create tile and Settings.
  const compactSettings = useMemo(
    () =>
      layout.compact ? (
        <div className="flex">
          <div className="flex size-11 items-center justify-center">
            <DeckToggle isDeckOpen={deckOpen} onToggleDeck={chromeActions.toggleDeck} hidden={overlayHold} />
          </div>
          <div className="flex size-11 items-center justify-center">
            <NewConversationButton onCreate={operations.newConversation} hidden={overlayHold} />
          </div>
          <div className="flex size-11 items-center justify-center">
            <SettingsButton open={settingsOpen} onOpen={chromeActions.toggleSettings} hidden={overlayHold} />
          </div>
        </div>
      ) : undefined,
    [chromeActions, deckOpen, layout.compact, operations, overlayHold, settingsOpen],
  );

  return (
    <>
      {layout.dock && world && measured && matteSidebar ? (
        <PageMatte
          viewport={viewport}
          sidebar={matteSidebar}
          tucked={controller.listTucked}
          sidebarOffscreen={mediaMenuOpen}
          conversation={panel}
          deckProgress={props.deckProgress}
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
          behindDeck={deckOpen}
          progress={props.deckProgress}
          scrollY={listScrollY}
          fold={listFold}
          foldedFade={Math.round(toolbar.collapsed.height / 3)}
          scrollerRef={listScroller}
          header={listToolbar}
          onSelect={chromeActions.selectConversation}
          changeOrigin={listMotion.changeOrigin}
          birth={listMotion.birth}
          onScroll={chromeActions.onListScroll}
        />
      ) : null}
      {world && (layout.dock || layout.compact) && W > 0 ? (
        <ConversationHeader
          name={controller.activeConversation?.name ?? ""}
          panel={panel}
          scrollY={props.scrollY}
          onActivate={chromeActions.jumpToEdge}
          hidden={sheetOpen || controller.navTab === "library" || mediaMenuOpen || overlayHold || deckOpen}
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
          hidden={overlayHold || mediaMenuOpen || deckOpen}
        />
      ) : null}
      {tabAnchor ? (
        <ViewSwitcherMenu
          open={tabMenuOpen}
          anchor={tabAnchor}
          activeTab={tab}
          onSelectTab={chromeActions.selectTab}
          onClose={chromeActions.closeTabMenu}
          reduceMotion={reducedMotion}
          showAgents={controller.tabs.length > 2}
        />
      ) : null}
    </>
  );
}

