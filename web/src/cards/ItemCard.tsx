// The one card of the workspace: an absolutely placed, animated frame whose pose comes from the
// layout engines, with drag, clicks and keys, and a body chosen by the item's type.
import { motion, useDragControls, type PanInfo } from "motion/react";
import { memo, useRef, useState, type KeyboardEvent, type MouseEvent, type ReactNode } from "react";
import type { BoardItem } from "../records/boardItem";
import { injectStyleOnce } from "../ui/injectStyle";
import { mediaQuery } from "../ui/mediaQuery";
import { motionDurations, motionSprings } from "../ui/motion";
import { useDragSquash } from "../ui/useDragSquash";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { FileItemBody, ImageItemBody, TemplateBody, TextItemBody } from "./BoardItemBodies";
import { cardKeyframes, cardKeyframesId } from "./cardKeyframes";
import { itemCardPropsEqual, type CardDragEvent, type ItemCardProps } from "./itemCardProps";
import { LinkCardBody } from "./LinkCardBody";
import { NoteCardBody } from "./NoteCardBody";
import { ParkDeleteButton } from "./ParkDeleteButton";
import { useReelSeatPose } from "./reelSeatPose";
import { ConversationComposerCard } from "./turn/ConversationComposerCard";
import { ConversationTurnBody } from "./turn/ConversationTurnBody";
import { useBubbleLift } from "./turn/useBubbleLift";
import { useCardDoubleTap } from "./useCardDoubleTap";
import { useFollowedHeight } from "./useFollowedHeight";
import { VideoCardBody } from "./VideoCardBody";
import { WidgetHost } from "./WidgetHost";

injectStyleOnce(cardKeyframesId, cardKeyframes);

const cardTransition = {
  x: { type: "spring", stiffness: 250, damping: 25, mass: 0.8 },
  y: { type: "spring", stiffness: 180, damping: 22, mass: 0.8 },
  width: { ...motionSprings.snappy, mass: 0.8 },
  height: { ...motionSprings.snappy, mass: 0.8 },
  scale: { ...motionSprings.snappy, mass: 0.8 },
  rotate: { type: "spring", stiffness: 200, damping: 20, mass: 0.8 },
  opacity: { duration: motionDurations.base, ease: "easeInOut" },
  borderRadius: motionSprings.snappy,
} as const;

const isTouchFirst = () => typeof window !== "undefined" && ("ontouchstart" in window || mediaQuery("(pointer: coarse)")?.matches === true);

export function isConversationItem(item: BoardItem): boolean {
  return item.turnId !== undefined || item.authorRole !== undefined;
}

/** The body a board item draws; conversation items and composers are drawn by the turn view. */
function boardBody(props: ItemCardProps, editable: boolean, spatial: boolean): ReactNode {
  const { item } = props;
  if (item.isTemplate && item.templateKind) return <TemplateBody item={item} />;
  if (item.status !== undefined && item.type !== "video" && item.type !== "link" && item.type !== "widget") {
    return (
      <NoteCardBody
        item={item}
        editable={editable}
        isEnriching={props.isEnriching}
        onTagsChange={props.onTagsChange}
        onPriorityChange={props.onPriorityChange}
        onAssigneeChange={props.onAssigneeChange}
        onReEnrich={props.onReEnrich}
        onDelete={props.onDelete}
      />
    );
  }
  switch (item.type) {
    case "widget":
      return <WidgetHost item={item} idle={props.isIdle ?? false} viewerMode={props.viewerMode ?? "orrin"} onDelete={props.onDelete} />;
    case "video":
      return (
        <>
          <VideoCardBody item={item} playing={props.playingVideoId === item.id} onPlayVideo={props.onPlayVideo} />
          {!props.isIdle && props.onDelete && <ParkDeleteButton kind="video" onConfirm={() => props.onDelete?.(item.id)} />}
        </>
      );
    case "link":
      return <LinkCardBody item={item} />;
    case "image":
      return <ImageItemBody item={item} focused={props.isFocused ?? false} inConversation={false} />;
    case "file":
      return <FileItemBody item={item} />;
    case "text":
      return <TextItemBody item={item} editable={editable} selectable={spatial} onTextChange={props.onTextChange} onUpdateContent={props.onUpdateContent} />;
  }
}

function frameLook(props: ItemCardProps, hovered: boolean): string {
  if (props.isMentioned) return "bg-surface-paper ring-2 ring-brand-accent shadow-hovering";
  if (props.isSelected || props.isFocused) return "bg-surface-paper border border-ink-page-line shadow-drifting";
  if (props.isDragTarget) return "bg-surface-paper border border-ink-whisper";
  return `bg-surface-paper border ${hovered ? "border-ink-whisper shadow-floating" : "border-ink-page-line shadow-resting"}`;
}

