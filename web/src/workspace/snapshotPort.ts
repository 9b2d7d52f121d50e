// Where the workspace session saves, hears and stamps its board: the store of the page's policy.
import { saveBoardSnapshot, saveBoardSnapshotOnExit, storeForWorkspace, subscribeBoardSnapshot, type StorePolicy } from "../store/storePolicy";
import type { SnapshotPort } from "./workspaceSession";

export const boardSaveFailedLine = "[prattlewick] board save failed";

export function snapshotPortFor(policy: StorePolicy): SnapshotPort {
  return {
    save: (snapshot) => saveBoardSnapshot(policy, snapshot),
    saveOnExit: (snapshot) => saveBoardSnapshotOnExit(policy, snapshot),
    subscribe: (listener) => subscribeBoardSnapshot(policy, listener),
    updateTurnLifecycle: (turnId, lifecycle) => storeForWorkspace(policy).updateTurnLifecycle(turnId, lifecycle),
  };
}
