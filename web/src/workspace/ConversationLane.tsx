// One conversation's lane in the workspace: its deck lane and the cards laid out in it.
import { motion, type MotionValue } from "motion/react";
import { memo, type PointerEvent, type Ref } from "react";
import { DeckLane, type DeckLaneComposer } from "../deck/DeckLane";
import type { DeckLaneRecord } from "../deck/deckLanePose";
import type { Workspace } from "../records/workspace";
import { LaneCards, type LaneCardsProps } from "./LaneCards";
import { laneSides } from "./readingPanel";

const noParticipants: never[] = [];

/** The deck's pointer and drag values, the same for every lane. */
export interface LaneDeckPress {
  pressedLaneId: MotionValue<string | null>;
  railChangeOrigin: MotionValue<number | null>;
  dragX: MotionValue<number>;
  dragY: MotionValue<number>;
  /** The camera's scale, for the lean of a dragged card. */
  camScale: MotionValue<number>;
  peekScroll: MotionValue<number>;
  onDeckPointerDown(id: string, event: PointerEvent<HTMLDivElement>): void;
}

export interface ConversationLaneProps extends Omit<LaneCardsProps, "participants"> {
  conversation: Workspace;
  index: number;
  active: boolean;
  /** Drawn: the current lane, and every lane the deck, a split view or a switch shows. */
  visible: boolean;
  /** The deck is open or closing: the lanes are its cards. */
  deckEngaged: boolean;
  isDragged: boolean;
  deckPress: LaneDeckPress;
  /** The folded composer on the lane's deck card. */
  composerPreview: DeckLaneComposer | null;
  interactive: boolean;
  lifted: boolean;
  quieted: boolean;
  laneHeight: number;
  deck: DeckLaneRecord | null;
  cameraY: MotionValue<number>;
  stride: number;
  progress: MotionValue<number>;
  scrollerY: MotionValue<number>;
  peekReveal: MotionValue<number>;
  dockCollapse: MotionValue<number>;
  composerHost?: Ref<HTMLDivElement>;
  composerInteractive: boolean;
  viewportHeight: number;
  /** The active lane's content slides by this while a sent message flies in. */
  slide: MotionValue<number>;
}

function ConversationLaneView(props: ConversationLaneProps) {
  const { conversation, active, deckPress } = props;
  const sides = laneSides(props.stageFrame);
  return (
    <DeckLane
      id={conversation.id}
      label={conversation.name ?? "Conversation"}
      index={props.index}
      cameraY={props.cameraY}
      stride={props.stride}
      active={active}
      visible={props.visible}
      interactive={props.interactive}
      lifted={props.lifted}
      quieted={props.quieted}
      laneHeight={props.laneHeight}
      progress={props.progress}
      scrollerY={props.scrollerY}
      deck={props.deck}
      deckEngaged={props.deckEngaged}
      railRegime={props.deckEngaged}
      isDragged={props.isDragged}
      dragX={deckPress.dragX}
      dragY={deckPress.dragY}
      camScale={deckPress.camScale}
      peekReveal={props.peekReveal}
      peekScroll={deckPress.peekScroll}
      dockCollapse={props.dockCollapse}
      composer={props.composerPreview}
      composerHost={props.composerHost}
      composerInteractive={props.composerInteractive}
      viewportHeight={props.viewportHeight}
      onDeckPointerDown={deckPress.onDeckPointerDown}
      pressedLaneId={deckPress.pressedLaneId}
      railChangeOrigin={deckPress.railChangeOrigin}
    >
      <motion.div data-lane-slide={active ? "" : undefined} className="absolute inset-0" style={active ? { y: props.slide } : undefined}>
        <div className="absolute inset-y-0" style={sides ? { left: sides.left, width: sides.width, overflowX: "clip" } : { left: 0, right: 0 }}>
          {/* Cards keep their places in the lane's own coordinates. */}
          <div className="absolute top-0" style={{ left: -(sides?.left ?? 0) }}>
            <LaneCards
              entries={props.entries}
              items={props.items}
              participants={conversation.participants ?? noParticipants}
              stageFrame={props.stageFrame}
              seen={props.seen}
              flight={props.flight}
              composer={props.composer}
              mention={props.mention}
              reducedMotion={props.reducedMotion}
              documentVisible={props.documentVisible}
              callbacks={props.callbacks}
              searchMarks={props.searchMarks}
              overlay={props.overlay}
              tail={props.tail}
            />
          </div>
        </div>
      </motion.div>
    </DeckLane>
  );
}

/**
 * A lane draws again only when something of its own changed: the items list alone does not count,
 * because a card never draws from it (a reply streaming in one lane leaves the others as they are).
 */
export function conversationLanePropsEqual(a: ConversationLaneProps, b: ConversationLaneProps): boolean {
  return (Object.keys(b) as (keyof ConversationLaneProps)[]).every((key) => {
    if (key === "items") return true;
    if (key === "deck") return a.deck === b.deck || JSON.stringify(a.deck) === JSON.stringify(b.deck);
    if (key === "composerPreview") return a.composerPreview === b.composerPreview || JSON.stringify(a.composerPreview) === JSON.stringify(b.composerPreview);
    return Object.is(a[key], b[key]);
  }) && Object.keys(a).length === Object.keys(b).length;
}

export const ConversationLane = memo(ConversationLaneView, conversationLanePropsEqual);
