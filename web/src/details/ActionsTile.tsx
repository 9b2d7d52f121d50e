// The manage tile: export, template, the board's grouping and viewer, rename in place, and a
// two-press delete. Each pill shows only when the surface was given its action.
import { motion } from "motion/react";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { monoCapsLabelClass, TwoStepConfirmButton } from "../ui/metroControls";
import { tautSpring } from "../ui/motion";
import { tilePillClass } from "./PlaceTiles";
import { nextGrouping, nextViewer, renamedTo } from "./tileTexts";
import { TileCaption, type DetailTileProps } from "./TileParts";

function Pill({ children, onPress, reduceMotion, marker }: { children: ReactNode; onPress: () => void; reduceMotion: boolean; marker?: string }) {
  return (
    <motion.button
      type="button"
      data-detail-action={marker}
      className={`${tilePillClass} hover:bg-surface-paper hover:shadow-resting`}
      onClick={onPress}
      whileTap={reduceMotion ? undefined : { scale: 0.97 }}
      transition={tautSpring}
    >
      {children}
    </motion.button>
  );
}

export function ActionsTile({ digest, actions, reduceMotion }: DetailTileProps) {
  const [editing, setEditing] = useState(false);
  const field = useRef<HTMLInputElement>(null);
  const ended = useRef(false);
  const tile = useRef<HTMLDivElement>(null);
  const [returning, setReturning] = useState(false);
  const board = digest.scope === "board" ? digest : null;
  // The keyboard goes back to RENAME once the field has gone.
  useEffect(() => {
    if (!returning) return;
    setReturning(false);
    tile.current?.querySelector<HTMLElement>('[data-detail-action="rename"]')?.focus({ preventScroll: true });
  }, [returning]);
  const finish = (keep: boolean) => {
    if (ended.current) return;
    ended.current = true;
    const renamed = keep && field.current ? renamedTo(field.current.value, digest.name) : null;
    setEditing(false);
    setReturning(true);
    if (renamed !== null) actions.onRename?.(renamed);
  };
  if (editing) {
    return (
      <div className="flex h-full flex-col">
        <TileCaption>Rename</TileCaption>
        <input
          ref={field}
          aria-label="Name"
          defaultValue={digest.name}
          autoFocus
          className="mt-2 w-full rounded-small border border-ink-page-line bg-surface-canvas px-3 py-2 text-[15px] text-ink-primary outline-none focus-visible:shadow-focus-ring"
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              // The keyboard goes back to RENAME at once; the key's press must not reach it too.
              event.preventDefault();
              finish(true);
            }
            else if (event.key === "Escape") {
              // The name stays and the surface stays open.
              event.preventDefault();
              event.stopPropagation();
              finish(false);
            }
          }}
          onBlur={() => finish(true)}
        />
      </div>
    );
  }
  return (
    <div ref={tile} className="flex h-full flex-col">
      <TileCaption>ACTIONS</TileCaption>
      <div className="mt-auto flex flex-wrap items-center gap-2">
        {actions.onExport && <Pill onPress={actions.onExport} reduceMotion={reduceMotion}>EXPORT</Pill>}
        {actions.onMakeTemplate && <Pill onPress={actions.onMakeTemplate} reduceMotion={reduceMotion}>TEMPLATE</Pill>}
        {board && actions.onGroupingChange && (
          <Pill onPress={() => actions.onGroupingChange?.(nextGrouping(board.grouping))} reduceMotion={reduceMotion}>
            GROUP · {board.grouping.toUpperCase()}
          </Pill>
        )}
        {board && actions.onViewerChange && (
          <Pill onPress={() => actions.onViewerChange?.(nextViewer(board.viewerMode))} reduceMotion={reduceMotion}>
            VIEWER · {board.viewerMode.toUpperCase()}
          </Pill>
        )}
        {actions.onRename && (
          <Pill
            onPress={() => {
              ended.current = false;
              setEditing(true);
            }}
            reduceMotion={reduceMotion}
            marker="rename"
          >
            RENAME
          </Pill>
        )}
        {actions.onDelete && <TwoStepConfirmButton idle={<span className={monoCapsLabelClass}>DELETE</span>} armed={<span className={monoCapsLabelClass}>CONFIRM DELETE</span>} onConfirm={actions.onDelete} />}
      </div>
    </div>
  );
}
