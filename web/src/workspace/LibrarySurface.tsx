// The library page: the boards deck over the whole viewport in the column layout and over the
// reading panel in the dock layout (each board's canvas on its lane), the boards rail in the
// conversation list's place, and the toasts that undo a board's deletion or a removed card.
import { AnimatePresence, motion, useTransform } from "motion/react";
import { BoardCanvas } from "../boards/BoardCanvas";
import { LibraryBoardsRail } from "../boards/LibraryBoardsRail";
import { LibraryUndoToast } from "../boards/LibraryUndoToast";
import { BoardDeck, type DeckBoard } from "../deck/BoardDeck";
import { boardLaneStride } from "../deck/boardDeckRules";
import { deckCardMetrics, surfaceRadius, type Rect } from "../ui/geometry";
import { tabPageOffset } from "../ui/navigation";
import { zLayers } from "../ui/zLayers";
import { boardDetailsProps } from "./detailsSheets";
import { deckOpenBoardId } from "./libraryTab";
import type { WorkspaceLayout } from "./readingPanel";
import type { ItemRemoval } from "./useItemRemoval";
import type { LibraryTab } from "./useLibraryTab";
import type { LibraryBoards } from "./useLibraryBoards";
import type { WorkspaceControllerView } from "./workspaceControllerView";
import { WorkspaceSheets } from "./WorkspaceSheets";

export interface LibrarySurfaceProps {
  controller: WorkspaceControllerView;
  panel: Rect;
  layout: WorkspaceLayout;
  reducedMotion: boolean;
  boards: LibraryBoards;
  tab: LibraryTab;
  removal: ItemRemoval;
  /** Settings, a spatial focus or a comparison stands over the page. */
  obscured: boolean;
}

