// The overlays that look closely at the conversation in view, composed for the controller: the
// spatial focus, the media strip, the evidence comparison with the card selection that feeds it,
// and the card decision that opens an evidence source. useFocusOverlays comes before the lanes
// (the layout zooms and scrolls by it); useFocusStage after them, over the shown items and the
// layout they give.
import { useEffect, useMemo, useRef, useState, type MouseEvent, type RefObject } from "react";
import { useStableCallbacks, useStableValue } from "../lib/stableValues";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import type { BoardItem } from "../records/boardItem";
import type { ConversationViewItem } from "../records/conversationItem";
import { isPlainObject } from "../lib/guards";
import type { LocalStore } from "../store/localStore";
import { localUserId } from "../turns/replyRecords";
import { projectedMediaOf } from "../turns/turnProjection";
import { interactiveSelector } from "../ui/doubleTap";
import type { Viewport } from "../ui/geometry";
import type { InteractionOwnership } from "../ui/interactionOwnership";
import { mediaReelStrip, reelIndexOf } from "../ui/mediaReel";
import type { LaneOverlay } from "./cardOverlay";
import { comparableIds } from "./evidenceComparison";
import { stripSubjects, type StripGeometry } from "./mediaStripState";
import type { OverlayBlockers } from "./spatialFocusState";
import { useMediaStrip, useMediaStripStage, type MediaStrip } from "./useMediaStrip";
import { useSpatialFocus, useSpatialFocusWatch, type SpatialFocus } from "./useSpatialFocus";

export interface FocusOverlaysHost {
  activeId: string;
  reducedMotion: boolean;
  scroller: RefObject<HTMLElement | null>;
  setScrollValue(offset: number): void;
  storeFor(workspaceId: string): LocalStore;
  /** Read when an overlay opens: the search and the composer decide after this hook has run. */
  blockers(): OverlayBlockers;
  deckOpen: boolean;
}

export interface FocusOverlays {
  focus: SpatialFocus;
  strip: MediaStrip;
  /** The compared ids; empty while no comparison is open. */
  comparison: readonly string[];
  selection: ReadonlySet<string>;
  /** A focus or a comparison holds the view: the composer and the chrome step aside. */
  overlayHold: boolean;
  /** The scroller stays still under an open focus, strip or comparison. */
  scrollLocked: boolean;
  /** The layout's scroll while a focus or the strip is open: the offset saved when it opened. */
  overlayScrollTop: number;
  actions: FocusOverlayActions;
  /** What the latest stage saw, for the operations that run between renders. */
  seen: RefObject<{ shown: readonly BoardItem[]; entries: readonly LayoutEntry[]; viewport: Viewport }>;
}

export interface FocusOverlayActions {
  openFromCard(item: ConversationViewItem): void;
  openEvidence(sourceId: string, locatorId?: string): void;
  onCardClick(item: ConversationViewItem, event: MouseEvent<HTMLElement>): void;
  /** A click on the scroller's background: the strip closes, else the focus, else the selection clears. */
  backgroundClick(): void;
  openComparison(ids: readonly string[]): void;
  closeComparison(): void;
  /** What a switch of conversation clears: the focus and its object, the comparison and the selection. */
  clearForSwitch(): void;
  /** The lasso's result, or what a removal leaves: an empty set never replaces an empty selection. */
  select(ids: ReadonlySet<string>): void;
}

const noIds: readonly string[] = [];

function evidenceIdOf(item: BoardItem): unknown {
  return isPlainObject(item.evidenceSource) ? item.evidenceSource.id : undefined;
}