function ItemCardFrame(props: ItemCardProps) {
  const { item, animate, interactionDisabled = false, selectModeActive = false, spatialFocusRole, spatialFocusPhase } = props;
  const reduced = usePrefersReducedMotion();
  const squash = useDragSquash();
  const [dragging, setDragging] = useState(false);
  const [hovered, setHovered] = useState(false);
  const [focusWithin, setFocusWithin] = useState(false);
  const dragOrigin = useRef<{ x: number; y: number } | null>(null);
  const doubleTap = useCardDoubleTap(props.onSpatialOpen, !interactionDisabled);
  const conversation = isConversationItem(item);
  const idle = props.isIdle ?? false;
  const template = Boolean(item.isTemplate);
  const inSpatialFocus = spatialFocusRole !== undefined && spatialFocusPhase !== undefined && spatialFocusPhase !== "closed";
  const editable = (props.isFocused ?? false) && !inSpatialFocus;
  const dragControls = useDragControls();
  const lift = useBubbleLift(conversation && item.type === "text" && !interactionDisabled && !inSpatialFocus, dragControls, doubleTap.firstTapDeadline);

  const draggable =
    !conversation &&
    !idle &&
    !template &&
    !isTouchFirst() &&
    (!props.isFocused || dragging) &&
    !props.isComposer &&
    !props.isMentioned &&
    !interactionDisabled;

  const seated = useReelSeatPose(props.reelSeat, props.reelDrive);
  const frame = useRef<HTMLDivElement>(null);
  const followedHeight = useFollowedHeight(seated || dragging ? undefined : animate.height, props.heightFollow, () => {
    const shown = Number.parseFloat(frame.current?.style.height ?? "");
    return Number.isFinite(shown) ? shown : undefined;
  }, props.onHeightDrawn, props.heightTarget);
  const at = dragging && dragOrigin.current ? dragOrigin.current : { x: animate.x, y: animate.y };
  const laneRadius = animate.borderRadius ?? (props.isComposer ? 48 : 32);
  const pose = seated ? { borderRadius: laneRadius } : {
    x: at.x,
    y: at.y,
    width: animate.width,
    ...(followedHeight === undefined && { height: animate.height }),
    opacity: animate.opacity,
    scale: props.isDragTarget ? 1.06 : dragging ? 1.05 : animate.scale,
    rotate: dragging ? 0 : animate.rotate,
    borderRadius: laneRadius,
  };
  const zIndex = seated ? seated.zIndex : dragging || lift.lifted ? 1000 : hovered || focusWithin ? 950 : (animate.zIndex ?? item.zIndex);
  const faded = (idle || template) && (animate.opacity ?? 1) < 0.05;
  const spatialOpenable = props.onSpatialOpen !== undefined;
  const name = item.name || item.title || item.type;

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget || interactionDisabled) return;
    if (selectModeActive && event.key === " ") {
      event.preventDefault();
      props.onToggleSelect?.();
      return;
    }
    if ((event.key === "Enter" || event.key === " ") && !inSpatialFocus && props.onSpatialOpen) {
      event.preventDefault();
      props.onSpatialOpen();
    }
  };

  const onDragStart = () => {
    dragOrigin.current = { x: animate.x ?? 0, y: animate.y ?? 0 };
    setDragging(true);
    props.onDragStart?.();
  };
  const onDrag = (event: CardDragEvent, info: PanInfo) => {
    squash.report(info.velocity.x, info.velocity.y);
    props.onDrag?.(event, info);
  };
  const onDragEnd = (event: CardDragEvent, info: PanInfo) => {
    squash.release();
    setDragging(false);
    dragOrigin.current = null;
    props.onDragEnd?.(event, info);
    if (lift.lifted) lift.settle();
    else props.onSubmit?.(props.composerText ?? "", true);
  };

  // An openable card is a named group, not a button: it holds buttons and fields of its own,
  // which a button may not. Enter or Space on the card itself still opens it.
  const role = conversation ? "article" : inSpatialFocus ? "region" : spatialOpenable ? "group" : undefined;
  const ariaLabel = !conversation && spatialOpenable ? (inSpatialFocus ? `${name} opened in spatial focus` : `Open ${name} in spatial focus`) : undefined;
  const tabIndex = spatialFocusRole === "subject" ? -1 : !interactionDisabled && (spatialOpenable || selectModeActive) ? 0 : undefined;

  return (
    <motion.div
      ref={frame}
      id={`didodaded-item-${item.id}`}
      data-item-id={item.id}
      data-lifecycle={item.lifecycle}
      className={`didodaded-item absolute group/card overflow-visible ${idle ? "didodaded-idle" : ""}`}
      data-conversation-search-match={props.searchMatchState}
      aria-current={props.searchMatchState === "current" ? "true" : undefined}
      data-conversation-focus-phase={spatialFocusPhase}
      inert={spatialFocusRole === "background"}
      tabIndex={tabIndex}
      role={role}
      aria-selected={selectModeActive ? (props.isSelected ?? false) : undefined}
      aria-disabled={interactionDisabled || undefined}
      aria-label={ariaLabel}
      initial={props.initial ?? false}
      animate={pose}
      exit={props.exit}
      transition={reduced ? { duration: 0 } : (props.transition ?? cardTransition)}
      style={{
        left: 0,
        top: 0,
        ...(seated && {
          x: seated.x,
          y: seated.y,
          width: seated.width,
          height: seated.height,
          scale: seated.scale,
          opacity: seated.opacity,
          "--reel-caption": seated.captionOpacity,
        }),
        ...(followedHeight && { height: followedHeight }),
        zIndex,
        pointerEvents: interactionDisabled || faded ? "none" : undefined,
        transformOrigin: idle ? "top left" : undefined,
        userSelect: dragging ? "none" : inSpatialFocus ? "text" : undefined,
        cursor: idle ? "pointer" : dragging || lift.lifted ? "grabbing" : spatialOpenable ? "zoom-in" : props.isFocused || inSpatialFocus ? undefined : "grab",
        animation: props.isMentioned && !reduced ? "idleFloat 3s ease-in-out infinite" : undefined,
        boxShadow: props.isEnriching ? "0 0 0 2px #a78bfa66, 0 0 24px #8b5cf655" : undefined,
      }}
      onClick={(event: MouseEvent<HTMLDivElement>) => {
        if (lift.swallowsClick()) return;
        if (!doubleTap.swallowsClick()) props.onClick?.(event);
      }}
      onDoubleClick={(event: MouseEvent<HTMLDivElement>) => {
        if (!doubleTap.swallowsClick()) props.onDoubleClick?.(event);
      }}
      onPointerDown={(event) => {
        doubleTap.onPointerDown(event);
        lift.onPointerDown(event);
      }}
      onPointerMove={(event) => {
        doubleTap.onPointerMove(event);
        lift.onPointerMove(event);
      }}
      onPointerUp={(event) => {
        doubleTap.onPointerUp(event);
        lift.onPointerEnd();
        // A bubble let go before it moved never starts a drag, so nothing else lowers it.
        if (!dragging) lift.settle();
      }}
      onPointerCancel={() => {
        lift.onPointerEnd();
        if (!dragging) lift.settle();
      }}
      onMouseEnter={(event: MouseEvent<HTMLDivElement>) => {
        setHovered(true);
        props.onMouseEnter?.(event);
      }}
      onMouseLeave={(event: MouseEvent<HTMLDivElement>) => {
        setHovered(false);
        props.onMouseLeave?.(event);
      }}
      onFocus={() => setFocusWithin(true)}
      onBlur={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setFocusWithin(false);
      }}
      onKeyDown={onKeyDown}
    >
      <motion.div
        data-card-surface
        className={`relative h-full w-full rounded-[inherit] ${conversation ? "" : `overflow-hidden ${frameLook(props, hovered)}`}`}
        drag={draggable || lift.lifted}
        dragControls={dragControls}
        // Only a drag needs the surface measured; without this every render (each streamed token)
        // would measure the whole tree of motion components.
        layoutDependency={draggable || lift.lifted}
        dragListener={!lift.lifted && draggable}
        dragMomentum={false}
        dragSnapToOrigin
        onDragStart={onDragStart}
        onDrag={onDrag}
        onDragEnd={onDragEnd}
        style={{ rotate: squash.rotate, scaleX: squash.scaleX, scaleY: squash.scaleY, boxShadow: dragging ? "var(--shadow-hovering)" : undefined }}
      >
        {conversation ? (
          <ConversationTurnBody {...props} pointerWithin={hovered || focusWithin} />
        ) : props.isComposer ? (
          props.isConversationComposer && <ConversationComposerCard {...props} />
        ) : (
          boardBody(props, editable, inSpatialFocus)
        )}
        {props.searchMatchState && (
          <span
            aria-hidden
            className="pointer-events-none absolute inset-0 rounded-[inherit] transition-shadow duration-150"
            style={{
              boxShadow:
                props.searchMatchState === "current"
                  ? "inset 0 0 0 3px color-mix(in srgb, var(--color-composer-wash-search-core) 58%, transparent)"
                  : "inset 0 0 0 2px color-mix(in srgb, var(--color-composer-wash-search-mid) 28%, transparent)",
            }}
          />
        )}
        {props.isEnriching && (
          <span
            aria-hidden
            className="pointer-events-none absolute inset-0 rounded-[inherit] bg-[linear-gradient(90deg,transparent,#c4b5fd55,transparent)] bg-[length:200%_100%]"
            style={{ animation: "enrichShimmer 2s linear infinite" }}
          />
        )}
        {props.isDragTarget && (
          <motion.span
            aria-hidden
            className="pointer-events-none absolute inset-0 rounded-[inherit] ring-2 ring-indigo-400"
            animate={reduced ? { opacity: 1 } : { opacity: [0.4, 1, 0.4] }}
            transition={reduced ? { duration: 0 } : { duration: 1.2, repeat: Infinity }}
          />
        )}
        {props.isSelected && !props.isFocused && <span aria-hidden data-card-selected className="pointer-events-none absolute inset-0 rounded-[inherit] bg-surface-select" />}
      </motion.div>
    </motion.div>
  );
}

export const ItemCard = memo(ItemCardFrame, itemCardPropsEqual);
