// What the library page draws inside its plane, in a chunk of its own: the boards deck with each
// board's canvas on its lane, and the boards rail. The first screen shows neither; the workspace
// fetches the chunk once that screen has painted (surfaceChunks).
import { BoardCanvas } from "../boards/BoardCanvas";
import { BoardDeck, type DeckBoard } from "../deck/BoardDeck";
import type { CardMetrics } from "../ui/geometry";
import { deckOpenBoardId } from "./libraryTab";
import type { ItemRemoval } from "./useItemRemoval";
import type { LibraryTab } from "./useLibraryTab";
import type { LibraryBoards } from "./useLibraryBoards";
import type { WorkspaceControllerView } from "./workspaceControllerView";

export { LibraryBoardsRail } from "../boards/LibraryBoardsRail";

export interface LibraryPlaneDeckProps {
  controller: WorkspaceControllerView;
  library: LibraryBoards;
  tab: LibraryTab;
  removal: ItemRemoval;
  column: boolean;
  viewport: { width: number; height: number };
  cardFrame: CardMetrics;
  reducedMotion: boolean;
  obscured: boolean;
}

export function LibraryPlaneDeck(props: LibraryPlaneDeckProps) {
  const { controller, library, tab, removal, column, viewport, cardFrame, reducedMotion } = props;
  const state = tab.board;
  const renderBoard = (entry: DeckBoard, current: boolean) => {
    const board = library.deckBoards.find((candidate) => candidate.id === entry.id);
    if (!board) return null;
    return (
      <div className="absolute inset-0 overflow-hidden">
        <BoardCanvas
          items={library.shownByBoard.get(board.id) ?? []}
          widthPx={viewport.width}
          heightPx={viewport.height}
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
    <BoardDeck
      boards={library.deckBoards}
      viewport={viewport}
      openBoardId={deckOpenBoardId(state, column, library.board?.id ?? controller.activeBoardId)}
      progress={tab.deckProgress}
      engaged={state.kind === "rail"}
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
      dyingBoardId={library.life.dyingBoardId}
      arrivingBoardId={library.life.arrivingBoardId}
      reduceMotion={reducedMotion}
      renderBoard={renderBoard}
    />
  );
}