export function useFocusOverlays(host: FocusOverlaysHost): FocusOverlays {
  const [comparison, setComparison] = useState<readonly string[]>(noIds);
  const [selection, setSelection] = useState<ReadonlySet<string>>(() => new Set());
  const latest = useRef(host);
  latest.current = host;
  // The strip is refused while a focus is open; the focus hook comes second, so its phase is read when the strip opens.
  const focusOpen = useRef(false);
  const seen = useRef<{ shown: readonly BoardItem[]; entries: readonly LayoutEntry[]; viewport: Viewport }>({ shown: [], entries: [], viewport: { width: 0, height: 0 } });
  const strip = useMediaStrip({
    activeId: host.activeId,
    reducedMotion: host.reducedMotion,
    scroller: host.scroller,
    setScrollValue: host.setScrollValue,
    blockers: () => ({ ...latest.current.blockers(), deckOpen: latest.current.deckOpen, focusOpen: focusOpen.current }),
  });
  const focus = useSpatialFocus({
    activeId: host.activeId,
    reducedMotion: host.reducedMotion,
    scroller: host.scroller,
    setScrollValue: host.setScrollValue,
    blockers: host.blockers,
    stripOpen: strip.state.phase !== "closed",
  });
  focusOpen.current = focus.state.phase !== "closed";

  const actions = useStableCallbacks({
    openFromCard: (item: ConversationViewItem) => {
      const { entries, viewport } = seen.current;
      const medium = projectedMediaOf(item);
      if (!medium || viewport.width <= 0 || viewport.height <= 0) {
        focus.openSpatialFocus(item);
        return;
      }
      const reel = mediaReelStrip(stripSubjects(entries, item.workspaceId).subjects, viewport);
      if (reel.viability !== "empty") strip.openMediaStrip(item.workspaceId, item.id, reelIndexOf(reel, item.id));
    },
    openEvidence: (sourceId: string, locatorId?: string) => {
      const { activeId, storeFor } = latest.current;
      const item = seen.current.shown.find((candidate) => candidate.workspaceId === activeId && evidenceIdOf(candidate) === sourceId);
      if (!item) return;
      focus.openSpatialFocus(item);
      void storeFor(activeId)
        .recordAuditEvent({
          id: crypto.randomUUID(),
          workspaceId: activeId,
          actorId: localUserId,
          action: "evidence-opened",
          targetId: locatorId ?? sourceId,
          timestamp: new Date().toISOString(),
          details: locatorId === undefined ? { sourceId } : { sourceId, locatorId },
        })
        .catch(() => undefined);
    },
    onCardClick: (item: ConversationViewItem, event: MouseEvent<HTMLElement>) => {
      if (focus.state.phase !== "closed") {
        if (!(event.target instanceof Element && event.target.closest(interactiveSelector))) focus.closeSpatialFocus();
        return;
      }
      if (event.metaKey || event.ctrlKey || event.shiftKey) {
        setSelection((current) => {
          const next = new Set(current);
          if (!next.delete(item.id)) next.add(item.id);
          return next;
        });
      } else if (item.conversationMediaProjection !== true) {
        setSelection(new Set([item.id]));
      }
    },
    backgroundClick: () => {
      if (strip.swallowClick.current) {
        strip.swallowClick.current = false;
        return;
      }
      if (strip.activity !== "none") strip.closeMediaStrip();
      else if (focus.state.phase !== "closed") focus.closeSpatialFocus();
      else setSelection((current) => (current.size === 0 ? current : new Set()));
    },
    select: (ids: ReadonlySet<string>) => setSelection((current) => (ids.size === 0 && current.size === 0 ? current : new Set(ids))),
    openComparison: (ids: readonly string[]) => setComparison([...ids]),
    closeComparison: () => setComparison(noIds),
    clearForSwitch: () => {
      focus.clearSpatialFocus();
      strip.clearMediaStrip();
      setComparison(noIds);
      setSelection((current) => (current.size === 0 ? current : new Set()));
    },
  });

  // Until the switch of conversations clears them itself, leaving a conversation clears them here.
  const shownId = useRef(host.activeId);
  const { clearForSwitch } = actions;
  useEffect(() => {
    if (shownId.current === host.activeId) return;
    shownId.current = host.activeId;
    clearForSwitch();
  }, [host.activeId, clearForSwitch]);

  const stripOpen = strip.activity !== "none";
  const overlayHold = focus.state.phase !== "closed" || comparison.length > 0;
  const overlayScrollTop =
    focus.state.phase !== "closed" ? focus.state.returnState.scrollTop : strip.state.phase !== "closed" ? strip.state.returnState.scrollTop : 0;
  return { focus, strip, comparison, selection, overlayHold, scrollLocked: overlayHold || stripOpen, overlayScrollTop, actions, seen };
}

