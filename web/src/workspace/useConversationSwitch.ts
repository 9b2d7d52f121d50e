// Moving between conversations: the animated switch of the list camera, the quick switch from the
// conversation list with its composer hop, and the quiet switch the deck and the split view use.
// Each leaves the conversation with its reading place saved and brings the next one back at its
// own. The switch owns the list camera and the scroll it lands on.
import { animate, type AnimationPlaybackControls, type MotionValue } from "motion/react";
import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import { composerHopDurations } from "../deck/deckLanePose";
import type { CanvasWorld } from "../ui/geometry";
import { conversationSwitchOffset, motionEasings } from "../ui/motion";
import { systemTimers } from "../turns/ports";
import { readingAnchorOf, listCameraStride, switchSeconds } from "./conversationSwitch";
import { restoreReadingPosition, type ReadingAnchor } from "./conversationViewState";
import type { LaneView } from "./conversationLaneView";
import type { WorkspaceControllerView } from "./workspaceControllerView";

/** The hop flag outlasts the composer's fade out and in by this much. */
const hopTailMs = 60;

/** What the moves read from the latest render: the lanes, the layout and what the arbiter allows. */
export interface MoveView {
  laneView: LaneView;
  /** Each conversation's laid-out items. */
  entries: ReadonlyMap<string, readonly LayoutEntry[]>;
  blocksWorkspaceSwitch: boolean;
  /** Nothing owns the surface, so the deck may open. */
  ownerAtRest: boolean;
  columnLayout: boolean;
  /** The conversation list shows beside the reading panel. */
  railShown: boolean;
  world: CanvasWorld | null;
}

export interface ConversationSwitchOptions {
  controller: WorkspaceControllerView;
  view: RefObject<MoveView | null>;
  scroller: RefObject<HTMLElement | null>;
  cameraY: MotionValue<number>;
  reducedMotion: boolean;
  endSearch(conversationId: string): void;
  /** Clears what belongs to the conversation left: the selection, the mention query and the like. */
  clearConversationOverlays(): void;
  /** The scroll of a conversation's deck slot while the deck has one. */
  deckSlotScroll(conversationId: string): number | undefined;
  deckClosed(): boolean;
}

export interface ConversationSwitch {
  /** An animated switch is running; sending and other overlays wait for it. */
  switching: boolean;
  /** The composer is hopping to another conversation. */
  hopping: boolean;
  switchConversation(workspaceId: string): void;
  selectFromRail(workspaceId: string): void;
  switchQuietly(workspaceId: string): void;
  captureReadingAnchor(workspaceId: string): ReadingAnchor | null;
  /** Puts the current conversation at this scroll at the next layout; null restores its reading place. */
  landAt(workspaceId: string, scroll: number | null): void;
}

