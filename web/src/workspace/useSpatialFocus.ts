// The spatial focus of the conversation in view: the canvas zooms onto one object, which then
// takes the keyboard; closing waits for the zoom to end (within bounds), and a vanished object
// fails the focus briefly before it closes. Either end puts the scroll and the keyboard back.
import { useEffect, useRef, useState } from "react";
import { useStableCallbacks } from "../lib/stableValues";
import type { BoardItem } from "../records/boardItem";
import { systemClock } from "../turns/ports";
import { closingFocus, type SpatialFocusState } from "../ui/spatialFocus";
import { focusCardOf } from "./overlayReturn";
import {
  closedSpatialFocus,
  failedFocus,
  focusOpening,
  focusTargetLost,
  mayFinishClose,
  openingFocus,
  spatialFocusCloseMaxMs,
  spatialFocusFailMs,
  spatialFocusOpenMs,
  zoomTargetOf,
  type OverlayBlockers,
} from "./spatialFocusState";
import { useOverlayRuns, type OverlayRunsHost } from "./useOverlayRuns";

export interface SpatialFocusHost extends OverlayRunsHost {
  /** Read when a focus opens. */
  blockers(): OverlayBlockers;
  stripOpen: boolean;
}

export interface SpatialFocus {
  state: SpatialFocusState;
  /** What the layout zooms onto; none while the focus closes. */
  zoomTargetId: string | null;
  openSpatialFocus(item: BoardItem): void;
  closeSpatialFocus(): void;
  /** The zoom ended; a close finishes now unless it began too recently. */
  finishSpatialFocusClose(): void;
  /** The object is gone: the focus says so, then closes. */
  failSpatialFocus(): void;
  /** Its object was removed: the focus closes at once, giving back the scroll and the keyboard. */
  closeSpatialFocusNow(): void;
  /** A switch clears the focus at once, without restoring the conversation left. */
  clearSpatialFocus(): void;
}

export function useSpatialFocus(host: SpatialFocusHost): SpatialFocus {
  const [state, setState] = useState<SpatialFocusState>(closedSpatialFocus);
  const latest = useRef({ host, state });
  latest.current = { host, state };
  const runs = useOverlayRuns(host);
  const closingSince = useRef(0);

  const put = (next: SpatialFocusState) => {
    latest.current.state = next;
    setState(next);
  };
  const closeAndRestore = () => {
    runs.cancel();
    put(closedSpatialFocus);
    runs.restore();
  };

  const operations = useStableCallbacks({
    openSpatialFocus: (item: BoardItem) => {
      const { host: now, state: current } = latest.current;
      const opening = focusOpening(current, item, { ...now.blockers(), stripOpen: now.stripOpen });
      if (opening.kind === "close") operations.closeSpatialFocus();
      if (opening.kind !== "open") return;
      put(openingFocus(opening.target, runs.remember()));
      runs.after(spatialFocusOpenMs, () => {
        const focus = latest.current.state;
        if (focus.phase !== "opening") return;
        put({ ...focus, phase: "open" });
        runs.nextFrame(() => focusCardOf(focus.target.nativeItemId));
      });
    },
    closeSpatialFocus: () => {
      const current = latest.current.state;
      if (current.phase === "closed" || current.phase === "closing") return;
      runs.cancel();
      closingSince.current = systemClock.now();
      put(closingFocus(current));
      runs.after(spatialFocusCloseMaxMs, closeAndRestore);
    },
    finishSpatialFocusClose: () => {
      const { state: current, host: now } = latest.current;
      if (mayFinishClose(current, closingSince.current, systemClock.now(), now.reducedMotion)) closeAndRestore();
    },
    failSpatialFocus: () => {
      const current = latest.current.state;
      if (current.phase !== "opening" && current.phase !== "open") return;
      put(failedFocus(current));
      runs.after(spatialFocusFailMs, closeAndRestore);
    },
    closeSpatialFocusNow: () => {
      if (latest.current.state.phase !== "closed") closeAndRestore();
    },
    clearSpatialFocus: () => {
      runs.cancel();
      runs.forget();
      if (latest.current.state.phase !== "closed") put(closedSpatialFocus);
    },
  });

  return { state, zoomTargetId: zoomTargetOf(state), ...operations };
}

/** Fails the focus as soon as its object leaves the conversation in view or the shown items. */
export function useSpatialFocusWatch(focus: SpatialFocus, activeId: string, shownIds: ReadonlySet<string>): void {
  const lost = focusTargetLost(focus.state, activeId, shownIds);
  const { failSpatialFocus } = focus;
  useEffect(() => {
    if (lost) failSpatialFocus();
  }, [lost, failSpatialFocus]);
}
