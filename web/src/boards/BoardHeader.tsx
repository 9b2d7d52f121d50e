// The floating header of a board: its title and the four round controls, folding as the board scrolls.
import { motion, useMotionValue, useMotionValueEvent, useSpring, useTransform, type MotionValue } from "motion/react";
import { useEffect, useId, useRef, useState, type ReactNode } from "react";
import type { GroupingMode } from "../records/workspace";
import { motionSprings } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import {
  activeSortOrb,
  boardTitlePose,
  headerBandOpacity,
  headerButtonGap,
  headerButtonPose,
  nextOrbIdle,
  sortOrbGrouping,
  sortOrbs,
} from "./boardCanvasRules";
import { OrbPicker } from "./OrbPicker";

export interface BoardHeaderProps {
  groupingMode: GroupingMode;
  onGroupingModeChange: (mode: GroupingMode) => void;
  groupingOpen: boolean;
  onGroupingOpenChange: (open: boolean) => void;
  isSelectMode: boolean;
  onSelectModeChange: (on: boolean) => void;
  onOpenSettings: () => void;
  onOpenManage: () => void;
  fold?: MotionValue<number>;
  isIdle?: boolean;
  boardName?: string;
  onRenameBoard?: (name: string) => void;
}

const foldSpring = { stiffness: 210, damping: 30, mass: 0.6 };
const labelClass = "text-[8px] font-bold uppercase tracking-[0.2em] md:text-[10px]";

/** One control of the row, shrinking and rising by its place in the fold. */
function FoldingControl({ fold, index, children }: { fold: MotionValue<number>; index: number; children: ReactNode }) {
  const scale = useTransform(fold, (value) => headerButtonPose(value, index).scale);
  const y = useTransform(fold, (value) => headerButtonPose(value, index).y);
  return <motion.div style={{ scale, y }} className="relative">{children}</motion.div>;
}

function FoldingLabel({ fold, index, children }: { fold: MotionValue<number>; index: number; children: ReactNode }) {
  const opacity = useTransform(fold, (value) => headerButtonPose(value, index).labelOpacity);
  return <motion.span style={{ opacity }} className={`pointer-events-none relative text-ink-primary ${labelClass}`}>{children}</motion.span>;
}

function FlowerButton({ petals, label, name, onClick, hover, tap, className, fold, index }: {
  petals: ReactNode; label: string; name: string; onClick: () => void; hover: number; tap: number; className: string; fold: MotionValue<number>; index: number;
}) {
  const reduced = usePrefersReducedMotion();
  return (
    <FoldingControl fold={fold} index={index}>
      <motion.button
        type="button"
        aria-label={name}
        className={`relative grid place-items-center rounded-full outline-none ${className}`}
        whileHover={reduced ? undefined : { scale: hover }}
        whileTap={reduced ? undefined : { scale: tap }}
        onClick={onClick}
      >
        <svg aria-hidden viewBox="0 0 100 100" className="absolute inset-0 size-full" style={{ filter: "drop-shadow(0 1px 3px var(--color-shadow-ink))" }}>
          {petals}
        </svg>
        <FoldingLabel fold={fold} index={index}>{label}</FoldingLabel>
      </motion.button>
    </FoldingControl>
  );
}

const manageFlower = (
  <g fill="var(--color-surface-paper)">
    {Array.from({ length: 6 }, (_, k) => {
      const angle = (k * Math.PI) / 3;
      return <circle key={k} cx={50 + 30 * Math.cos(angle)} cy={50 + 30 * Math.sin(angle)} r={18} />;
    })}
    <circle cx={50} cy={50} r={20} />
  </g>
);

/** Paper cut to a flower of eight petals round a centre. */
const settingsPaper = (clipId: string) => (
  <>
    <clipPath id={clipId}>
      {Array.from({ length: 8 }, (_, k) => {
        const angle = (k * Math.PI) / 4;
        return <circle key={k} cx={50 + 30 * Math.cos(angle)} cy={50 + 30 * Math.sin(angle)} r={16} />;
      })}
      <circle cx={50} cy={50} r={22} />
    </clipPath>
    <rect width={100} height={100} fill="var(--color-surface-paper)" clipPath={`url(#${clipId})`} />
  </>
);

