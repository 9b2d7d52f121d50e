// One library board: the grouped masonry of its cards under the floating header and the column
// labels. It keeps only view state (selection, focus, drag, open pickers); every change of data
// goes out through its callbacks.
import { AnimatePresence, useMotionValue, type PanInfo } from "motion/react";
import { useRef, useState } from "react";
import { ItemCard } from "../cards/ItemCard";
import type { BoardItem } from "../records/boardItem";
import { defaultBoardChrome, type BoardChrome } from "../records/workspace";
import { BoardHeader } from "./BoardHeader";
import { columnIndexAt, dropStatus, headerFold, renameColumnLabel } from "./boardCanvasRules";
import { ColumnHeaders } from "./ColumnHeaders";
import type { BoardLayoutRecord } from "./groupedMasonry";
import { ManagePanel } from "./ManagePanel";
import { useGroupedMasonry } from "./useGroupedMasonry";

export interface BoardCanvasProps {
  items: readonly BoardItem[];
  widthPx: number;
  heightPx: number;
  interactive: boolean;
  reduceMotion: boolean;
  onUpdateContent?: (id: string, text: string) => void;
  onStatusChange?: (id: string, status: string) => void;
  onOpenItem?: (id: string) => void;
  onOpenSpaces?: () => void;
  onDeleteItems?: (ids: string[]) => void;
  onMoveItems?: (ids: string[], boardId: string) => void;
  boards?: readonly { id: string; name: string }[];
  onOpenSettings?: () => void;
  board?: { id: string; name: string };
  chrome?: BoardChrome;
  onChromeChange?: (chrome: BoardChrome) => void;
  onRenameBoard?: (name: string) => void;
}

const noSelection: ReadonlySet<string> = new Set();
const arrive = { opacity: 0, scale: 0.92 };

const centreX = (record: BoardLayoutRecord, info: PanInfo) => record.x + info.offset.x + record.width / 2;

export function BoardCanvas(props: BoardCanvasProps) {
  const { items, widthPx, heightPx, interactive, reduceMotion } = props;
  const [ownChrome, setOwnChrome] = useState<BoardChrome>(defaultBoardChrome);
  const chrome = props.chrome ?? ownChrome;
  const [selectedIds, setSelectedIds] = useState<ReadonlySet<string>>(noSelection);
  const [isSelectMode, setSelectMode] = useState(false);
  const [focusedId, setFocusedId] = useState<string | null>(null);
  const [groupingOpen, setGroupingOpen] = useState(false);
  const [manageOpen, setManageOpen] = useState(false);
  const [drag, setDrag] = useState<{ id: string; columnIndex: number } | null>(null);
  const tracked = useRef(-1);
  const fold = useMotionValue(0);

  const { layout, totalHeight, columnMeta } = useGroupedMasonry({
    items,
    groupingMode: chrome.groupingMode,
    containerWidth: widthPx,
    containerHeight: heightPx,
    isSelectMode,
    selectedIds,
  });

  const changeChrome = (patch: Partial<BoardChrome>) => {
    const next = { ...chrome, ...patch };
    if (props.chrome) props.onChromeChange?.(next);
    else setOwnChrome(next);
  };

  const setSelect = (on: boolean) => {
    setSelectMode(on);
    if (!on) setSelectedIds(noSelection);
  };
  const toggleSelected = (id: string) =>
    setSelectedIds((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  const trackDrag = (record: BoardLayoutRecord, info: PanInfo) => {
    const index = columnIndexAt(columnMeta, centreX(record, info));
    if (index < 0 || index === tracked.current) return;
    tracked.current = index;
    setDrag({ id: record.id, columnIndex: index });
  };
  const endDrag = (record: BoardLayoutRecord, info: PanInfo) => {
    const status = dropStatus({ groupingMode: chrome.groupingMode, columns: columnMeta, trackedIndex: tracked.current, releaseX: centreX(record, info), itemStatus: record.status });
    tracked.current = -1;
    setDrag(null);
    if (status !== null) props.onStatusChange?.(record.id, status);
  };

  return (
    <div
      data-board-canvas={props.board?.id}
      className="relative overflow-hidden bg-surface-canvas text-ink-primary"
      style={{ width: widthPx, height: heightPx, pointerEvents: interactive ? undefined : "none" }}
    >
      <div
        className="absolute inset-0 overflow-y-auto overflow-x-hidden"
        onScroll={(event) => fold.set(headerFold(event.currentTarget.scrollTop))}
      >
        <ColumnHeaders
          columnMeta={columnMeta}
          groupingMode={chrome.groupingMode}
          labelOverrides={chrome.labelOverrides}
          onRenameColumn={(id, text) => changeChrome(renameColumnLabel(chrome, id, text))}
          isDraggingItem={drag !== null}
          dragColumnIndex={drag?.columnIndex ?? -1}
        />
        <div className="relative" style={{ height: totalHeight }}>
          <AnimatePresence initial={false}>
            {layout.map((record) => (
              <ItemCard
                key={record.id}
                item={record}
                animate={{ x: record.x, y: record.y, width: record.width, height: record.height, scale: record.scale, opacity: record.opacity, rotate: record.rotate, zIndex: record.zIndex, borderRadius: record.borderRadius }}
                initial={reduceMotion ? false : { ...arrive, x: record.x, y: record.y, width: record.width, height: record.height }}
                exit={reduceMotion ? { opacity: 0 } : arrive}
                transition={reduceMotion ? { duration: 0 } : undefined}
                isSelected={selectedIds.has(record.id)}
                isFocused={focusedId === record.id}
                selectModeActive={isSelectMode}
                interactionDisabled={!interactive}
                viewerMode={chrome.viewerMode}
                onUpdateContent={props.onUpdateContent}
                onStatusChange={props.onStatusChange}
                onToggleSelect={() => toggleSelected(record.id)}
                onClick={() => {
                  if (isSelectMode) toggleSelected(record.id);
                  else setFocusedId((current) => (current === record.id ? null : record.id));
                }}
                onDoubleClick={() => props.onOpenItem?.(record.id)}
                onDragStart={() => {
                  tracked.current = -1;
                  setDrag({ id: record.id, columnIndex: -1 });
                }}
                onDrag={(_, info) => trackDrag(record, info)}
                onDragEnd={(_, info) => endDrag(record, info)}
              />
            ))}
          </AnimatePresence>
        </div>
      </div>
      <BoardHeader
        groupingMode={chrome.groupingMode}
        onGroupingModeChange={(groupingMode) => changeChrome({ groupingMode })}
        groupingOpen={groupingOpen}
        onGroupingOpenChange={setGroupingOpen}
        isSelectMode={isSelectMode}
        onSelectModeChange={setSelect}
        onOpenSettings={() => props.onOpenSettings?.()}
        onOpenManage={() => setManageOpen(true)}
        fold={fold}
        boardName={props.board?.name}
        onRenameBoard={props.onRenameBoard}
      />
      <ManagePanel
        open={manageOpen}
        onClose={() => setManageOpen(false)}
        items={items}
        boardName={props.board?.name}
        boardId={props.board?.id}
        onLeaveBoard={props.onOpenSpaces}
        onDeleteItems={props.onDeleteItems}
        onMoveItems={props.onMoveItems}
        boards={props.boards}
        onOpenItem={props.onOpenItem}
      />
    </div>
  );
}
