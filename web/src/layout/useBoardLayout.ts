// The layout hook the workspace calls on every render; its cache lives as long as the component.
import { useMemo, useState } from "react";
import type { Workspace } from "../records/workspace";
import type { ConversationViewItem } from "../turns/turnProjection";
import { useConversationView } from "../ui/theme/useConversationView";
import { computeBoardLayout, type BoardLayout } from "./boardLayout";
import { createBoardLayoutCache, type LayoutHeights } from "./boardLayoutCache";

const noWorkspaces: readonly Pick<Workspace, "id">[] = [];
const noReserves: Readonly<Record<string, number>> = {};

export interface ShownBoardLayout extends BoardLayout {
  /** Where a card that grows without a render of the caller (a streaming reply) reports its height. */
  heights: LayoutHeights;
}

export function useBoardLayout(
  items: readonly ConversationViewItem[],
  activeWorkspaceId: string,
  width: number,
  height: number,
  scrollTop = 0,
  workspaces: readonly Pick<Workspace, "id">[] = noWorkspaces,
  zoomTargetId: string | null = null,
  bottomReserves: Readonly<Record<string, number>> = noReserves,
  conversationLeftInset = 0,
  sendHeldShellId: string | null = null,
  remeasureTick = 0,
): ShownBoardLayout {
  const [view] = useConversationView();
  const [cache] = useState(createBoardLayoutCache);
  // Heights reported since the last render are read here; a report itself renders nothing.
  const { version } = cache;
  return useMemo(
    () => ({
      ...computeBoardLayout(
        { items, activeWorkspaceId, width, height, scrollTop, workspaces, zoomTargetId, bottomReserves, conversationLeftInset, sendHeldShellId, remeasureTick, view },
        cache,
      ),
      heights: cache,
    }),
    [items, activeWorkspaceId, width, height, scrollTop, workspaces, zoomTargetId, bottomReserves, conversationLeftInset, sendHeldShellId, remeasureTick, view, cache, version],
  );
}
