// The conversation deck and the split view: their state, the deck's opening and closing progress,
// its scroll with snapping, its keys and its pointer gestures, and the operations on them. The
// rules are in deckState; the lanes read the state through `inputs`.
import { animate, motionValue, useMotionValue, type AnimationPlaybackControls, type MotionValue } from "motion/react";
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type RefObject } from "react";
import { canvasSprings, deckTravel, distanceScaledDuration, moveInList, snapIndex } from "../ui/motion";
import { incognitoWorkspaceId } from "../records/workspace";
import { systemTimers } from "../turns/ports";
import type { DeckInputs } from "./conversationLaneView";
import type { DeckReorder } from "./conversationRail";
import { createDeckPointer, type SplitDrag } from "./deckPointer";
import { closedDeck, deckKeyAction, deckSlotCount, deckSlotOffset, deckSlots, reorderedWorkspaceIds, splitAddition, splitClosingMs, type DeckSlot, type DeckState } from "./deckState";
import { deckScrollBounds, deckScrollForLane } from "../deck/deckLanePose";
import { restoreReadingPosition } from "./conversationViewState";
import type { ConversationSwitch, MoveView } from "./useConversationSwitch";
import { useDeckKeysAndSnapping } from "./useDeckKeysAndSnapping";
import type { WorkspaceControllerView } from "./workspaceControllerView";

export interface SplitView {
  ids: string[];
  scrolls: Map<string, number>;
}

export interface DeckOptions {
  controller: WorkspaceControllerView;
  view: RefObject<MoveView | null>;
  moves: ConversationSwitch;
  scroller: RefObject<HTMLElement | null>;
  progress: MotionValue<number>;
  reducedMotion: boolean;
  newConversation(): void;
  deleteConversation(workspaceId: string): void;
  /** The list's rows start moving from this index after a reorder. */
  markListChange(index: number): void;
}

