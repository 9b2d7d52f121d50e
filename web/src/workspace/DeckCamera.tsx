// The deck's layer of the canvas: the dock's camera that zooms the dock cards into the full-screen
// deck, the create slot after the last card, and the deck values every lane shares. The create
// slot follows the rail with the peek and the dock's collapse, grows with the deck, and takes the
// pointer only in the open deck.
import { animate, motion, useMotionValue, useMotionValueEvent, useTransform, type MotionValue } from "motion/react";
import { Plus } from "lucide-react";
import { useEffect, useMemo, useState, type ReactNode } from "react";
import type { DeckLaneComposer } from "../deck/DeckLane";
import { deckLaneCenterY } from "../deck/deckLanePose";
import { dockCardRadius, type CanvasWorld, type Viewport } from "../ui/geometry";
import { canvasSprings } from "../ui/motion";
import { useDockCamera } from "../ui/useDockCamera";
import type { LaneDeckPress } from "./ConversationLane";

/** What the canvas draws of the deck, the split view and a running switch. */
export interface CanvasDeck {
  /** Lanes drawn beside the current one: all of them while the deck or a switch shows them. */
  shown: "all" | ReadonlySet<string>;
  engaged: boolean;
  switching: boolean;
  draggedId: string | null;
  press: Omit<LaneDeckPress, "camScale">;
  /** The dock's camera zooms the dock into the deck; off in the column layout and beside a pinned split. */
  cameraEnabled: boolean;
  /** The create slot after the last card, in the dock layout. */
  createTile: { index: number; onCreate(): void } | null;
}

/** The folded composer of a lane's deck card, showing its draft. */
export function foldedComposer(deck: CanvasDeck, viewport: Viewport, draft: string): DeckLaneComposer | null {
  return deck.engaged ? { width: Math.min(500, viewport.width - 40), height: 56, gap: 28, radius: 28, text: draft } : null;
}

export function DeckCamera(props: {
  deck: CanvasDeck;
  world: CanvasWorld | null;
  viewport: Viewport;
  deckProgress: MotionValue<number>;
  scrollerY: MotionValue<number>;
  dockCollapse: MotionValue<number>;
  peekReveal: MotionValue<number>;
  reducedMotion: boolean;
  /** The lanes, given the deck values they share. */
  children(press: LaneDeckPress): ReactNode;
}) {
  const { deck, world } = props;
  const camera = useDockCamera({
    world,
    viewport: props.viewport,
    progress: props.deckProgress,
    scrollerY: props.scrollerY,
    peekScroll: deck.press.peekScroll,
    dockCollapse: props.dockCollapse,
    enabled: deck.cameraEnabled,
  });
  const press = useMemo(() => ({ ...deck.press, camScale: camera.scale }), [deck.press, camera.scale]);
  return (
    <motion.div className="absolute inset-0" style={{ x: camera.x, y: camera.y, scale: camera.scale, transformOrigin: "0 0" }}>
      {world && deck.createTile ? (
        <NewConversationTile
          index={deck.createTile.index}
          world={world}
          scrollerY={props.scrollerY}
          peekScroll={deck.press.peekScroll}
          dockCollapse={props.dockCollapse}
          peekReveal={props.peekReveal}
          deckProgress={props.deckProgress}
          reducedMotion={props.reducedMotion}
          onCreate={deck.createTile.onCreate}
        />
      ) : null}
      {props.children(press)}
    </motion.div>
  );
}

export function NewConversationTile(props: {
  index: number;
  world: CanvasWorld;
  scrollerY: MotionValue<number>;
  peekScroll: MotionValue<number>;
  dockCollapse: MotionValue<number>;
  peekReveal: MotionValue<number>;
  deckProgress: MotionValue<number>;
  reducedMotion: boolean;
  onCreate(): void;
}) {
  const { world, index, reducedMotion } = props;
  const { rail, dock, collapsed } = world;
  const slot = useMotionValue(index);
  useEffect(() => {
    if (reducedMotion) slot.set(index);
    else {
      const run = animate(slot, index, canvasSprings.object);
      return () => run.stop();
    }
  }, [index, reducedMotion, slot]);
  const inputs = [slot, props.scrollerY, props.peekScroll, props.dockCollapse, props.peekReveal];
  const zoom = (c: number) => dock.k + (collapsed.k - dock.k) * c;
  const y = useTransform(inputs, ([s, scrollerY, peekScroll, c]: number[]) => {
    const k = zoom(c);
    return deckLaneCenterY(world.peekTopPad, s, rail.cardHeight * k, rail.stride * k, (peekScroll * k) / dock.k) + scrollerY - (rail.cardHeight * k) / 2;
  });
  const x = useTransform(inputs, ([, , , c, reveal]: number[]) => {
    const k = zoom(c);
    return dock.centerX + (collapsed.centerX - dock.centerX) * c - (rail.cardWidth * k) / 2 - (1 - reveal) * (rail.cardWidth * k + 72);
  });
  const scale = useTransform(props.dockCollapse, zoom);
  const radius = useTransform(props.deckProgress, (p) => (dockCardRadius / dock.k) * (1 - p) + rail.radius * p);
  const pointerEvents = useTransform(props.deckProgress, (p) => (p > 0.9 ? "auto" : "none"));
  const [open, setOpen] = useState(() => props.deckProgress.get() > 0.9);
  useMotionValueEvent(props.deckProgress, "change", (p) => setOpen(p > 0.9));
  return (
    <motion.div
      data-new-conversation-tile=""
      className="absolute left-0 top-0"
      style={{ x, y, scale, opacity: props.peekReveal, width: rail.cardWidth, height: rail.cardHeight, transformOrigin: "0 0", zIndex: 8, pointerEvents }}
      onPointerDown={(event) => event.stopPropagation()}
    >
      <TileButton open={open} radius={radius} height={rail.cardHeight} onCreate={props.onCreate} />
    </motion.div>
  );
}

function TileButton(props: { open: boolean; radius: MotionValue<number>; height: number; onCreate(): void }) {
  return (
    <motion.button
      type="button"
      aria-label="New conversation"
      tabIndex={props.open ? 0 : -1}
      className="flex size-full flex-col items-center justify-center gap-3 border-2 border-dashed text-ink-muted hover:text-brand-accent"
      style={{ borderRadius: props.radius, borderColor: "var(--color-shadow-ink)", background: "var(--color-surface-veil)" }}
      onClick={(event) => {
        event.stopPropagation();
        props.onCreate();
      }}
    >
      <Plus aria-hidden size={Math.round(props.height * 0.2)} strokeWidth={1.25} />
      <span className="font-mono uppercase tracking-[0.18em]" style={{ fontSize: Math.round(props.height * 0.07) }}>
        New conversation
      </span>
    </motion.button>
  );
}
