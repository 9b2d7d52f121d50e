// What the rail tells the workspace: the surface it shows above the composer and whether picked
// files are still being prepared, each on change, and the closed surface and no pending files
// once it unmounts. `live` turns false then, so late answers of a hand-off are dropped.
import { useEffect, useRef, type RefObject } from "react";
import { closedComposerSurface, type ComposerSurface } from "../ui/interactionOwnership";
import { sameSurface } from "./railState";

export function useRailReports(
  surface: ComposerSurface,
  pending: boolean,
  onSurfaceChange: (surface: ComposerSurface) => void,
  onAttachmentPendingChange: (pending: boolean) => void,
): RefObject<boolean> {
  const reported = useRef<ComposerSurface>(closedComposerSurface);
  useEffect(() => {
    if (sameSurface(reported.current, surface)) return;
    reported.current = surface;
    onSurfaceChange(surface);
  });
  const reportedPending = useRef(false);
  useEffect(() => {
    if (reportedPending.current === pending) return;
    reportedPending.current = pending;
    onAttachmentPendingChange(pending);
  }, [pending, onAttachmentPendingChange]);
  const unmountReports = useRef({ onSurfaceChange, onAttachmentPendingChange });
  unmountReports.current = { onSurfaceChange, onAttachmentPendingChange };
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
      if (!sameSurface(reported.current, closedComposerSurface)) unmountReports.current.onSurfaceChange(closedComposerSurface);
      if (reportedPending.current) unmountReports.current.onAttachmentPendingChange(false);
    };
  }, []);
  return live;
}
