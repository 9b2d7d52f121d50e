// The attach menu: three paper tiles rising from the bottom of the stage, the hint of the tile in
// focus, and how the hand-off of picked files is going. It lives in the document body; the rail
// counts it as inside when it listens for presses outside.
import { motion, type Variants } from "motion/react";
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { createPortal } from "react-dom";
import { canvasEaseInOut, canvasSprings } from "../ui/motion";
import { zLayers } from "../ui/zLayers";
import { systemFrames } from "../turns/ports";
import { attachMenuTexts, attachSources, tileFocusAfterKey, type AttachSourceId } from "./attachSources";
import { AttachSourceTile } from "./AttachSourceTile";
import type { AttachmentReadState } from "./fileHandOff";
import type { MenuGeometry } from "./menuGeometry";
import type { ComposerMenuCloseReason } from "./railState";

/** Marks the composer's menu layers outside the rail; a press inside one is no press outside. */
export const menuLayerAttribute = "data-composer-menu-layer";

/** The stage leaves faster after a commit than after any other close. */
export function stageVariants(reduced: boolean): Variants {
  if (reduced) return { hidden: { opacity: 0 }, shown: { opacity: 1, transition: { duration: 0 } }, leave: { opacity: 0, transition: { duration: 0 } } };
  return {
    hidden: { opacity: 0, y: 360, scale: 1 },
    shown: { opacity: 1, y: 0, scale: 1, transition: canvasSprings.stage },
    leave: (reason: ComposerMenuCloseReason | undefined) =>
      reason === "commit"
        ? { opacity: 0, y: 96, transition: { duration: 0.16, ease: "easeOut" } }
        : { opacity: 0, y: 200, scale: 0.985, transition: { duration: 0.26, ease: canvasEaseInOut } },
  };
}

export interface AttachMenuProps {
  geometry: MenuGeometry;
  readState: AttachmentReadState;
  reduced: boolean;
  onPick(source: "photo" | "document"): void;
  onClose(reason: ComposerMenuCloseReason): void;
}

export function AttachMenu({ geometry, readState, reduced, onPick, onClose }: AttachMenuProps) {
  const tiles = useRef<(HTMLButtonElement | null)[]>([]);
  const [focused, setFocused] = useState(0);
  const [hint, setHint] = useState(attachSources[0].hint);
  const [armed, setArmed] = useState<AttachSourceId | null>(null);
  const reading = readState.phase === "reading";

  useEffect(() => {
    const frame = systemFrames.request(() => tiles.current[0]?.focus({ preventScroll: true }));
    return () => systemFrames.cancel(frame);
  }, []);
  // The system picker has closed once the window has the focus again.
  useEffect(() => {
    if (armed === null) return;
    const disarm = () => setArmed(null);
    window.addEventListener("focus", disarm);
    return () => window.removeEventListener("focus", disarm);
  }, [armed]);

  const focusTile = (index: number) => {
    setFocused(index);
    setHint(attachSources[index].hint);
  };
  const onTileKey = (index: number) => (event: KeyboardEvent<HTMLButtonElement>) => {
    const next = tileFocusAfterKey(event.key, index, attachSources.length);
    if (next === null) return;
    event.preventDefault();
    tiles.current[next]?.focus();
  };
  const choose = (id: AttachSourceId) => {
    if (id === "library") return onClose("commit");
    setArmed(id);
    onPick(id);
  };

  return createPortal(
    <motion.div
      {...{ [menuLayerAttribute]: "" }}
      className="fixed"
      style={{ bottom: geometry.bottom, left: geometry.left - geometry.width / 2, width: geometry.width, zIndex: zLayers.composerSurface }}
      variants={stageVariants(reduced)}
      initial="hidden"
      animate="shown"
      exit="leave"
      onKeyDown={(event) => {
        if (event.key !== "Escape") return;
        event.stopPropagation();
        onClose("escape");
      }}
    >
      <button
        type="button"
        aria-label={attachMenuTexts.close}
        title={attachMenuTexts.close}
        className="absolute flex h-8 w-8 items-center justify-center rounded-pill bg-surface-paper text-ink-secondary shadow-raised outline-none focus-visible:shadow-focus-ring"
        style={{ top: -36, right: -4 }}
        onClick={(event) => {
          event.stopPropagation();
          onClose("toggle");
        }}
      >
        <svg aria-hidden width={14} height={14} viewBox="0 0 14 14" stroke="currentColor" strokeWidth={1.8} strokeLinecap="round">
          <path d="M3 3l8 8M11 3l-8 8" />
        </svg>
      </button>
      <div className="flex flex-col items-center gap-4 pb-16">
        <div role="menu" aria-label={attachMenuTexts.menu} aria-orientation="horizontal" className="flex items-end gap-7">
          {attachSources.map((source, index) => (
            <AttachSourceTile
              key={source.id}
              ref={(element) => {
                tiles.current[index] = element;
              }}
              source={source}
              order={index}
              count={attachSources.length}
              focused={index === focused}
              disabled={reading}
              armed={armed === source.id}
              reduced={reduced}
              onFocusTile={() => focusTile(index)}
              onHover={(hovered) => {
                if (hovered) setHint(source.hint);
              }}
              onKeyDown={onTileKey(index)}
              onChoose={() => choose(source.id)}
            />
          ))}
        </div>
        <p className="font-mono text-[9.5px] uppercase tracking-[0.14em] text-ink-muted">
          {hint}
        </p>
        {reading ? (
          <p role="status" className="text-[11px] text-ink-secondary">
            {attachMenuTexts.reading(readState.fileName)}
          </p>
        ) : null}
        {readState.phase === "failed" ? (
          <div
            role="alert"
            className="flex max-w-[360px] flex-col items-center gap-2 rounded-small border bg-surface-paper p-3 text-center text-sm text-ink-primary"
            style={{ borderColor: "color-mix(in srgb, var(--color-semantic-danger) 40%, transparent)" }}
          >
            <p>{readState.message}</p>
            <button
              type="button"
              className="rounded-pill px-3 py-1 text-sm font-medium text-ink-primary outline-none hover:bg-surface-canvas focus-visible:shadow-focus-ring"
              onClick={(event) => {
                event.stopPropagation();
                onPick(readState.kind === "image" ? "photo" : "document");
              }}
            >
              {attachMenuTexts.chooseAgain}
            </button>
          </div>
        ) : null}
      </div>
    </motion.div>,
    document.body,
  );
}
