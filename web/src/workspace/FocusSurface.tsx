// The focus surface's controls over the conversation: the media strip's navigation while the
// strip shows, the close control of a spatial focus, and the evidence comparison's pill and bar.
import { FocusFailureNotice } from "../chrome/FocusFailureNotice";
import { ComparePill, ComparisonBar } from "../chrome/EvidenceComparisonControls";
import { MediaStripNavigation } from "../chrome/MediaStripNavigation";
import { SpatialFocusCloseButton } from "../chrome/SpatialFocusCloseButton";
import type { FocusOverlays, FocusStage } from "./useFocusOverlays";

export function FocusSurface({ overlays, stage, reducedMotion }: { overlays: FocusOverlays; stage: FocusStage; reducedMotion: boolean }) {
  const { focus, strip, comparison, actions } = overlays;
  const slots = stage.geometry?.strip.slots.length ?? 0;
  const focusShown = focus.state.phase === "opening" || focus.state.phase === "open";
  const offerComparison = stage.comparable.length >= 2 && focus.state.phase === "closed" && comparison.length === 0;
  const failure = focus.state.phase === "failed" ? focus.state.message : strip.state.phase === "failed" ? strip.state.message : undefined;
  return (
    <>
      <FocusFailureNotice message={failure} />
      {slots > 0 && strip.activity !== "none" && (
        <MediaStripNavigation
          index={Math.min(strip.index, slots - 1)}
          count={slots}
          onGlide={strip.glideMediaStrip}
          onClose={strip.closeMediaStrip}
          reducedMotion={reducedMotion}
        />
      )}
      <SpatialFocusCloseButton shown={focusShown} onClose={focus.closeSpatialFocus} reducedMotion={reducedMotion} />
      {offerComparison && <ComparePill count={stage.comparable.length} onCompare={() => actions.openComparison(stage.comparable)} />}
      {comparison.length > 0 && stage.compared.length > 0 && <ComparisonBar compared={stage.compared} onReturn={actions.closeComparison} />}
    </>
  );
}
