// The boards of the library beside the reading panel: one thumbnail per board, a delete button on
// every board but the default one, and "New board" after the last.
import { animate, motion, useMotionValue, useTransform, type MotionValue } from "motion/react";
import { useEffect } from "react";
import type { PreviewTile } from "../layout/workspacePreviewTiles";
import { defaultBoardId } from "../records/workspace";
import { dockPadding, panelInset } from "../ui/geometry";
import { canvasEaseInOut, canvasSprings, cardArrival, motionDurations, motionEasings } from "../ui/motion";
import { BoardThumbnail } from "./BoardThumbnail";
import { newBoardButtonHeight, railContentHeight, railOpacity, railRowGeometry, railTopPad } from "./thumbnailMosaic";

export interface RailBoardEntry {
  id: string;
  name: string;
  count: number;
  tiles: readonly PreviewTile[];
}

export interface LibraryBoardsRailProps {
  boards: readonly RailBoardEntry[];
  activeBoardId: string;
  panel: { left: number; width: number; height: number };
  headerPad: number;
  bottomPad: number;
  onSelectBoard: (id: string) => void;
  onCreateBoard: () => void;
  onDeleteBoard: (id: string) => void;
  zIndex?: number;
  reduceMotion: boolean;
  hidden?: boolean;
  browsing?: boolean;
  progress: MotionValue<number>;
  dyingBoardId?: string | null;
  arrivingBoardId?: string | null;
}

function RailEntry({ board, top, height, active, leaving, arriving, reduceMotion, onSelect, onDelete }: {
  board: RailBoardEntry; top: number; height: number; active: boolean; leaving: boolean; arriving: boolean; reduceMotion: boolean; onSelect: () => void; onDelete?: () => void;
}) {
  const shown = { scale: 1, opacity: 1 };
  const transition = reduceMotion
    ? { duration: 0 }
    : leaving
      ? { duration: cardArrival.leaveSeconds, ease: canvasEaseInOut }
      : { ...canvasSprings.object, delay: cardArrival.delaySeconds };
  return (
    <motion.div
      className="group absolute"
      style={{ top, left: dockPadding, right: dockPadding, height, pointerEvents: leaving ? "none" : undefined }}
      initial={arriving && !reduceMotion ? { scale: cardArrival.fromScale, opacity: 0 } : false}
      animate={leaving ? { scale: cardArrival.fromScale, opacity: 0 } : shown}
      transition={transition}
    >
      <BoardThumbnail name={board.name} count={board.count} tiles={board.tiles} size="bubble" active={active} onSelect={onSelect} />
      {onDelete && (
        <button
          type="button"
          aria-label={`Delete ${board.name}`}
          onClick={(event) => {
            event.stopPropagation();
            onDelete();
          }}
          className="absolute top-2 right-4 grid size-6 place-items-center rounded-full bg-surface-paper text-caption text-ink-secondary opacity-0 shadow-resting outline-none group-hover:opacity-100 focus-visible:opacity-100"
        >
          ×
        </button>
      )}
    </motion.div>
  );
}

export function LibraryBoardsRail(props: LibraryBoardsRailProps) {
  const { boards, panel, headerPad, hidden = false, browsing = false, reduceMotion, progress } = props;
  const row = railRowGeometry(panel.width);
  const visibility = useMotionValue(hidden ? 0 : 1);
  useEffect(() => {
    if (reduceMotion) visibility.set(hidden ? 0 : 1);
    else {
      const run = animate(visibility, hidden ? 0 : 1, { duration: motionDurations.quick, ease: motionEasings.out });
      return () => run.stop();
    }
  }, [hidden, reduceMotion, visibility]);
  const opacity = useTransform([visibility, progress], ([shown, p]: number[]) => railOpacity(shown, p));
  const away = hidden || browsing;

  return (
    <motion.aside
      aria-label="Library boards"
      aria-hidden={away || undefined}
      inert={away}
      // Only the rows and the button take the pointer: the list's handle stands over the rail's edge.
      className="pointer-events-none fixed overflow-y-auto overflow-x-hidden rounded-surface bg-transparent [overflow-anchor:none] [scrollbar-width:none] *:*:pointer-events-auto"
      style={{
        left: panel.left,
        top: panelInset + headerPad,
        width: panel.width,
        height: Math.max(0, panel.height - headerPad),
        zIndex: props.zIndex ?? 5910,
        opacity,
      }}
    >
      <div className="relative" style={{ height: railContentHeight(panel.width, boards.length, props.bottomPad) }}>
        {boards.map((board, index) => (
          <RailEntry
            key={board.id}
            board={board}
            top={railTopPad + index * row.stride}
            height={row.height}
            active={board.id === props.activeBoardId}
            leaving={board.id === props.dyingBoardId}
            arriving={board.id === props.arrivingBoardId}
            reduceMotion={reduceMotion}
            onSelect={() => props.onSelectBoard(board.id)}
            onDelete={board.id === defaultBoardId ? undefined : () => props.onDeleteBoard(board.id)}
          />
        ))}
        <motion.button
          type="button"
          title="New board"
          aria-label="New board"
          onClick={props.onCreateBoard}
          className="absolute grid place-items-center rounded-card bg-surface-paper text-ink-secondary shadow-resting outline-none"
          style={{ top: railTopPad + boards.length * row.stride, left: dockPadding, width: row.width, height: newBoardButtonHeight }}
          whileHover={reduceMotion ? undefined : { scale: 1.02 }}
          whileTap={reduceMotion ? undefined : { scale: 0.985 }}
          transition={canvasSprings.control}
        >
          <svg aria-hidden viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={2.6} strokeLinecap="round" style={{ height: "52%" }}>
            <path d="M12 5v14" />
            <path d="M5 12h14" />
          </svg>
        </motion.button>
      </div>
    </motion.aside>
  );
}
