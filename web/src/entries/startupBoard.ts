// The first board load starts with the page's scripts, beside React's first render, instead of
// after it: the workspace mounts only once it has answered.
import { loadBoardItems } from "../boards/boardModel";
import type { BoardItem } from "../records/boardItem";
import type { StorePolicy } from "../records/capabilityProfiles";

let started: { policy: StorePolicy; items: Promise<BoardItem[]> } | null = null;

export function startBoardLoad(policy: StorePolicy): void {
  const items = loadBoardItems(policy);
  // Its failure is reported to whoever takes it; untaken, it must not surface as unhandled.
  items.catch(() => undefined);
  started = { policy, items };
}

/** The started load when it was for this store, once; a load of its own otherwise. */
export function takeBoardLoad(policy: StorePolicy): Promise<BoardItem[]> {
  const early = started;
  started = null;
  return early && early.policy === policy ? early.items : loadBoardItems(policy);
}
