// One medium on the conversation's media plane: a draft attachment, an import on the stage, a
// removed one in the graveyard, a found one or a media browser option, posed where its placement says.
import { X } from "lucide-react";
import { motion, type TargetAndTransition, type Transition } from "motion/react";
import { ConversationMediaTile } from "../cards/ConversationMediaTile";
import type { MediaReference } from "../records/mediaReference";
import { canvasSprings, motionSprings } from "../ui/motion";
import { pillowPressPose } from "../ui/motionFeel";
import { optionId } from "./mediaBrowserLayout";
import type { MediaPlacement } from "./mediaPlacement";
import { attachedLabel, mediaOptionLabel, mediaPlaneTexts, removeAttachmentLabel } from "./mediaPlaneTexts";

export type Pose = { x: number; y: number; rotate: number; scale: number; opacity: number };

export const poseOf = (placement: Pick<MediaPlacement, "x" | "y" | "rotate" | "scale" | "opacity">): Pose => ({
  x: placement.x,
  y: placement.y,
  rotate: placement.rotate,
  scale: placement.scale,
  opacity: placement.opacity,
});

// The selection's own thin ring, and the focus ring over it while the listbox holds the focus.
export const selectionRing = "shadow-[0_0_0_1px_rgb(143_212_205/0.45)] group-focus-visible/listbox:shadow-focus-ring";

export interface MediaPlaneTileProps {
  placement: MediaPlacement;
  /** Where the tile last stood, so a tile that moves into another group starts there. */
  initial: Pose | undefined;
  /** Under the pointer or holding the focus: it stands above its neighbours. */
  raised: boolean;
  reducedMotion: boolean;
  /** The browser is committing an option: the other options wait. */
  committing: boolean;
  onRaise(id: string): void;
  onLower(id: string): void;
  onBrowserSelect(id: string): void;
  onBrowserActivate(id: string): void;
  onSearchChoose(media: MediaReference): void;
  onRemoveAttachment(id: string): void;
  onRetryImport(id: string): void;
  onRemoveImport(id: string): void;
}

export function MediaPlaneTile(props: MediaPlaneTileProps) {
  const { placement, raised, reducedMotion, committing } = props;
  const { media, role } = placement;
  const id = media.id;
  const lifts = (role === "browser" || role === "search" || role === "draft") && !reducedMotion;
  const spring: Transition = placement.instant ? { duration: 0 } : { ...canvasSprings.object, delay: placement.delay, opacity: { duration: 0.2, delay: placement.delay } };
  const clip = placement.slot ? `inset(0 ${placement.slot.clipRight}px 0 ${placement.slot.clipLeft}px round var(--radius-media))` : undefined;
  const reachable = role !== "dormant" && (placement.slot?.reachable ?? true);
  const status = placement.inDraft ? "in-draft" : placement.delivered ? "in-chat" : undefined;
  const failed = placement.import?.phase === "failed" ? placement.import : undefined;
  const draftMarks =
    role === "draft"
      ? { role: "listitem", "aria-label": attachedLabel(media.name), "data-conversation-draft-media": "", "data-draft-attachment-id": id, tabIndex: -1 }
      : {};
  const hover: TargetAndTransition | undefined = lifts ? { y: -3 } : undefined;
  const press: TargetAndTransition | undefined = lifts ? { scaleX: pillowPressPose.scaleX, scaleY: pillowPressPose.scaleY, transition: motionSprings.bouncy } : undefined;
  const optionDisabled = placement.inDraft || (role === "browser" && committing);
  return (
    <motion.div
      data-media-occurrence-id={id}
      data-abundance-phase={placement.phase}
      data-conversation-search-media={role === "search" ? id : undefined}
      aria-hidden={role === "dormant" || undefined}
      {...draftMarks}
      className="group absolute left-0 top-0 outline-none focus-visible:shadow-focus-ring"
      style={{
        width: placement.width,
        height: placement.height,
        // Raised even under reduced motion: a covered corner would hide the remove button.
        zIndex: raised && role !== "dormant" ? 60 : placement.z,
        pointerEvents: reachable ? "auto" : "none",
        clipPath: clip,
      }}
      initial={props.initial ?? poseOf(placement)}
      animate={poseOf(placement)}
      transition={spring}
      onHoverStart={() => props.onRaise(id)}
      onHoverEnd={() => props.onLower(id)}
      onFocus={() => props.onRaise(id)}
      onBlur={() => props.onLower(id)}
    >
      <motion.div className="relative h-full w-full" whileHover={hover} whileTap={press} transition={canvasSprings.control}>
        {/* An option names its medium itself; the figure inside would break the listbox's structure. */}
        <div className={failed ? undefined : "h-full w-full"} aria-hidden={role === "browser" || role === "search" || undefined}>
          <ConversationMediaTile
            media={media}
            variant={role === "draft" ? "draft" : "library"}
            status={status}
            shared={placement.inDraft && !placement.delivered}
            effectsActive={role !== "dormant"}
          />
        </div>
        {(role === "browser" || role === "search") && (
          <button
            type="button"
            role={role === "browser" ? "option" : undefined}
            id={optionId(id)}
            tabIndex={-1}
            aria-selected={role === "browser" ? placement.selected : undefined}
            disabled={optionDisabled}
            aria-disabled={optionDisabled || undefined}
            aria-label={mediaOptionLabel(media, placement.inDraft, placement.delivered)}
            className={`absolute inset-0 rounded-media bg-transparent ${placement.selected ? selectionRing : ""} ${optionDisabled ? "cursor-default" : "cursor-pointer"}`}
            onPointerEnter={role === "browser" ? () => props.onBrowserSelect(id) : undefined}
            onClick={() => (role === "browser" ? props.onBrowserActivate(id) : props.onSearchChoose(media))}
          />
        )}
        {role === "draft" && (
          <button
            type="button"
            aria-label={removeAttachmentLabel(media.name)}
            className="absolute right-1.5 top-1.5 flex h-7 w-7 items-center justify-center rounded-pill bg-surface-paper text-ink-primary opacity-0 shadow-raised transition-opacity focus-visible:opacity-100 focus-visible:shadow-focus-ring group-hover:opacity-100"
            onPointerDown={(event) => event.stopPropagation()}
            onClick={() => props.onRemoveAttachment(id)}
          >
            <X size={14} aria-hidden />
          </button>
        )}
        {failed && (
          <div
            role="alert"
            tabIndex={-1}
            data-import-failure-id={id}
            className="relative mt-2 rounded-medium bg-surface-paper p-3 shadow-floating outline-none focus-visible:shadow-focus-ring"
          >
            <p className="line-clamp-2 text-small text-ink-primary">{failed.message}</p>
            <div className="mt-2 flex gap-2">
              <button type="button" className="rounded-pill bg-ink-primary px-3 py-1 text-caption font-semibold text-ink-inverse focus-visible:shadow-focus-ring" onClick={() => props.onRetryImport(id)}>
                {mediaPlaneTexts.retry}
              </button>
              <button type="button" className="rounded-pill border border-ink-page-line px-3 py-1 text-caption font-semibold text-ink-primary focus-visible:shadow-focus-ring" onClick={() => props.onRemoveImport(id)}>
                {mediaPlaneTexts.remove}
              </button>
            </div>
          </div>
        )}
      </motion.div>
    </motion.div>
  );
}
