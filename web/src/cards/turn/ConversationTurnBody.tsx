// What the item card draws for one conversation turn: the bubble with its text and media, the
// notice hung under it, the storage badge, the tool run and the keys beside it. Every change
// leaves through a callback of the workspace; the card never writes an item itself.
import { CircleAlert, RotateCcw, ShieldCheck } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useState, type CSSProperties, type ReactNode } from "react";
import { productDisplayName } from "../../lib/productName";
import { useStableCallbacks } from "../../lib/stableValues";
import { mediaOf } from "../../records/mediaReference";
import { turnIdOf, type ConversationViewItem } from "../../records/conversationItem";
import { assistantHeaderHeight, bubbleCorners, bubblePaddingX, bubblePaddingY } from "../../ui/bubbleGeometry";
import { useIsCompact } from "../../ui/DensityProvider";
import { attachmentColumnWidth, attachmentGap, mediaFrame } from "../../ui/mediaSizing";
import { messageTextStyle } from "../../ui/theme/conversationView";
import { useConversationView } from "../../ui/theme/useConversationView";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import { ConversationAuraCard } from "../aura/ConversationAuraCard";
import { InquiryAuraCard } from "../aura/InquiryAuraCard";
import { InquiryReceipt } from "../aura/InquiryReceipt";
import { ReplyKey } from "../aura/ReplyKey";
import { ConversationMediaTile } from "../ConversationMediaTile";
import type { ItemCardProps } from "../itemCardProps";
import { ownPress } from "../ownPress";
import { streamedReplies, withStreamedReply } from "./streamedReply";
import { MessageEditor, TurnActions } from "./TurnActions";
import {
  approvalOf,
  changeKeyOf,
  conversationSide,
  copyText,
  faultOf,
  faultWording,
  hasVisibleText,
  inquiryOf,
  isBareReply,
  isMediaOnly,
  isWrapped,
  markdownSource,
  messageText,
  noticeOf,
  openConnectionSettingsLabel,
  receiptOf,
  replyState,
  savedMessageEntry,
  tombstoneOf,
  showsStorageBadge,
  toolStatusOf,
  turnBodyLabel,
  editedText,
} from "./turnDerivations";
import { TypingDots } from "./TurnIndicators";
import { ShownTurnText } from "./TurnText";

export interface ConversationTurnBodyProps extends ItemCardProps {
  item: ConversationViewItem;
  /** The pointer is over the card or the focus is inside it: the keys beside the bubble show. */
  pointerWithin: boolean;
}

function TombstoneStrip({ label, onRestore }: { label: string; onRestore?: () => void }) {
  const text = `${label} moved to recovery`;
  return (
    <div role="status" aria-label={text} className="flex h-full items-center justify-between gap-3 rounded-[18px] border border-dashed border-ink-whisper px-3.5 text-[12.5px] text-ink-muted">
      <span>{text}</span>
      {onRestore && (
        <button
          type="button"
          className="inline-flex items-center gap-1 rounded-full px-2 py-1 font-medium text-ink-secondary focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-accent"
          {...ownPress(onRestore)}
        >
          <RotateCcw size={10} aria-hidden />
          Restore
        </button>
      )}
    </div>
  );
}

/** Both forms are 16 px tall, the room the layout keeps for the badge. */
function StorageBadge({ lifecycle, onRetry }: { lifecycle: string; onRetry?: () => void }) {
  if (lifecycle === "failed" && onRetry) {
    return (
      <button
        type="button"
        className="mt-0.5 self-end rounded-full bg-semantic-ink-danger px-2.5 py-px text-[11px] font-semibold leading-[12px] text-ink-inverse focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-accent"
        {...ownPress(onRetry)}
      >
        Not saved
      </button>
    );
  }
  return (
    <span role="status" className="mt-1 self-end text-[10.5px] font-semibold leading-[12px] uppercase tracking-[0.08em] text-ink-muted">
      {lifecycle}
    </span>
  );
}

