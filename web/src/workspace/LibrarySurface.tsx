// The library page: the active board's canvas in the reading panel and, in the dock layout, the
// boards rail in the conversation list's place, with the toast that undoes a board's deletion.
import { AnimatePresence, useMotionValue } from "motion/react";
import { BoardCanvas } from "../boards/BoardCanvas";
import { LibraryBoardsRail } from "../boards/LibraryBoardsRail";
import { LibraryUndoToast } from "../boards/LibraryUndoToast";
import { surfaceRadius, type Rect } from "../ui/geometry";
import { zLayers } from "../ui/zLayers";
import { boardDetailsProps } from "./detailsSheets";
import type { WorkspaceLayout } from "./readingPanel";
import { useLibraryBoards } from "./useLibraryBoards";
import type { WorkspaceControllerView } from "./workspaceControllerView";
import { WorkspaceSheets } from "./WorkspaceSheets";

export function LibrarySurface(props: {
  controller: WorkspaceControllerView;
  panel: Rect;
  layout: WorkspaceLayout;
  reducedMotion: boolean;
  openConversation(workspaceId: string): void;
}) {
  const { controller, panel, layout, reducedMotion } = props;
  const library = useLibraryBoards(controller, reducedMotion, props.openConversation);
  // No board deck yet: the rail never opens into one.
  const deckProgress = useMotionValue(0);
  if (controller.navTab !== "library") return null;
  const { board, life } = library;
  const world = layout.world;
  const height = controller.viewport.height;
  const railPanel = layout.dock && world && height > 0 ? { left: world.panelLeft, width: world.panelWidth, height: Math.max(0, height - 20) } : null;
  const railShown = railPanel !== null && !controller.listTucked;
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
  const toastRect = railShown && railPanel ? { x: railPanel.left, y: 10, width: railPanel.width, height: railPanel.height } : { x: 0, y: 0, width: controller.viewport.width, height };

  return (
    <>
      {board && panel.width > 0 && panel.height > 0 && (
        <div
          data-library-plane
          className="fixed overflow-hidden bg-surface-canvas"
          style={{ left: panel.x, top: panel.y, width: panel.width, height: panel.height, borderRadius: layout.dock ? surfaceRadius : 0, zIndex: zLayers.libraryPlane }}
        >
          <BoardCanvas
            key={board.id}
            items={library.shownItems}
            widthPx={panel.width}
            heightPx={panel.height}
            interactive
            reduceMotion={reducedMotion}
            onUpdateContent={library.setItemContent}
            onStatusChange={library.setItemStatus}
            onOpenItem={library.openBoardEntry}
            onOpenSpaces={() => controller.setNavTab("chat")}
            onMoveItems={library.moveItems}
            boards={library.boards}
            onOpenSettings={controller.openSettings}
            board={{ id: board.id, name: board.name }}
            chrome={board.chrome}
            onChromeChange={(chrome) => library.setBoardChrome(board.id, chrome)}
            onRenameBoard={(name) => library.renameBoard(board.id, name)}
          />
        </div>
      )}
      {railPanel && world && (
        <LibraryBoardsRail
          boards={library.entries}
          activeBoardId={board?.id ?? ""}
          panel={railPanel}
          headerPad={world.peekTopPad - 10}
          bottomPad={76}
          onSelectBoard={controller.setActiveBoardId}
          onCreateBoard={library.createBoard}
          onDeleteBoard={library.deleteBoard}
          zIndex={zLayers.planeSidebar}
          reduceMotion={reducedMotion}
          hidden={controller.listTucked}
          progress={deckProgress}
          dyingBoardId={life.dyingBoardId}
          arrivingBoardId={life.arrivingBoardId}
        />
      )}
      <WorkspaceSheets settings={null} chart={details} reducedMotion={reducedMotion} />
      {/* The toast stands over the library plane and the rail. */}
      <div className="pointer-events-none fixed inset-0 *:pointer-events-auto" style={{ zIndex: zLayers.planeSidebar }}>
        <AnimatePresence>
          {life.undo && <LibraryUndoToast key={life.undo.boardId} label={life.undo.label} onUndo={library.undoDelete} rect={toastRect} reduceMotion={reducedMotion} />}
        </AnimatePresence>
      </div>
    </>
  );
}