export interface FocusStage {
  lane: LaneOverlay;
  geometry: StripGeometry | null;
  /** The selected ready evidence cards that may be compared. */
  comparable: readonly string[];
  /** The compared cards still shown. */
  compared: readonly BoardItem[];
}

/** The overlays over the shown items and the layout: what the cards see, and the watches on them. */
export function useFocusStage(
  overlays: FocusOverlays,
  options: {
    activeId: string;
    shown: readonly BoardItem[];
    entries: readonly LayoutEntry[];
    viewport: Viewport;
    panelLeft: number;
    ownership: InteractionOwnership;
    reducedMotion: boolean;
    scroller: RefObject<HTMLElement | null>;
  },
): FocusStage {
  const { focus, strip, comparison, selection, actions } = overlays;
  const { activeId, shown, entries, viewport } = options;
  overlays.seen.current = { shown, entries, viewport };
  const shownIds = useMemo(() => new Set(shown.map((item) => item.id)), [shown]);
  useSpatialFocusWatch(focus, activeId, shownIds);
  const geometry = useMediaStripStage(strip, { entries, viewport, scroller: options.scroller });

  const comparable = useStableValue(comparableIds(shown, activeId, selection), sameIds);
  const compared = useMemo(() => shown.filter((item) => comparison.includes(item.id)), [shown, comparison]);
  const comparedIds = useStableValue(comparison.filter((id) => shownIds.has(id)), sameIds);
  // The comparison ends when none of its cards is shown any more.
  const { closeComparison } = actions;
  const vanished = comparison.length > 0 && comparedIds.length === 0;
  useEffect(() => {
    if (vanished) closeComparison();
  }, [vanished, closeComparison]);

  // Escape closes an open focus, else an open comparison.
  const escape = useRef({ focusOpen: false, comparing: false });
  escape.current = { focusOpen: focus.state.phase !== "closed", comparing: comparison.length > 0 };
  const { closeSpatialFocus } = focus;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented) return;
      if (escape.current.focusOpen) closeSpatialFocus();
      else if (escape.current.comparing) closeComparison();
      else return;
      event.preventDefault();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [closeSpatialFocus, closeComparison]);

  const subjectId = geometry?.strip.slots[Math.min(strip.index, geometry.strip.slots.length - 1)]?.id ?? null;
  const reel = useMemo(
    () =>
      geometry
        ? {
            geometry,
            drive: { focus: strip.position, entry: strip.entry, strip: geometry.strip, centerX: geometry.centerX, centerY: geometry.centerY },
            engaged: strip.activity === "engaged",
            currentSubjectId: subjectId,
          }
        : null,
    [geometry, strip.position, strip.entry, strip.activity, subjectId],
  );
  // The arbiter answers with a new record every render; the cards re-render only when it changes.
  const ownership = useStableValue(options.ownership);
  const lane = useMemo<LaneOverlay>(
    () => ({
      ownership,
      focus: focus.state,
      reel,
      comparison: comparedIds.length > 0 ? { ids: comparedIds, viewport, panelLeft: options.panelLeft, scrollTop: options.scroller.current?.scrollTop ?? 0 } : null,
      selection,
      reducedMotion: options.reducedMotion,
    }),
    [ownership, focus.state, reel, comparedIds, viewport, options.panelLeft, selection, options.reducedMotion, options.scroller],
  );
  return { lane, geometry, comparable, compared };
}

function sameIds(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((id, index) => id === b[index]);
}
