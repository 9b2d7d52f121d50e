// The deck's layers over the conversation surface: the drop panes while a deck card is dragged
// toward a split view, the focus buttons and "Single view" over an open split view, and the
// spoken name of the deck slot under the scroll.
import { AnimatePresence, motion, useMotionValueEvent, type MotionValue } from "motion/react";
import { useState } from "react";
import type { Workspace } from "../records/workspace";
import { splitDropPanes, splitPanes } from "./deckFrame";
import { canvasEaseOut, canvasFadeDurations } from "../ui/motion";
import type { Viewport } from "../ui/geometry";
import { zLayers } from "../ui/zLayers";
import type { Deck } from "./useDeck";

const paneRadius = 20;

const nameOf = (conversations: readonly Workspace[], id: string) => conversations.find((workspace) => workspace.id === id)?.name || "Conversation";

export function DeckSurface(props: {
  deck: Deck;
  viewport: Viewport;
  conversations: readonly Workspace[];
  activeId: string;
  railOrder: readonly string[];
  deckStride: number;
  scrollY: MotionValue<number>;
  reducedMotion: boolean;
}) {
  const { deck, viewport, conversations, activeId } = props;
  const fade = { duration: props.reducedMotion ? 0 : canvasFadeDurations.control, ease: canvasEaseOut };
  const dropPanes = deck.splitDrag ? splitDropPanes(viewport, deck.split?.ids ?? null, deck.splitDrag.id) : [];
  const split = deck.deck.kind === "closed" ? deck.split : null;
  return (
    <>
      <AnimatePresence>
        {dropPanes.length > 0 ? (
          <motion.div
            key="drop-panes"
            aria-hidden
            data-split-drop-panes=""
            className="pointer-events-none fixed inset-0"
            style={{ zIndex: zLayers.contextEffect }}
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            exit={{ opacity: 0 }}
            transition={fade}
          >
            {dropPanes.map((pane, index) => {
              const over = deck.splitDrag?.target === index;
              return (
                <div
                  key={index}
                  data-split-drop-pane={over ? "over" : ""}
                  className="absolute border-2 border-dashed border-ink-muted"
                  style={{
                    left: pane.x,
                    top: pane.y,
                    width: pane.width,
                    height: pane.height,
                    borderRadius: paneRadius,
                    opacity: over ? 1 : 0.55,
                    background: over ? "var(--color-surface-veil)" : undefined,
                    boxShadow: over ? "var(--shadow-focus-ring)" : undefined,
                  }}
                />
              );
            })}
          </motion.div>
        ) : null}
      </AnimatePresence>
      {split ? (
        <div data-split-view="" className="pointer-events-none fixed inset-0" style={{ zIndex: zLayers.contextEffect }}>
          {splitPanes(viewport, split.ids.length, false).map((pane, index) => {
            const id = split.ids[index];
            const name = nameOf(conversations, id);
            const focused = id === activeId;
            return (
              <button
                key={id}
                type="button"
                data-split-pane={id}
                disabled={focused}
                aria-label={focused ? `${name} (focused)` : `Focus ${name}`}
                className="pointer-events-auto absolute bg-transparent text-left outline-none focus-visible:shadow-focus-ring disabled:pointer-events-none"
                style={{ left: pane.x, top: pane.y, width: pane.width, height: pane.height, borderRadius: paneRadius, boxShadow: focused ? "var(--shadow-focus-ring)" : undefined }}
                onClick={() => deck.focusSplitPane(id)}
              >
                <span className="absolute left-3 top-3 rounded-pill bg-surface-paper px-2 py-1 font-mono text-[10px] uppercase tracking-[0.14em] text-ink-primary shadow-resting">
                  {name}
                </span>
              </button>
            );
          })}
          {/* Named by its visible words, so speech input finds it; the title says what it does. */}
          <button
            type="button"
            title="Exit split view"
            className="pointer-events-auto absolute right-5 top-5 rounded-pill bg-surface-paper px-4 py-2 text-small text-ink-primary shadow-resting outline-none focus-visible:shadow-focus-ring"
            onClick={deck.closeSplit}
          >
            Single view
          </button>
        </div>
      ) : null}
      {deck.deck.kind === "open" ? <DeckSlotName {...props} /> : null}
    </>
  );
}

/** Tells a screen reader which card the deck has come to: the lanes themselves are hidden from it while folded. */
function DeckSlotName(props: { deck: Deck; conversations: readonly Workspace[]; railOrder: readonly string[]; deckStride: number; scrollY: MotionValue<number> }) {
  const { railOrder, deckStride, conversations } = props;
  const count = railOrder.length + (props.deck.withCreate() ? 1 : 0);
  const slotAt = (offset: number) => (deckStride > 0 ? Math.min(count - 1, Math.max(0, Math.round(offset / deckStride))) : 0);
  const [slot, setSlot] = useState(() => slotAt(props.scrollY.get()));
  useMotionValueEvent(props.scrollY, "change", (offset) => setSlot(slotAt(offset)));
  const id = railOrder[slot];
  const text = id ? `${nameOf(conversations, id)}, ${slot + 1} of ${count}` : `New conversation, ${slot + 1} of ${count}`;
  return (
    <div role="status" data-deck-slot={id ?? "create"} className="sr-only">
      {text}
    </div>
  );
}