export function useDeck(options: DeckOptions) {
  const latest = useRef(options);
  latest.current = options;
  const { progress, reducedMotion } = options;
  const [deck, setDeckState] = useState<DeckState>(closedDeck);
  const [slots, setSlots] = useState<ReadonlyMap<string, DeckSlot>>(new Map());
  const [split, setSplit] = useState<SplitView | null>(null);
  const [splitClosing, setSplitClosing] = useState(false);
  const [reorder, setReorder] = useState<DeckReorder | null>(null);
  const [splitDrag, setSplitDrag] = useState<SplitDrag | null>(null);
  const pressedLaneId = useMotionValue<string | null>(null);
  const railChangeOrigin = useMotionValue<number | null>(null);
  const dragX = useMotionValue(0);
  const dragY = useMotionValue(0);
  const [peekScroll] = useState(() => motionValue(0));
  const state = useRef({ deck, slots, split, scrollRun: null as AnimationPlaybackControls | null, generation: 0 });
  state.current = { ...state.current, deck, slots, split };
  const pinned = split !== null && deck.kind !== "closed";

  const [ops] = useState(() => {
    const setDeck = (next: DeckState) => {
      state.current.deck = next;
      latest.current.controller.deckShown.current = next.kind !== "closed";
      setDeckState(next);
    };
    const element = () => latest.current.scroller.current;
    const laneView = () => latest.current.view.current?.laneView ?? null;
    const order = () => laneView()?.railOrder ?? [];
    const stride = () => laneView()?.frame?.stride ?? 0;
    const columnLayout = () => latest.current.view.current?.columnLayout ?? true;
    const withCreate = () => !columnLayout() && !(state.current.split && state.current.deck.kind !== "closed");
    const slotCount = () => deckSlotCount(order().length, withCreate());
    const loaded = (id: string) => latest.current.controller.drafts.loadedDrafts.has(id);
    const currentSlot = () => snapIndex(element()?.scrollTop ?? 0, stride(), slotCount());

    const stopScroll = () => {
      state.current.scrollRun?.stop();
      state.current.scrollRun = null;
    };
    const scrollDeckToSlot = (index: number, settings: { instant?: boolean } = {}) => {
      const scroller = element();
      if (!scroller) return;
      stopScroll();
      const target = deckSlotOffset(index, slotCount(), stride());
      if (latest.current.reducedMotion || settings.instant) {
        scroller.scrollTop = target;
        return;
      }
      state.current.scrollRun = animate(scroller.scrollTop, target, {
        ...canvasSprings.settle,
        onUpdate: (top) => (scroller.scrollTop = top),
        onComplete: () => (state.current.scrollRun = null),
      });
    };

    const openDeck = (entryMethod: string) => {
      const now = latest.current.controller;
      const lanes = laneView();
      const H = now.viewport.height;
      if (state.current.deck.kind !== "closed" || !latest.current.view.current?.ownerAtRest || H <= 0 || !lanes?.frame || lanes.lanes.size === 0) return;
      const current = now.activeWorkspaceId;
      const scrollTop = element()?.scrollTop ?? 0;
      now.viewState.rememberReadingPlace(current, {
        mode: now.readingMode,
        position: scrollTop,
        anchor: latest.current.moves.captureReadingAnchor(current),
      });
      const maxScrolls = new Map([...lanes.lanes].map(([id, lane]) => [id, lane.maxScroll]));
      const built = deckSlots({
        shownIds: now.shownConversations.map((workspace) => workspace.id),
        maxScrolls,
        currentId: current,
        currentScroll: scrollTop,
        splitScrolls: state.current.split?.scrolls ?? null,
        readingPosition: (id, max) => restoreReadingPosition(now.viewState.getState(), id, max, latest.current.view.current?.entries.get(id) ?? []),
      });
      const frame = lanes.frame;
      setSlots(built);
      state.current.slots = built;
      setDeck({
        kind: "open",
        sourceWorkspaceId: current,
        activeWorkspaceId: current,
        entryMethod,
        capturedScrollOffset: scrollTop,
        measuredViewport: now.viewport,
        cardGeometry: { width: frame.cardWidth, height: frame.cardHeight, borderRadius: frame.radius, gap: frame.stride - frame.cardHeight, scale: frame.k },
        transitionGeneration: ++state.current.generation,
      });
    };
    // The dock's cards close into the list: it first scrolls to the card the deck stands on.
    const showDeckCardInList = () => {
      const seen = latest.current.view.current;
      const world = seen?.world;
      if (!seen || !world || seen.columnLayout || !seen.railShown) return;
      const count = order().length;
      const H = latest.current.controller.viewport.height;
      const card = Math.min(currentSlot(), Math.max(0, count - 1));
      const { dock, peekTopPad } = world;
      const bounds = deckScrollBounds(peekTopPad, count, dock.cardHeight, dock.stride, H);
      const target = deckScrollForLane(peekTopPad, card, dock.cardHeight, dock.stride, H);
      peekScroll.set(Math.min(bounds.max, Math.max(bounds.min, target)));
    };
    const closeDeck = () => {
      const open = state.current.deck;
      if (open.kind !== "open") return;
      stopScroll();
      showDeckCardInList();
      const { activeWorkspaceId: _active, ...capture } = open;
      setDeck({ ...capture, kind: "exiting", returnWorkspaceId: open.sourceWorkspaceId });
    };
    const selectInDeck = (id: string) => {
      if (state.current.deck.kind !== "open") return;
      if (id === latest.current.controller.activeWorkspaceId) return closeDeck();
      if (!state.current.slots.has(id) || !loaded(id)) return;
      latest.current.moves.switchQuietly(id);
      closeDeck();
    };
    const addToSplit = (id: string, index: number) => {
      const { controller: now, moves } = latest.current;
      const slot = state.current.slots;
      if (state.current.deck.kind !== "open" || !slot.has(id) || !loaded(id)) return;
      const change = splitAddition(state.current.split?.ids ?? null, now.activeWorkspaceId, id, index);
      if (change.kind === "close-deck") return closeDeck();
      if (change.kind !== "split") return;
      const scrolls = new Map(change.ids.map((member) => [member, slot.get(member)?.convScroll ?? 0]));
      if (id !== now.activeWorkspaceId) moves.switchQuietly(id);
      state.current.split = { ids: change.ids, scrolls };
      setSplit(state.current.split);
    };
    const focusSplitPane = (id: string) => {
      const { controller: now, moves } = latest.current;
      const open = state.current.split;
      const current = now.activeWorkspaceId;
      if (state.current.deck.kind !== "closed" || !open || !open.ids.includes(id) || id === current || !loaded(id)) return;
      const scrollTop = element()?.scrollTop ?? 0;
      state.current.split = { ids: open.ids, scrolls: new Map(open.scrolls).set(current, scrollTop) };
      setSplit(state.current.split);
      moves.switchQuietly(id);
      moves.landAt(id, open.scrolls.get(id) ?? null);
    };
    const closeSplit = () => {
      if (!state.current.split) return;
      state.current.split = null;
      setSplit(null);
      setSplitClosing(true);
      systemTimers.setTimeout(() => setSplitClosing(false), splitClosingMs);
    };
    const applyDeckOrder = (next: readonly string[], draggedId?: string) => {
      const { session } = latest.current.controller;
      if (draggedId) {
        railChangeOrigin.set(next.indexOf(draggedId));
        latest.current.markListChange(next.indexOf(draggedId));
      }
      const workspaces = session.getState().workspaces;
      // The private conversation always leads and is no workspace of the list: it keeps its place.
      const listed = next.filter((id) => id !== incognitoWorkspaceId);
      const ids = reorderedWorkspaceIds(workspaces.map((workspace) => workspace.id), listed);
      if (!ids) return;
      const byId = new Map(workspaces.map((workspace) => [workspace.id, workspace]));
      session.update({ workspaces: ids.map((id) => byId.get(id)!) });
    };
    const slotId = (slot: number) => order()[slot];
    /** A conversation created in the open deck takes the first slot, at its start. */
    const admitToDeck = (id: string) => {
      if (state.current.slots.has(id)) return;
      const next = new Map<string, DeckSlot>([[id, { index: 0, convScroll: 0 }]]);
      for (const [other, slot] of state.current.slots) next.set(other, { ...slot, index: slot.index + 1 });
      state.current.slots = next;
      setSlots(next);
    };

    const onKey = (event: KeyboardEvent) => {
      if (state.current.deck.kind !== "open" || event.defaultPrevented) return;
      const slot = currentSlot();
      const action = deckKeyAction(event, slot, order().length, withCreate());
      if (!action) return;
      event.preventDefault();
      if (action.kind === "scroll") scrollDeckToSlot(action.to);
      else if (action.kind === "create") latest.current.newConversation();
      else if (action.kind === "select") selectInDeck(slotId(action.slot));
      else if (action.kind === "delete") latest.current.deleteConversation(slotId(action.slot));
      else {
        const id = slotId(action.from);
        applyDeckOrder(moveInList(order(), id, action.to), id);
        scrollDeckToSlot(action.to);
      }
    };

    const pointer = createDeckPointer({
      open: () => state.current.deck.kind === "open",
      splitIds: () => state.current.split?.ids ?? null,
      activeId: () => latest.current.controller.activeWorkspaceId,
      viewport: () => latest.current.controller.viewport,
      scroller: element,
      frame: () => laneView()?.frame ?? null,
      order,
      progress,
      pressedLaneId,
      dragX,
      dragY,
      // The dock's camera magnifies the cards; a drag moves a card as far as the pointer goes.
      dragScale: () => {
        const world = latest.current.view.current?.world;
        return columnLayout() || !world || (state.current.split && state.current.deck.kind !== "closed") ? 1 : 1 / world.dock.k;
      },
      reducedMotion: () => latest.current.reducedMotion,
      stopScroll,
      setReorder,
      setSplitDrag,
      tap: (id) => (state.current.split ? addToSplit(id, state.current.split.ids.length) : selectInDeck(id)),
      reorder: (id, to) => applyDeckOrder(moveInList(order(), id, to), id),
      dropOnPane: addToSplit,
    });
    /** A click that ends a deck gesture goes no further; any other click on the open deck closes it. */
    const onBackgroundClick = () => {
      if (pointer.takeSwallowedClick()) return;
      if (state.current.deck.kind === "open") closeDeck();
    };
    return { openDeck, closeDeck, selectInDeck, addToSplit, focusSplitPane, closeSplit, applyDeckOrder, scrollDeckToSlot, onKey, onDeckPointerDown: pointer.onDeckPointerDown, dragging: pointer.dragging, onBackgroundClick, stopScroll, withCreate, admitToDeck };
  });

  // Progress: toward 1 while open, toward 0 while exiting, over the layout's travel for the distance left.
  const kind = deck.kind;
  useEffect(() => {
    if (kind === "closed") return;
    const target = kind === "open" ? 1 : 0;
    const finish = () => {
      if (kind !== "exiting") return;
      const now = latest.current;
      const slot = state.current.slots.get(now.controller.activeWorkspaceId);
      setSlots(new Map());
      state.current.slots = new Map();
      state.current.deck = closedDeck;
      now.controller.deckShown.current = false;
      setDeckState(closedDeck);
      now.moves.landAt(now.controller.activeWorkspaceId, slot?.convScroll ?? null);
    };
    if (reducedMotion) {
      progress.set(target);
      finish();
      return;
    }
    const column = latest.current.view.current?.columnLayout ?? true;
    const seconds = column ? (kind === "open" ? deckTravel.columnEnter : deckTravel.columnExit) : kind === "open" ? deckTravel.dockEnter : deckTravel.dockExit;
    const run = animate(progress, target, { duration: distanceScaledDuration(seconds, target - progress.get()), ease: "linear", onComplete: finish });
    return () => run.stop();
  }, [kind, reducedMotion, progress]);

  // Once open, the deck scrolls to the current conversation's slot (the top in split view).
  const generation = deck.kind === "open" ? deck.transitionGeneration : 0;
  useLayoutEffect(() => {
    if (generation === 0) return;
    const current = state.current.slots.get(latest.current.controller.activeWorkspaceId);
    const scroller = latest.current.scroller.current;
    const stride = latest.current.view.current?.laneView.frame?.stride ?? 0;
    if (scroller) scroller.scrollTop = state.current.split ? 0 : (current?.index ?? 0) * stride;
  }, [generation]);

  useDeckKeysAndSnapping(deck.kind === "open", {
    scroller: options.scroller,
    reducedMotion: () => latest.current.reducedMotion,
    frame: () => {
      const lanes = latest.current.view.current?.laneView;
      return { stride: lanes?.frame?.stride ?? 0, count: deckSlotCount(lanes?.railOrder.length ?? 0, ops.withCreate()) };
    },
    busy: () => state.current.scrollRun !== null || ops.dragging(),
    ops,
  });

  const press = useMemo(
    () => ({ pressedLaneId, railChangeOrigin, dragX, dragY, peekScroll, onDeckPointerDown: ops.onDeckPointerDown }),
    [pressedLaneId, railChangeOrigin, dragX, dragY, peekScroll, ops],
  );
  const slotScrolls = useMemo(() => new Map([...slots].map(([id, slot]) => [id, slot.convScroll])), [slots]);
  const inputs = useMemo<DeckInputs>(
    () => ({
      deckClosed: deck.kind === "closed",
      slotScrolls,
      split: split ? { ids: split.ids, scrolls: split.scrolls, pinned } : null,
      splitClosing,
      reorder,
      switching: options.moves.switching,
    }),
    [deck.kind, slotScrolls, split, pinned, splitClosing, reorder, options.moves.switching],
  );

  return {
    deck,
    split,
    splitClosing,
    splitDrag,
    pinned,
    inputs,
    press,
    draggedId: reorder?.id ?? splitDrag?.id ?? null,
    slotScroll: (id: string) => slots.get(id)?.convScroll,
    ...ops,
  };
}

export type Deck = ReturnType<typeof useDeck>;
