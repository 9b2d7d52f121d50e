// `removeItems` bound to the workspace: the selection or the given ids leave the views (parked,
// trashed, or for a conversation's messages moved to recovery), the focus on a removed object
// closes, and a trashed card or a parked widget can be brought back for 8,000 ms.
import { useEffect, useRef, useState } from "react";
import { useExternalStore } from "../lib/externalStore";
import type { ConversationViewItem } from "../records/conversationItem";
import { systemTimers } from "../turns/ports";
import { createItemUndo, messagesToRecover, parkingAfter, removalLabel, removeStoredItems, removesWidget, restingParking, restoreStoredItems, type ParkingCue } from "./itemRemoval";
import { focusTargetRemoved } from "./spatialFocusState";
import type { SpatialFocus } from "./useSpatialFocus";
import type { WorkspaceControllerView } from "./workspaceControllerView";

export interface ItemRemovalHost {
  controller: Pick<WorkspaceControllerView, "session" | "turns" | "shownConversations" | "activeWorkspaceId">;
  selection: ReadonlySet<string>;
  select(ids: ReadonlySet<string>): void;
  /** The conversation items shown now, read when a removal runs. */
  shown(): readonly ConversationViewItem[];
  focus: Pick<SpatialFocus, "state" | "closeSpatialFocusNow">;
}

export function useItemRemoval(host: ItemRemovalHost) {
  const latest = useRef(host);
  latest.current = host;
  const [undoStore] = useState(() => createItemUndo({ timers: systemTimers, now: () => Date.now() }));
  useEffect(() => () => undoStore.dispose(), [undoStore]);
  const undo = useExternalStore(undoStore);
  const [parking, setParking] = useState<ParkingCue>(restingParking);
  const cue = useRef(parking);

  // A conversation of its own gets a cue of its own.
  const activeId = host.controller.activeWorkspaceId;
  useEffect(() => {
    cue.current = restingParking;
    setParking(restingParking);
  }, [activeId]);

  const [operations] = useState(() => ({
    removeItems(given?: Iterable<string>) {
      const { controller, selection, select, shown, focus } = latest.current;
      const ids = new Set(given ?? selection);
      if (ids.size === 0) return;
      const { session, turns } = controller;
      const stored = session.getState().items;
      const nextCue = parkingAfter(cue.current, removesWidget(stored, ids));
      if (nextCue !== cue.current) {
        cue.current = nextCue;
        setParking(nextCue);
      }
      const conversationIds = new Set(controller.shownConversations.map((workspace) => workspace.id));
      const removal = removeStoredItems(stored, ids, conversationIds, new Date().toISOString());
      if (removal.before.length > 0) {
        session.setItems(() => removal.items);
        undoStore.offer(removalLabel(removal.before), () => session.setItems((list) => restoreStoredItems(list, removal.before)));
      }
      for (const message of messagesToRecover(shown(), ids)) turns.moveToRecovery(message);
      select(new Set());
      if (focusTargetRemoved(focus.state, ids)) focus.closeSpatialFocusNow();
    },
    undoRemoval: () => undoStore.undo(),
  }));

  return { ...operations, undo, parking };
}

export type ItemRemoval = ReturnType<typeof useItemRemoval>;