export function LibrarySurface(props: LibrarySurfaceProps) {
  const { controller, panel, layout, reducedMotion, tab, removal } = props;
  const library = props.boards;
  const { life } = library;
  const viewport = controller.viewport;
  const dock = layout.dock;
  const world = layout.world;
  const column = !dock;
  // In the column the page slides in beside the conversation as the tab progress moves.
  const onLibrary = controller.navTab === "library";
  const shown = onLibrary || (column && tab.libraryInView);
  const pageX = useTransform(tab.tabProgress, (progress) => (column ? tabPageOffset(progress, 1, viewport.width) : 0));
  const state = tab.board;
  const railPanel = dock && world && viewport.height > 0 ? { left: world.panelLeft, width: world.panelWidth, height: Math.max(0, viewport.height - 20) } : null;
  const railShown = railPanel !== null && !controller.listTucked;
  const board = library.board;
  const boardWorkspace = board && controller.sheet.kind === "chart" && controller.sheet.workspaceId === board.id ? controller.workspaces.find((workspace) => workspace.id === board.id) : undefined;
  const details =
    board && boardWorkspace && panel.width > 0
      ? boardDetailsProps(
          { rect: panel, workspace: { ...boardWorkspace, name: board.name }, items: library.shownItems, store: controller.storeFor(board.id), storageStatus: controller.storageStatus, onClose: controller.closeDetails },
          {
            chrome: board.chrome,
            rename: (name) => library.renameBoard(board.id, name),
            remove: () => {
              controller.closeDetails();
              library.deleteBoard(board.id);
            },
            setChrome: (chrome) => library.setBoardChrome(board.id, chrome),
          },
        )
      : null;
  const boardToast = onLibrary && (state.kind === "rail" || (dock && railShown));
  const toastRect = railShown && railPanel ? { x: railPanel.left, y: 10, width: railPanel.width, height: railPanel.height } : { x: 0, y: 0, width: viewport.width, height: viewport.height };
  // The dock's boards fold into cards inside the reading panel, the list's rail beside them.
  const planeRect = dock ? panel : { x: 0, y: 0, width: viewport.width, height: viewport.height };
  const deckViewport = { width: planeRect.width, height: planeRect.height };
  const cardFrame = deckCardMetrics(deckViewport, boardLaneStride(deckViewport.height));
  const engaged = state.kind === "rail";

  const renderBoard = (entry: DeckBoard, current: boolean) => {
    const board = library.deckBoards.find((candidate) => candidate.id === entry.id);
    if (!board) return null;
    return (
      <div className="absolute inset-0 overflow-hidden">
        <BoardCanvas
          items={library.shownByBoard.get(board.id) ?? []}
          widthPx={deckViewport.width}
          heightPx={deckViewport.height}
          interactive={current && state.kind === "open"}
          reduceMotion={reducedMotion}
          onUpdateContent={library.setItemContent}
          onStatusChange={library.setItemStatus}
          onOpenItem={library.openBoardEntry}
          onOpenSpaces={column ? tab.closeBoard : () => tab.switchTab("chat")}
          onOpenSettings={controller.openSettings}
          onDeleteItems={removal.removeItems}
          onMoveItems={library.moveItems}
          boards={library.boards}
          board={{ id: board.id, name: board.name }}
          chrome={board.chrome}
          onChromeChange={(chrome) => library.setBoardChrome(board.id, chrome)}
          onRenameBoard={(name) => library.renameBoard(board.id, name)}
        />
      </div>
    );
  };

  return (
    <>
      {/* While the boards deck stands in for the conversations' deck, the page under it is covered. */}
      {shown && dock && !tab.conversationDeckClosed && <div aria-hidden className="fixed inset-0 bg-surface-canvas" style={{ zIndex: zLayers.libraryPlane }} />}
      {shown && planeRect.width > 0 && planeRect.height > 0 && (
        <motion.div
          data-library-plane
          role="group"
          aria-label="library"
          className="fixed overflow-hidden bg-surface-canvas"
          style={{ x: pageX, left: planeRect.x, top: planeRect.y, width: planeRect.width, height: planeRect.height, borderRadius: dock ? surfaceRadius : 0, zIndex: zLayers.libraryPlane }}
        >
          <BoardDeck
            boards={library.deckBoards}
            viewport={deckViewport}
            openBoardId={deckOpenBoardId(state, column, library.board?.id ?? controller.activeBoardId)}
            progress={tab.deckProgress}
            engaged={engaged}
            mode="column"
            railWorld={null}
            readingRect={null}
            openSettled={state.kind === "open"}
            // The dock's board has no rail of its own to close to: its Escape leaves the tab.
            onCloseBoard={column ? tab.closeBoard : () => tab.switchTab("chat")}
            onReorderBoard={library.reorderBoards}
            onDeleteBoard={library.deleteBoard}
            obscured={props.obscured}
            cardFrame={cardFrame}
            onOpenBoard={column ? tab.openBoard : tab.openBoardFromDeck}
            dyingBoardId={life.dyingBoardId}
            arrivingBoardId={life.arrivingBoardId}
            reduceMotion={reducedMotion}
            renderBoard={renderBoard}
          />
        </motion.div>
      )}
      {shown && railPanel && world && (
        <LibraryBoardsRail
          boards={library.entries}
          activeBoardId={library.board?.id ?? ""}
          panel={railPanel}
          headerPad={world.peekTopPad - 10}
          bottomPad={76}
          onSelectBoard={controller.setActiveBoardId}
          onCreateBoard={library.createBoard}
          onDeleteBoard={library.deleteBoard}
          zIndex={zLayers.planeSidebar}
          reduceMotion={reducedMotion}
          hidden={controller.listTucked}
          browsing={!tab.conversationDeckClosed}
          progress={tab.deckProgress}
          dyingBoardId={life.dyingBoardId}
          arrivingBoardId={life.arrivingBoardId}
        />
      )}
      <WorkspaceSheets settings={null} chart={details} reducedMotion={reducedMotion} />
      {/* The toasts stand over the library plane and the rail. */}
      <div className="pointer-events-none fixed inset-0 *:pointer-events-auto" style={{ zIndex: zLayers.planeSidebar }}>
        <AnimatePresence>
          {boardToast && life.undo && <LibraryUndoToast key={life.undo.boardId} label={life.undo.label} onUndo={library.undoDelete} rect={toastRect} reduceMotion={reducedMotion} />}
          {removal.undo && !(boardToast && life.undo) && (
            <LibraryUndoToast key={`removal-${removal.undo.key}`} label={removal.undo.label} message={removal.undo.label} onUndo={removal.undoRemoval} rect={onLibrary ? toastRect : { x: panel.x, y: panel.y, width: panel.width, height: panel.height }} reduceMotion={reducedMotion} />
          )}
        </AnimatePresence>
      </div>
    </>
  );
}
