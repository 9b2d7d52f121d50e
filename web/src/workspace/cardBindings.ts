// What a conversation card may do to its turn, bound per card: edit and regenerate only on the
// spoken part of a turn; move to recovery on anything but a tombstone, a tool run or a reply still
// being written (its end would replace the tombstone); restore on a tombstone, which the card
// calls bare, so the binding brings its deletion id.
import type { ItemCardProps } from "../cards/itemCardProps";
import type { ConversationViewItem } from "../records/conversationItem";
import type { TurnOperations } from "../turns/turnOperations";
import { isRunningStatus } from "../turns/runningReply";
import { isSpokenProjection } from "../turns/turnProjection";

export type TurnCardActions = Pick<TurnOperations, "editAndResend" | "regenerateReply" | "moveToRecovery" | "restoreFromRecovery" | "onInquiryDecide">;

export type BoundTurnCallbacks = Pick<ItemCardProps, "onEditTurn" | "onRegenerateTurn" | "onDelete" | "onRestoreConversationObject" | "onInquiryDecide">;

export function boundTurnCallbacks(item: ConversationViewItem, actions: TurnCardActions): BoundTurnCallbacks {
  const kind = item.conversationProjection?.kind;
  if (kind === undefined) return {};
  const bound: BoundTurnCallbacks = { onInquiryDecide: actions.onInquiryDecide };
  if (isSpokenProjection(kind)) {
    bound.onEditTurn = actions.editAndResend;
    bound.onRegenerateTurn = (turnId) => void actions.regenerateReply(turnId);
  }
  if (kind === "tombstone") {
    const tombstone = item.blocks?.find((block) => block.type === "tombstone");
    if (tombstone?.type === "tombstone") bound.onRestoreConversationObject = () => actions.restoreFromRecovery(tombstone.deletionId);
  } else if (kind !== "tool" && !isRunningStatus(item.generation?.status)) {
    bound.onDelete = () => actions.moveToRecovery(item);
  }
  return bound;
}
