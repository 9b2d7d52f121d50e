// The turn operations are made once, before the workspace view mounts; the view fills these
// hooks in while it is mounted. Until it does, and after it has gone, a send behaves as with no
// view: no origin to fly from, nothing pending, and the composer counts as settled at once.
import type { MediaReference } from "../records/mediaReference";
import type { EntryOrigin, SendViewPort } from "../turns/turnEnvironment";

export type SendViewHooks = Pick<
  SendViewPort,
  "composerOrigin" | "attachmentOrigin" | "dropComposer" | "returnComposer" | "importPending" | "textMetricsWaiting" | "announceRecovery" | "focusItemCard"
>;

type Origin = Omit<EntryOrigin, "type"> | null;

export function delegatedSendView(hooks: SendViewHooks): Required<SendViewHooks> {
  return {
    composerOrigin: (): Origin => hooks.composerOrigin?.() ?? null,
    attachmentOrigin: (attachment: MediaReference): Origin => hooks.attachmentOrigin?.(attachment) ?? null,
    dropComposer: (delaySeconds, settled) => (hooks.dropComposer ? hooks.dropComposer(delaySeconds, settled) : settled()),
    returnComposer: (settled) => (hooks.returnComposer ? hooks.returnComposer(settled) : settled()),
    importPending: (workspaceId) => hooks.importPending?.(workspaceId) ?? false,
    textMetricsWaiting: () => hooks.textMetricsWaiting?.() ?? false,
    announceRecovery: (recovery) => hooks.announceRecovery?.(recovery),
    focusItemCard: (itemId) => hooks.focusItemCard?.(itemId),
  };
}
