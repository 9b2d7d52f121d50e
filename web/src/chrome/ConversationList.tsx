// The dock's scrolling column of miniature conversation cards, with the toolbar in a sticky slot on top.
import { memo } from "react";
import { motion, useTransform, type MotionValue } from "motion/react";
import type { ReactNode, Ref } from "react";
import { surfaceRadius } from "../ui/geometry";
import { canvasSprings, deckRevealOpacity, motionDurations } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { zLayers } from "../ui/zLayers";
import { listBirthTiming, listBodyHeight, listBottomFade, listBottomMask, listShift, reorderDelay, rowEdgeTreatment, rowMetrics, rowTop, type ConversationSummary } from "./conversationListGeometry";
import { TurnMiniature } from "./TurnMiniature";

export type ListBirth = { id: string; from: { x: number; y: number; width: number; height: number; radius: number } };

export type ConversationListProps = {
  conversations: readonly ConversationSummary[];
  activeId: string | null;
  panel: { left: number; width: number; height: number };
  card: { width: number; height: number; stride: number };
  headerPad: number;
  bottomPad: number;
  hidden: boolean;
  offscreen?: boolean;
  bodyHidden?: boolean;
  /** Faded out behind the open deck: it must not take the pointer or the keyboard meanwhile. */
  behindDeck?: boolean;
  zIndex?: number;
  /** Deck progress, 0 closed to 1 open. */
  progress: MotionValue<number>;
  scrollY: MotionValue<number>;
  fold: MotionValue<number>;
  /** Height of the top fade band once the toolbar has folded. */
  foldedFade: number;
  header: ReactNode;
  scrollerRef?: Ref<HTMLElement>;
  onSelect: (id: string) => void;
  /** The index the last reorder started from; rows further away move later. */
  changeOrigin: number;
  birth: ListBirth | null;
  onScroll: (offset: number) => void;
};

const dockRadius = 26;
const rowLeft = 10;

function ConversationListView(props: ConversationListProps) {
  const { conversations, panel, card, headerPad, bottomPad, hidden, offscreen = false, bodyHidden = false, behindDeck = false, zIndex = zLayers.conversationList, progress, header, scrollerRef, onScroll } = props;
  const reducedMotion = usePrefersReducedMotion();
  const opacity = useTransform(progress, deckRevealOpacity);
  return (
    <motion.aside
      ref={scrollerRef}
      aria-label="Conversations"
      inert={offscreen || behindDeck}
      className="fixed overflow-y-auto bg-transparent [scrollbar-width:none] [&::-webkit-scrollbar]:hidden"
      style={{
        left: panel.left,
        top: 10,
        width: panel.width,
        height: panel.height,
        borderRadius: surfaceRadius,
        zIndex,
        opacity,
        scrollPaddingTop: headerPad,
        scrollPaddingBottom: listBottomFade,
        maskImage: reducedMotion ? undefined : listBottomMask,
        WebkitMaskImage: reducedMotion ? undefined : listBottomMask,
        overflowAnchor: "none",
      }}
      initial={false}
      animate={{ x: listShift(panel, { offscreen, hidden }) }}
      transition={reducedMotion ? { duration: 0 } : canvasSprings.object}
      onScroll={(event) => onScroll(event.currentTarget.scrollTop)}
    >
      <div className="sticky top-0 z-10 h-0">{header}</div>
      <motion.div
        className="relative"
        style={{ height: listBodyHeight(conversations.length, { headerPad, bottomPad }, card) }}
        inert={hidden || bodyHidden}
        initial={false}
        animate={{ opacity: hidden || bodyHidden ? 0 : 1 }}
        transition={{ duration: reducedMotion ? 0 : motionDurations.quick }}
      >
        {conversations.map((conversation, index) => (
          <ConversationRow key={conversation.id} conversation={conversation} index={index} reducedMotion={reducedMotion} {...props} />
        ))}
      </motion.div>
    </motion.aside>
  );
}

type RowProps = ConversationListProps & { conversation: ConversationSummary; index: number; reducedMotion: boolean };

function ConversationRow({ conversation, index, reducedMotion, activeId, panel, card, headerPad, scrollY, fold, foldedFade, onSelect, changeOrigin, birth }: RowProps) {
  const active = conversation.id === activeId;
  const top = rowTop(index, headerPad, card.stride);
  const metrics = rowMetrics(card);
  const edge = useTransform([scrollY, fold], ([scroll, folded]: number[]) =>
    rowEdgeTreatment({ top, scroll, headerPad, foldedFade, fold: folded, reducedMotion }),
  );
  const filter = useTransform(edge, ({ blur }) => (blur > 0 ? `blur(${blur}px)` : "none"));
  const opacity = useTransform(edge, (treatment) => treatment.opacity);
  const born = birth?.id === conversation.id ? birth.from : null;
  const place = { left: rowLeft, top, width: card.width, height: card.height, borderRadius: dockRadius };
  const move = reducedMotion
    ? { duration: 0 }
    : { ...canvasSprings.object, delay: born ? listBirthTiming.shape : reorderDelay(index, changeOrigin) };
  return (
    <motion.button
      type="button"
      aria-current={active ? "true" : undefined}
      data-conversation-row={conversation.id}
      className={`absolute flex flex-col overflow-hidden text-left shadow-resting outline-none focus-visible:shadow-[var(--shadow-resting),0_0_0_2px_var(--color-surface-canvas),0_0_0_5px_var(--color-ink-primary)] ${active ? "bg-ink-primary" : "bg-surface-paper"}`}
      style={{ padding: metrics.padding, filter, opacity }}
      initial={born ? { left: born.x - panel.left, top: born.y - 10 + scrollY.get(), width: born.width, height: born.height, borderRadius: born.radius } : false}
      animate={place}
      transition={move}
      whileHover={reducedMotion ? undefined : { scale: 1.035 }}
      whileTap={reducedMotion ? undefined : { scale: 0.985 }}
      onClick={() => onSelect(conversation.id)}
    >
      {born ? (
        <motion.span
          aria-hidden
          className="pointer-events-none absolute inset-0 grid place-items-center text-3xl text-ink-primary"
          initial={{ opacity: 1 }}
          animate={{ opacity: 0 }}
          transition={{ duration: reducedMotion ? 0 : 0.12 }}
        >
          +
        </motion.span>
      ) : null}
      <motion.span
        className="flex min-h-0 flex-col"
        initial={born ? { opacity: 0 } : false}
        animate={{ opacity: 1 }}
        transition={{ duration: reducedMotion ? 0 : motionDurations.quick, delay: born && !reducedMotion ? listBirthTiming.content : 0 }}
      >
        <span
          className={`truncate font-mono uppercase ${active ? "text-surface-board" : "text-ink-muted"}`}
          style={{ fontSize: metrics.nameSize, letterSpacing: "0.14em", marginBottom: metrics.nameGap }}
        >
          {conversation.name}
        </span>
        <TurnMiniature turns={conversation.turns} inner={metrics.inner} active={active} />
      </motion.span>
    </motion.button>
  );
}

// Renders again only when its props change, not with every streamed frame of the workspace.
export const ConversationList = memo(ConversationListView);
