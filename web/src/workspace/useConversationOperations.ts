// The operations on whole conversations, wired to the controller, the media plane's undo chip,
// the page's clipboard, working folder and downloads; the chrome fills in the list's hooks.
import { useEffect, useRef, useState, useSyncExternalStore, type RefObject } from "react";
import type { MediaPlaneHandle } from "../media/ConversationMediaPlane";
import { incognitoStore } from "../store/memoryStore";
import { writeToWorkingFolder } from "../store/workingFolder";
import { systemClock, systemTimers } from "../turns/ports";
import { createConversationOperations, type ConversationListHooks, type ConversationOperationPorts, type ConversationOperations, type ListMotion } from "./conversationOperations";
import { downloadText } from "./pageHost";
import type { WorkspaceControllerView } from "./workspaceControllerView";

export interface ConversationOperationsView {
  operations: ConversationOperations;
  listMotion: ListMotion;
  listHooks: ConversationListHooks;
}

function writeClipboard(text: string): Promise<void> | void {
  return typeof navigator === "undefined" ? undefined : navigator.clipboard?.writeText(text);
}

export function useConversationOperations(
  controller: WorkspaceControllerView,
  mediaPlane: RefObject<MediaPlaneHandle | null>,
  reducedMotion: boolean,
  moves: Pick<ConversationOperationPorts, "openConversation" | "showDeckStart">,
): ConversationOperationsView {
  const latest = useRef({ controller, reducedMotion, moves });
  latest.current = { controller, reducedMotion, moves };
  const [listHooks] = useState<ConversationListHooks>(() => ({}));
  const [operations] = useState(() =>
    createConversationOperations({
      session: controller.session,
      turns: controller.turns,
      viewState: controller.viewState,
      drafts: controller.drafts,
      incognitoStore,
      timers: systemTimers,
      clock: systemClock,
      reducedMotion: () => latest.current.reducedMotion,
      showDeckStart: () => latest.current.moves.showDeckStart(),
      openConversation: (workspaceId, reason) => latest.current.moves.openConversation(workspaceId, reason),
      clearComposerText: () => latest.current.controller.setComposerText(""),
      announceRecovery: (recovery) => mediaPlane.current?.announceDeliveredRecovery(recovery),
      listHooks,
      writeClipboard,
      writeToWorkingFolder,
      download: downloadText,
      revokeObjectUrl: (url) => URL.revokeObjectURL(url),
    }),
  );
  useEffect(() => () => operations.dispose(), [operations]);
  const listMotion = useSyncExternalStore(operations.subscribeListMotion, operations.listMotion, operations.listMotion);
  return { operations, listMotion, listHooks };
}