export function ConversationTurnBody(props: ConversationTurnBodyProps) {
  const { item } = props;
  const reducedMotion = usePrefersReducedMotion();
  const compact = useIsCompact();
  const [view] = useConversationView();
  const [editText, setEditText] = useState<string | null>(null);

  const side = conversationSide(item);
  const isYou = side === "you";
  const auraSide = isYou ? "right" : "left";
  const bare = isBareReply(item);
  const mediaOnly = isMediaOnly(item);
  const wrapped = isWrapped(item);
  const tombstone = tombstoneOf(item);
  const state = replyState(item);
  const notice = noticeOf(item);
  const fault = faultOf(item);
  const wording = fault ? faultWording(fault) : null;
  const approval = approvalOf(item);
  const toolStatus = approval ? null : toolStatusOf(item);
  const inquiry = inquiryOf(item);
  const receipt = receiptOf(item);
  const text = messageText(item);
  const copy = copyText(item);
  const source = markdownSource(item);
  const media = props.suppressAttachmentVisual ? [] : mediaOf(item);
  const turnId = turnIdOf(item);
  const cardWidth = props.animate.width ?? 0;
  const inSpatialFocus = props.spatialFocusRole !== undefined && props.spatialFocusPhase !== undefined && props.spatialFocusPhase !== "closed";

  const retry = props.onRetryMessage;
  const openConnections = props.onOpenConnectionSettings;
  const decideTool = props.onToolDecision;
  const toolTurnId = item.conversationProjection?.parentTurnId || turnId;
  const changeKey = changeKeyOf(item, props.onEditTurn !== undefined, props.onRegenerateTurn !== undefined);
  const offersActions = !tombstone && (copy !== "" || props.onDelete !== undefined);
  const editing = editText !== null;
  // A streaming reply's card holds the text it had when it last rendered; a press takes the text as it stands.
  const shownNow = () => withStreamedReply(item, streamedReplies.get(item.id));
  const actionCallbacks = useStableCallbacks({
    readCopyText: () => copyText(shownNow()),
    onToggleEdit: () => setEditText(copy),
    onSendEdit: () => {
      const corrected = editText === null ? null : editedText(copy, editText);
      setEditText(null);
      if (corrected !== null) props.onEditTurn?.(turnId, corrected);
    },
    onRegenerate: () => props.onRegenerateTurn?.(turnId),
    onSave: () => props.onSaveToLibrary?.(savedMessageEntry(shownNow())),
    onDelete: () => props.onDelete?.(item.id),
  });

  const noticeCard: ReactNode =
    notice === "inquiry" && inquiry && props.onInquiryDecide ? (
      <InquiryAuraCard
        key={`inquiry-${inquiry.id}`}
        inquiry={inquiry}
        side={auraSide}
        reducedMotion={reducedMotion}
        stageFrame={props.conversationStageFrame ? { ...props.conversationStageFrame, radius: 0 } : null}
        onDecide={props.onInquiryDecide}
      />
    ) : notice === "settled" && receipt ? (
      <InquiryReceipt key="receipt" state={receipt.state} prompt={receipt.prompt} lines={receipt.lines} side={auraSide} reducedMotion={reducedMotion} />
    ) : notice === "fault" && fault && wording ? (
      <ConversationAuraCard
        key="fault"
        tone="danger"
        side={auraSide}
        reducedMotion={reducedMotion}
        icon={<CircleAlert size={14} aria-hidden className="shrink-0" />}
        label={wording.label}
        onRetry={wording.retryable && retry ? () => retry(fault.retryTurnId) : undefined}
        actions={
          wording.opensConnections && openConnections ? (
            <ReplyKey emphasis="primary" reducedMotion={reducedMotion} onPress={openConnections}>
              {openConnectionSettingsLabel}
            </ReplyKey>
          ) : undefined
        }
      >
        {wording.text}
      </ConversationAuraCard>
    ) : notice === "approval" && approval && decideTool ? (
      <ConversationAuraCard
        key="approval"
        tone="inquiry"
        side={auraSide}
        reducedMotion={reducedMotion}
        icon={<ShieldCheck size={14} aria-hidden className="shrink-0" />}
        label={`Approval required: ${approval.purpose}`}
        actions={
          <>
            <ReplyKey emphasis="primary" reducedMotion={reducedMotion} onPress={() => decideTool(toolTurnId, "approve")}>
              Approve once
            </ReplyKey>
            <ReplyKey index={1} reducedMotion={reducedMotion} onPress={() => decideTool(toolTurnId, "cancel")}>
              Not now
            </ReplyKey>
          </>
        }
      >
        {`${approval.purpose} ${approval.reversible ? "· reversible" : "· cannot be undone"}`}
      </ConversationAuraCard>
    ) : null;

  const textStyle = messageTextStyle(view, !isYou);
  const showText = hasVisibleText(item) && !mediaOnly;
  const textBlock = showText && (
    <motion.div
      className={`conversation-prose text-ink-primary ${source === null ? "whitespace-pre-wrap" : ""}`}
      style={textStyle}
      initial={isYou || reducedMotion ? false : { opacity: 0 }}
      animate={{ opacity: 1 }}
      transition={{ duration: 0.12 }}
    >
      <ShownTurnText
        item={item}
        source={source}
        text={text}
        isYou={isYou}
        streaming={state.streaming}
        reducedMotion={reducedMotion}
        participants={props.participants ?? []}
        onEvidenceOpen={props.onEvidenceOpen}
      />
    </motion.div>
  );

  const columnWidth = attachmentColumnWidth(cardWidth - 28);
  const mediaColumn = media.length > 0 && (
    mediaOnly ? (
      <div className="flex h-full w-full flex-col" style={{ gap: attachmentGap }}>
        {media.map((medium) => (
          <div key={medium.id} className="min-h-0 flex-1">
            <ConversationMediaTile media={medium} variant="message" />
          </div>
        ))}
      </div>
    ) : (
      <div className={`flex flex-col ${bare ? "" : "self-center"}`} style={{ width: columnWidth, gap: attachmentGap, marginTop: showText ? 8 : 0 }}>
        {media.map((medium) => (
          <div key={medium.id} style={{ height: mediaFrame(medium, "attachment", { maxWidth: columnWidth }).height }}>
            <ConversationMediaTile media={medium} variant="message" />
          </div>
        ))}
      </div>
    )
  );

  const showBadge = showsStorageBadge(item);
  const bubbleFilled = showText || media.length > 0 || showBadge || toolStatus !== null || state.awaiting;
  const drawsBubble = !bare && !mediaOnly && bubbleFilled;
  const bubbleLook: CSSProperties = drawsBubble ? { borderRadius: bubbleCorners(isYou), padding: `${bubblePaddingY}px ${bubblePaddingX}px` } : {};
  const actionsVisible = offersActions && (props.pointerWithin || editing || (compact && props.isSelected === true) || (bare && inSpatialFocus));
  // Bubbles out of view skip drawing, unless something hangs outside their box: skipping also
  // clips the box, and a receipt's answer lines hang below it like any other notice.
  const skipsWhenHidden = !mediaOnly && !inSpatialFocus && !props.reelStripActive && notice === null && !actionsVisible;
  const poseHeight = props.animate.height ?? 0;
  const rowPlace = bare
    ? "bottom-[2px] left-[10px] flex flex-row"
    : mediaOnly
      ? "-right-2 -top-2 flex"
      : `right-full top-1/2 -translate-y-1/2 pr-[10px] ${compact && isYou ? "grid grid-cols-2" : "flex flex-row-reverse"}`;

  const actionRow = offersActions ? (
    <div
      className={`absolute z-20 gap-1.5 transition-opacity ${rowPlace} ${actionsVisible ? "opacity-100" : "pointer-events-none opacity-0"}`}
    >
      <TurnActions
        canCopy={copy !== ""}
        changeKey={changeKey}
        editing={editing}
        canRegenerate={props.onRegenerateTurn !== undefined}
        canSave={props.onSaveToLibrary !== undefined}
        canDelete={props.onDelete !== undefined}
        {...actionCallbacks}
      />
    </div>
  ) : null;

  return (
    <div
      role="group"
      aria-label={turnBodyLabel(item, productDisplayName)}
      data-conversation-role={isYou ? "user" : "assistant"}
      className={`relative flex h-full w-full flex-col ${isYou ? "items-end" : "items-start"} ${item.conversationShellSilent ? "opacity-0" : ""}`}
      style={skipsWhenHidden ? { contentVisibility: "auto", containIntrinsicSize: `auto ${Math.max(8, Math.ceil(poseHeight / 8) * 8)}px` } : undefined}
    >
      {tombstone ? (
        <TombstoneStrip label={tombstone.originalLabel} onRestore={props.onRestoreConversationObject ? () => props.onRestoreConversationObject?.() : undefined} />
      ) : (
        <>
          <div
            data-conversation-bubble
            className={`relative flex flex-col ${bare ? "w-full" : "max-w-full"} ${mediaOnly ? "h-full w-full" : ""} ${!drawsBubble ? "" : wrapped ? "bg-surface-paper-soft" : "bg-surface-paper shadow-resting"}`}
            style={bubbleLook}
          >
            <AnimatePresence>{state.awaiting && <TypingDots key="dots" reducedMotion={reducedMotion} />}</AnimatePresence>
            {textBlock}
            {mediaColumn}
            {showBadge && item.lifecycle && <StorageBadge lifecycle={item.lifecycle} onRetry={retry ? () => retry(turnId) : undefined} />}
            {toolStatus && (
              <motion.div
                role="status"
                aria-label={`Tool ${toolStatus.status}`}
                className="mt-1 flex flex-col gap-0.5 rounded-[14px] border border-ink-page-line bg-surface-paper px-3 py-2 text-[12px] text-ink-secondary"
                initial={reducedMotion ? false : { opacity: 0, y: 6 }}
                animate={{ opacity: 1, y: 0 }}
                transition={{ duration: 0.22 }}
              >
                <span className="font-semibold text-ink-primary">{toolStatus.purpose}</span>
                <span className="uppercase tracking-[0.06em] text-ink-muted">{toolStatus.status}</span>
                {toolStatus.resultSummary !== "" && <span className="line-clamp-2">{toolStatus.resultSummary}</span>}
              </motion.div>
            )}
            <AnimatePresence>{noticeCard}</AnimatePresence>
            {editing && (
              <MessageEditor
                text={editText}
                initialText={copy}
                onTextChange={setEditText}
                onClose={() => setEditText(null)}
                onSend={actionCallbacks.onSendEdit}
              />
            )}
            {!bare && actionRow}
          </div>
          {/* The bare reply's row stands in the room kept under its text, never over the text. */}
          {bare && (
            <div className="relative shrink-0" style={{ height: assistantHeaderHeight }}>
              {actionRow}
            </div>
          )}
        </>
      )}
      {item.conversationInset && item.conversationAttached && (
        <span
          aria-hidden
          className="pointer-events-none absolute top-0 h-4 w-px bg-ink-page-line"
          style={{ [item.conversationSide === "you" ? "right" : "left"]: 18 }}
        />
      )}
    </div>
  );
}
