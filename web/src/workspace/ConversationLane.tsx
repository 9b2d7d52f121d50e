// One conversation's lane in the workspace: its deck lane and the cards laid out in it.
import { motion, useMotionValue, type MotionValue } from "motion/react";
import { memo, useEffect, useRef, type Ref } from "react";
import { DeckLane } from "../deck/DeckLane";
import type { DeckLaneRecord } from "../deck/deckLanePose";
import type { Workspace } from "../records/workspace";
import { LaneCards, type LaneCardsProps } from "./LaneCards";
import { laneClipPath } from "./readingPanel";

const noParticipants: never[] = [];
const noDeckPress = () => undefined;

export interface ConversationLaneProps extends Omit<LaneCardsProps, "participants"> {
  conversation: Workspace;
  index: number;
  active: boolean;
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
  const { conversation, active } = props;
  // The workspace neither drags nor presses its lanes yet: they hold still at full size.
  const still = useMotionValue(0);
  const unscaled = useMotionValue(1);
  const noPressedLane = useMotionValue<string | null>(null);
  const noRailChange = useMotionValue<number | null>(null);
  // The clip reaches down as far as a streaming reply does, set at once without a render.
  const overhang = props.tail.of(conversation.id);
  const slideLayer = useRef<HTMLDivElement>(null);
  const stage = useRef(props.stageFrame);
  stage.current = props.stageFrame;
  useEffect(
    () =>
      overhang.on("change", (reach) => {
        if (slideLayer.current) slideLayer.current.style.clipPath = laneClipPath(stage.current, reach);
      }),
    [overhang],
  );
  return (
    <DeckLane
      id={conversation.id}
      label={conversation.name ?? "Conversation"}
      index={props.index}
      cameraY={props.cameraY}
      stride={props.stride}
      active={active}
      visible={active}
      interactive={props.interactive}
      lifted={props.lifted}
      quieted={props.quieted}
      laneHeight={props.laneHeight}
      progress={props.progress}
      scrollerY={props.scrollerY}
      deck={props.deck}
      deckEngaged={false}
      railRegime={false}
      isDragged={false}
      dragX={still}
      dragY={still}
      camScale={unscaled}
      peekReveal={props.peekReveal}
      peekScroll={still}
      dockCollapse={props.dockCollapse}
      composer={null}
      composerHost={props.composerHost}
      composerInteractive={props.composerInteractive}
      viewportHeight={props.viewportHeight}
      onDeckPointerDown={noDeckPress}
      pressedLaneId={noPressedLane}
      railChangeOrigin={noRailChange}
    >
      <motion.div
        ref={slideLayer}
        data-lane-slide={active ? "" : undefined}
        className="absolute inset-0"
        style={{ clipPath: laneClipPath(props.stageFrame, overhang.get()), ...(active ? { y: props.slide } : undefined) }}
      >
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
    return Object.is(a[key], b[key]);
  }) && Object.keys(a).length === Object.keys(b).length;
}

export const ConversationLane = memo(ConversationLaneView, conversationLanePropsEqual);