export function useConversationSwitch(options: ConversationSwitchOptions): ConversationSwitch {
  const latest = useRef(options);
  latest.current = options;
  const { controller, cameraY } = options;
  const [switching, setSwitching] = useState(false);
  const [hopping, setHopping] = useState(false);
  const running = useRef<{ camera: AnimationPlaybackControls | null; hop: unknown }>({ camera: null, hop: null });
  const landing = useRef<{ id: string; scroll: number | null } | null>(null);
  // A landing waits for the render that shows its conversation.
  const [, setLandings] = useState(0);

  const [moves] = useState(() => {
    const scrollTop = () => latest.current.scroller.current?.scrollTop ?? 0;
    const captureReadingAnchor = (workspaceId: string) => {
      const { controller: now, view } = latest.current;
      if (workspaceId !== now.activeWorkspaceId) return null;
      return readingAnchorOf(view.current?.entries.get(workspaceId) ?? [], workspaceId, scrollTop());
    };
    const loaded = (workspaceId: string) => latest.current.controller.drafts.loadedDrafts.has(workspaceId);
    const landAt = (workspaceId: string, scroll: number | null) => {
      landing.current = { id: workspaceId, scroll };
      setLandings((count) => count + 1);
    };
    const switchQuietly = (workspaceId: string) => {
      const now = latest.current;
      const leaving = now.controller.activeWorkspaceId;
      if (workspaceId === leaving) return;
      now.endSearch(leaving);
      const position = now.deckSlotScroll(leaving) ?? scrollTop();
      now.controller.switchQuietly(workspaceId, { position, anchor: captureReadingAnchor(leaving) });
    };
    const switchConversation = (workspaceId: string) => {
      const now = latest.current;
      const view = now.view.current;
      const leaving = now.controller.activeWorkspaceId;
      if (!view || workspaceId === leaving || running.current.camera || view.blocksWorkspaceSwitch || !loaded(workspaceId) || !loaded(leaving)) return;
      const ids = now.controller.shownConversations.map((workspace) => workspace.id);
      const to = ids.indexOf(workspaceId);
      if (to < 0) return;
      const from = Math.max(0, ids.indexOf(leaving));
      const leftAt = scrollTop();
      const maxScroll = view.laneView.lanes.get(workspaceId)?.maxScroll ?? 0;
      // The place is read before the conversation left saves its own, which cannot change it.
      const target = restoreReadingPosition(now.controller.conversationView, workspaceId, maxScroll, view.entries.get(workspaceId) ?? []);
      now.controller.laneScroll.stop();
      now.clearConversationOverlays();
      switchQuietly(workspaceId);
      const stride = listCameraStride(now.controller.viewport.height);
      const finish = () => {
        running.current.camera = null;
        setSwitching(false);
        landAt(workspaceId, target);
      };
      if (now.reducedMotion) return finish();
      setSwitching(true);
      running.current.camera = animate(now.cameraY, conversationSwitchOffset(to, stride, leftAt, target), {
        duration: switchSeconds(from, to),
        ease: motionEasings.out,
        onComplete: finish,
      });
    };
    const selectFromRail = (workspaceId: string) => {
      const now = latest.current;
      const view = now.view.current;
      if (workspaceId === now.controller.activeWorkspaceId || !loaded(workspaceId) || !now.deckClosed() || view?.blocksWorkspaceSwitch) return;
      now.controller.laneScroll.stop();
      if (!now.reducedMotion) {
        systemTimers.clearTimeout(running.current.hop);
        setHopping(true);
        running.current.hop = systemTimers.setTimeout(() => setHopping(false), (composerHopDurations.out + composerHopDurations.in) * 1000 + hopTailMs);
      }
      switchQuietly(workspaceId);
      landAt(workspaceId, null);
    };
    return { switchConversation, selectFromRail, switchQuietly, captureReadingAnchor, landAt };
  });

  // The list camera stands on the current conversation unless a switch is gliding it there; a
  // landing puts the scroll where the conversation was left in the same layout, so nothing jumps.
  const H = controller.viewport.height;
  const stride = listCameraStride(H);
  const activeId = controller.activeWorkspaceId;
  const activeIndex = Math.max(0, controller.shownConversations.findIndex((workspace) => workspace.id === activeId));
  useLayoutEffect(() => {
    if (switching || H <= 0) return;
    cameraY.set(-activeIndex * stride);
    const landed = landing.current;
    const element = options.scroller.current;
    if (!landed || landed.id !== activeId || !element) return;
    landing.current = null;
    const maxScroll = options.view.current?.laneView.lanes.get(activeId)?.maxScroll ?? 0;
    const scroll = landed.scroll ?? restoreReadingPosition(controller.conversationView, activeId, maxScroll, options.view.current?.entries.get(activeId) ?? []);
    element.scrollTop = Math.min(scroll, maxScroll);
  });

  useEffect(
    () => () => {
      running.current.camera?.stop();
      systemTimers.clearTimeout(running.current.hop);
    },
    [],
  );

  return { switching, hopping, ...moves };
}
