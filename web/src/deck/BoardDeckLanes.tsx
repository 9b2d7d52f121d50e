// The board deck's lanes, one per board, each posed from the deck's motion values and drawing
// its board's canvas.
import type { MotionValue } from "motion/react";
import type { PointerEvent as ReactPointerEvent, ReactNode } from "react";
import type { DeckBoard } from "./BoardDeck";
import { DeckLane, type LaneLife } from "./DeckLane";
import { isPeeking, type DeckLaneRecord } from "./deckLanePose";

export interface BoardDeckMotion {
  cameraY: MotionValue<number>;
  progress: MotionValue<number>;
  scrollerY: MotionValue<number>;
  dragX: MotionValue<number>;
  dragY: MotionValue<number>;
  camScale: MotionValue<number>;
  peekReveal: MotionValue<number>;
  peekScroll: MotionValue<number>;
  dockCollapse: MotionValue<number>;
  pressedLaneId: MotionValue<string | null>;
  railChangeOrigin: MotionValue<number | null>;
}

export function BoardDeckLanes(props: {
  boards: readonly DeckBoard[];
  records: ReadonlyMap<string, DeckLaneRecord>;
  openBoardId: string | null;
  railRegime: boolean;
  engaged: boolean;
  /** The open board settled and nothing stands over it. */
  interactive: boolean;
  lifeOf(id: string): LaneLife;
  draggedId: string | null;
  laneStride: number;
  viewportHeight: number;
  motion: BoardDeckMotion;
  onDeckPointerDown(id: string, event: ReactPointerEvent<HTMLDivElement>): void;
  renderBoard(board: DeckBoard, active: boolean): ReactNode;
}) {
  const { motion } = props;
  return props.boards.map((board, index) => {
    const record = props.records.get(board.id) ?? null;
    const active = board.id === props.openBoardId;
    const life = props.lifeOf(board.id);
    return (
      <DeckLane
        key={board.id}
        id={board.id}
        label={board.name}
        index={index}
        cameraY={motion.cameraY}
        stride={props.laneStride}
        active={active}
        visible={active || props.railRegime || isPeeking(record, active) || life !== "present"}
        interactive={active && props.interactive}
        lifted={false}
        quieted={false}
        laneHeight={props.viewportHeight}
        progress={motion.progress}
        scrollerY={motion.scrollerY}
        deck={record}
        deckEngaged={props.engaged}
        railRegime={props.railRegime}
        isDragged={props.draggedId === board.id}
        life={life}
        dragX={motion.dragX}
        dragY={motion.dragY}
        camScale={motion.camScale}
        peekReveal={motion.peekReveal}
        peekScroll={motion.peekScroll}
        dockCollapse={motion.dockCollapse}
        composer={null}
        composerInteractive={false}
        viewportHeight={props.viewportHeight}
        onDeckPointerDown={props.onDeckPointerDown}
        pressedLaneId={motion.pressedLaneId}
        railChangeOrigin={motion.railChangeOrigin}
      >
        {props.renderBoard(board, active)}
      </DeckLane>
    );
  });
}
