// The conversation's scroller: it takes dragged files for the media plane, the lasso over its
// cards, and a click on its background that no control inside took.
import { motion } from "motion/react";
import type { DragEvent, ReactNode, Ref } from "react";
import type { InteractionOwnership } from "../ui/interactionOwnership";
import type { FileDrop } from "./fileDrop";
import type { WorkspaceLasso } from "./useWorkspaceLasso";

export function ConversationScroller(props: {
  scrollerRef: Ref<HTMLDivElement>;
  ownership: InteractionOwnership;
  scrollLocked: boolean;
  /** The media strip takes touch drags itself. */
  stripActive: boolean;
  fileDrop: FileDrop;
  onBackgroundClick(): void;
  lasso: WorkspaceLasso;
  children: ReactNode;
}) {
  const { fileDrop, lasso } = props;
  const onDrag = (handler: (event: DragEvent<HTMLDivElement>) => void) => (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    event.stopPropagation();
    handler(event);
  };
  return (
    <motion.div
      ref={props.scrollerRef}
      data-didodaded-root=""
      data-conversation-scene-owner={props.ownership.owner}
      data-conversation-scene-phase={props.ownership.phase}
      className="conversation-scroll absolute inset-0"
      // No background of its own: the frame's canvas shows through. A scroller's background is drawn
      // with what it scrolls, which the desktop window drew again on every frame a reply grew.
      style={{
        overflowX: "hidden",
        overflowY: props.scrollLocked ? "hidden" : "auto",
        WebkitOverflowScrolling: "touch",
        touchAction: props.stripActive ? "none" : undefined,
      }}
      onDragEnter={onDrag((event) => fileDrop.enter([...event.dataTransfer.items].map((entry) => entry.type)))}
      onDragOver={onDrag(() => undefined)}
      onDragLeave={onDrag(() => fileDrop.leave())}
      onDrop={onDrag((event) => fileDrop.drop([...event.dataTransfer.files]))}
      {...lasso.handlers}
      onClick={(event) => {
        if (lasso.takeClick()) return;
        // The chrome's controls sit inside the scroller; their clicks are theirs alone.
        if (!(event.target instanceof Element && event.target.closest("button, a, input, textarea, select"))) props.onBackgroundClick();
      }}
    >
      {props.children}
      {lasso.rect && (
        <div
          aria-hidden
          data-lasso
          className="pointer-events-none absolute rounded-md border border-brand-accent bg-brand-accent-softer"
          style={{ left: lasso.rect.x, top: lasso.rect.y, width: lasso.rect.w, height: lasso.rect.h, zIndex: 5000 }}
        />
      )}
    </motion.div>
  );
}
