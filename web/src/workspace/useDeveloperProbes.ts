// The developer probes as the workspace view feeds them: its scroller, its motion values and the
// lane view's heights. Without "?probe=" in the address they add nothing to the page.
import type { MotionValue } from "motion/react";
import { useState, type RefObject } from "react";
import type { LaneView } from "./conversationLaneView";
import { isRailProbeEnabled, useRailProbe } from "./useRailProbe";
import { isScrollProbeEnabled, useScrollProbe } from "./useScrollProbe";

export function useDeveloperProbes(view: {
  scroller: RefObject<HTMLElement | null>;
  activeId: string;
  deckProgress: MotionValue<number>;
  dockCollapse: MotionValue<number>;
  laneView: LaneView;
  viewportHeight: number;
}): void {
  const [rail] = useState(isRailProbeEnabled);
  const [scroll] = useState(isScrollProbeEnabled);
  const scroller = () => view.scroller.current;
  useRailProbe({ enabled: rail, scroller, activeLaneId: () => view.activeId, values: { deckProgress: view.deckProgress, dockCollapse: view.dockCollapse } });
  useScrollProbe({
    enabled: scroll,
    scroller,
    model: () => {
      const lane = view.laneView.lanes.get(view.activeId);
      return {
        activeWorkspaceId: view.activeId,
        containerHeight: view.laneView.containerHeight,
        laneHeight: view.laneView.activeLaneHeight,
        contentBottom: lane?.contentBottom ?? 0,
        trailingGap: lane?.trailingGap ?? 0,
        reserve: lane?.reserve ?? 0,
        viewportHeight: view.viewportHeight,
      };
    },
  });
}