function BoardTitle({ name, fold, onRename }: { name: string; fold: MotionValue<number>; onRename?: (name: string) => void }) {
  const [editing, setEditing] = useState(false);
  // Enter and leaving the field both save; whichever comes first ends the edit.
  const open = useRef(false);
  const scale = useTransform(fold, (value) => boardTitlePose(headerButtonPose(value, 0).scale).scale);
  const opacity = useTransform(fold, (value) => boardTitlePose(headerButtonPose(value, 0).scale).opacity);
  const type = "text-[36px] leading-[1.25] font-normal tracking-[-0.03em] text-ink-primary";
  const finish = (text: string | null) => {
    if (!open.current) return;
    open.current = false;
    if (text !== null) onRename?.(text);
    setEditing(false);
  };
  if (editing && onRename) {
    return (
      <input
        autoFocus
        aria-label="Board name"
        defaultValue={name}
        className={`${type} min-w-[180px] max-w-[40vw] rounded-small bg-surface-paper px-2 outline-none focus-visible:shadow-focus-ring`}
        onKeyDown={(event) => {
          if (event.key !== "Enter" && event.key !== "Escape") return;
          event.preventDefault();
          finish(event.key === "Enter" ? event.currentTarget.value : null);
        }}
        onBlur={(event) => finish(event.currentTarget.value)}
      />
    );
  }
  return (
    <motion.h2
      style={{ scale, opacity, transformOrigin: "left center" }}
      title={onRename ? "Double-click to rename" : undefined}
      className={`${type} max-w-[34vw] truncate`}
      onDoubleClick={
        onRename
          ? () => {
              open.current = true;
              setEditing(true);
            }
          : undefined
      }
    >
      {name}
    </motion.h2>
  );
}

export function BoardHeader(props: BoardHeaderProps) {
  const { groupingMode, groupingOpen, onGroupingOpenChange, isSelectMode, isIdle = false } = props;
  const reduced = usePrefersReducedMotion();
  const fallbackFold = useMotionValue(isIdle ? 1 : 0);
  useEffect(() => {
    if (!props.fold) fallbackFold.set(isIdle ? 1 : 0);
  }, [fallbackFold, isIdle, props.fold]);
  const rawFold = props.fold ?? fallbackFold;
  const smooth = useSpring(rawFold, foldSpring);
  const fold = reduced ? rawFold : smooth;
  const [orbIdle, setOrbIdle] = useState(() => nextOrbIdle(false, rawFold.get()));
  useMotionValueEvent(rawFold, "change", (value) => setOrbIdle((was) => nextOrbIdle(was, value)));
  const bandOpacity = useTransform(fold, headerBandOpacity);
  const selectLabelOpacity = useTransform(fold, (value) => headerButtonPose(value, 2).labelOpacity);
  // One clip per header: the deck draws a header on every board.
  const settingsClip = `settings-flower-clip-${useId().replace(/:/g, "")}`;
  const gap = useTransform(fold, headerButtonGap);

  return (
    <div className="pointer-events-none absolute inset-x-0 top-4 z-[200] flex justify-center px-3 md:top-8 md:px-6">
      <motion.div
        aria-hidden
        className="absolute -top-9 h-[132px] -inset-x-3 bg-[color-mix(in_srgb,var(--color-surface-canvas)_78%,transparent)] backdrop-blur-[10px] [mask-image:linear-gradient(to_bottom,black_62%,transparent)] md:-inset-x-12"
        style={{ opacity: bandOpacity }}
      />
      {props.boardName !== undefined && (
        <div className="pointer-events-auto absolute left-3 top-1/2 z-[101] -translate-y-1/2 md:left-6">
          <BoardTitle name={props.boardName} fold={fold} onRename={props.onRenameBoard} />
        </div>
      )}
      <motion.div className="pointer-events-auto relative flex items-center" style={{ gap }}>
        <FlowerButton petals={manageFlower} label="MANAGE" name="Manage this board" onClick={props.onOpenManage} hover={1.05} tap={0.95} className="size-14 md:size-20" fold={fold} index={0} />
        <FoldingControl fold={fold} index={1}>
          <OrbPicker
            isOpen={groupingOpen}
            onToggle={() => onGroupingOpenChange(!groupingOpen)}
            activeFilter={activeSortOrb(groupingMode)}
            onSelectOrb={(id) => {
              props.onGroupingModeChange(sortOrbGrouping(id));
              onGroupingOpenChange(false);
            }}
            label="SORT"
            orbs={sortOrbs}
            isIdle={orbIdle}
          />
        </FoldingControl>
        <div className="hidden sm:block">
          <FoldingControl fold={fold} index={2}>
            <motion.button
              type="button"
              aria-pressed={isSelectMode}
              className="relative grid size-14 place-items-center overflow-hidden rounded-full bg-surface-paper shadow-resting outline-none md:size-20"
              whileHover={reduced ? undefined : { scale: 1.06 }}
              whileTap={reduced ? undefined : { scale: 0.95 }}
              onClick={() => props.onSelectModeChange(!isSelectMode)}
            >
              <motion.span
                aria-hidden
                className="absolute inset-x-0 bottom-0 bg-ink-secondary"
                initial={false}
                animate={{ height: isSelectMode ? "100%" : "0%" }}
                transition={reduced ? { duration: 0 } : motionSprings.default}
              />
              <motion.span style={{ opacity: selectLabelOpacity }} className={`relative ${labelClass} ${isSelectMode ? "text-ink-inverse" : "text-ink-primary"}`}>
                SELECT
              </motion.span>
            </motion.button>
          </FoldingControl>
        </div>
        <FlowerButton petals={settingsPaper(settingsClip)} label="SETTINGS" name="SETTINGS" onClick={props.onOpenSettings} hover={1.06} tap={0.9} className="size-14 md:size-[88px]" fold={fold} index={3} />
      </motion.div>
    </div>
  );
}
