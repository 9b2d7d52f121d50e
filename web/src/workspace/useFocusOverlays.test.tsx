// @vitest-environment jsdom
import { act, cleanup, renderHook } from "@testing-library/react";
import type { MouseEvent } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import { MemoryStore } from "../store/memoryStore";
import { closedComposerSurface, resolveInteractionOwnership } from "../ui/interactionOwnership";
import { stripLostMessage } from "./mediaStripState";
import { focusLostMessage, type OverlayBlockers } from "./spatialFocusState";
import { freeOverlays, laidOut } from "./testSupport";
import { useFocusOverlays, useFocusStage } from "./useFocusOverlays";

const square = { width: 400, height: 400 };
const entries = [laidOut("m1", 100), laidOut("p1", 300, { picture: square }), laidOut("m2", 500), laidOut("p2", 700, { picture: square })];
const free: OverlayBlockers = freeOverlays;
const rest = resolveInteractionOwnership({ workspaceTransitioning: false, focusPhase: "closed", mediaImportPending: false, composerSurface: closedComposerSurface, searchPhase: "closed", libraryPhase: "closed" });

interface Props {
  entries: LayoutEntry[];
  ownership?: typeof rest;
  blockers: OverlayBlockers;
  reducedMotion: boolean;
  activeId: string;
}

let scroller: HTMLDivElement;
const scrollerRef = { get current() { return scroller; } };
const viewport = { width: 1000, height: 800 };
let before: HTMLButtonElement;
let store: MemoryStore;
const scrollValues: number[] = [];

function mount(overrides: Partial<Props> = {}) {
  const initialProps: Props = { entries, blockers: free, reducedMotion: false, activeId: "chat-a", ...overrides };
  return renderHook(
    (props: Props) => {
      const overlays = useFocusOverlays({
        activeId: props.activeId,
        reducedMotion: props.reducedMotion,
        scroller: scrollerRef,
        setScrollValue: (offset) => scrollValues.push(offset),
        storeFor: () => store,
        blockers: () => props.blockers,
        deckOpen: false,
      });
      const stage = useFocusStage(overlays, {
        activeId: props.activeId,
        shown: props.entries,
        entries: props.entries,
        viewport,
        panelLeft: 0,
        ownership: props.ownership ?? rest,
        reducedMotion: props.reducedMotion,
        scroller: scrollerRef,
      });
      return { ...overlays, stage };
    },
    { initialProps },
  );
}

const entry = (id: string) => entries.find((candidate) => candidate.id === id)!;
const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const press = (key: string) => act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key, cancelable: true })));
const click = (fields: Partial<MouseEvent<HTMLElement>> = {}) => ({ target: document.body, metaKey: false, ctrlKey: false, shiftKey: false, ...fields }) as MouseEvent<HTMLElement>;

beforeEach(() => {
  vi.useFakeTimers();
  store = new MemoryStore();
  scrollValues.length = 0;
  document.body.innerHTML = "";
  scroller = document.createElement("div");
  document.body.append(scroller);
  before = document.createElement("button");
  before.id = "before";
  document.body.append(before);
  for (const { id } of [...entries, { id: "composer-chat-a" }]) {
    const card = document.createElement("div");
    card.id = `didodaded-item-${id}`;
    card.tabIndex = -1;
    document.body.append(card);
  }
  before.focus();
  scroller.scrollTop = 240;
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("the spatial focus", () => {
  it("opens on a message in 400 ms and gives its card the keyboard; a second double-click closes it", () => {
    const view = mount();
    act(() => view.result.current.actions.openFromCard(entry("m1")));
    expect(view.result.current.focus.state).toMatchObject({ phase: "opening", returnState: { scrollTop: 240, focusId: "before" } });
    expect(view.result.current.focus.zoomTargetId).toBe("m1");
    expect(view.result.current.overlayHold).toBe(true);
    advance(399);
    expect(view.result.current.focus.state.phase).toBe("opening");
    advance(1);
    expect(view.result.current.focus.state.phase).toBe("open");
    advance(16);
    expect(document.activeElement?.id).toBe("didodaded-item-m1");

    act(() => view.result.current.actions.openFromCard(entry("m1")));
    expect(view.result.current.focus.state.phase).toBe("closing");
    expect(view.result.current.focus.zoomTargetId).toBeNull();
  });

  it("finishes closing when the zoom ends, not before 260 ms, and by 900 ms without it; then the scroll and the keyboard come back", () => {
    const view = mount();
    act(() => view.result.current.actions.openFromCard(entry("m1")));
    advance(400);
    scroller.scrollTop = 0;
    act(() => view.result.current.focus.closeSpatialFocus());
    advance(100);
    act(() => view.result.current.focus.finishSpatialFocusClose());
    expect(view.result.current.focus.state.phase).toBe("closing");
    advance(160);
    act(() => view.result.current.focus.finishSpatialFocusClose());
    expect(view.result.current.focus.state.phase).toBe("closed");
    advance(16);
    expect([scroller.scrollTop, scrollValues.at(-1), document.activeElement?.id]).toEqual([240, 240, "before"]);

    act(() => view.result.current.actions.openFromCard(entry("m2")));
    advance(400);
    act(() => view.result.current.focus.closeSpatialFocus());
    advance(899);
    expect(view.result.current.focus.state.phase).toBe("closing");
    advance(1);
    expect(view.result.current.focus.state.phase).toBe("closed");
  });

  it("fails with its text when its message vanishes, and closes 160 ms later with the scroll and the keyboard back", () => {
    const view = mount();
    act(() => view.result.current.actions.openFromCard(entry("m1")));
    advance(400);
    scroller.scrollTop = 0;
    view.rerender({ entries: entries.filter((candidate) => candidate.id !== "m1"), blockers: free, reducedMotion: false, activeId: "chat-a" });
    expect(view.result.current.focus.state).toMatchObject({ phase: "failed", message: focusLostMessage });
    advance(159);
    expect(view.result.current.focus.state.phase).toBe("failed");
    advance(1);
    expect(view.result.current.focus.state.phase).toBe("closed");
    advance(16);
    expect([scroller.scrollTop, document.activeElement?.id]).toEqual([240, "before"]);
  });

  it("opens and closes at once under reduced motion, and Escape closes it", () => {
    const view = mount({ reducedMotion: true });
    act(() => view.result.current.actions.openFromCard(entry("m1")));
    expect(view.result.current.focus.state.phase).toBe("open");
    press("Escape");
    expect(view.result.current.focus.state.phase).toBe("closed");
  });

  it("opens on an evidence source by its id and notes it in the conversation's audit log", async () => {
    const withEvidence = [...entries, laidOut("e1", 900, { evidenceSource: { id: "source-1", lifecycle: "ready" } })];
    const view = mount({ entries: withEvidence });
    act(() => view.result.current.actions.openEvidence("unknown"));
    expect(view.result.current.focus.state.phase).toBe("closed");
    act(() => view.result.current.actions.openEvidence("source-1", "locator-2"));
    expect(view.result.current.focus.state).toMatchObject({ phase: "opening", target: { nativeItemId: "e1", kind: "evidence" } });
    await act(async () => undefined);
    expect(await store.listAuditEvents({ workspaceId: "chat-a" })).toEqual([
      expect.objectContaining({ action: "evidence-opened", targetId: "locator-2", actorId: "local-development-user", details: { sourceId: "source-1", locatorId: "locator-2" } }),
    ]);
  });
});

describe("the media strip", () => {
  it("opens on a double-clicked picture at its slot, and Escape closes it 520 ms later with the scroll and the keyboard back", () => {
    const view = mount();
    act(() => view.result.current.actions.openFromCard(entry("p2")));
    expect(view.result.current.strip.state).toMatchObject({ phase: "entering", subjectId: "p2", returnState: { scrollTop: 240 } });
    expect([view.result.current.strip.index, view.result.current.stage.geometry?.strip.slots.length]).toEqual([1, 2]);
    expect(view.result.current.stage.lane.reel?.currentSubjectId).toBe("p2");
    advance(16);
    expect(document.activeElement?.id).toBe("didodaded-item-p2");
    // The entry runs on frames until it engages the strip.
    advance(600);
    expect(view.result.current.strip.state.phase).toBe("engaged");

    press("Home");
    advance(600);
    expect(view.result.current.strip.position.get()).toBe(0);
    press("End");
    advance(600);
    expect(view.result.current.strip.position.get()).toBe(1);

    scroller.scrollTop = 0;
    press("Escape");
    expect(view.result.current.strip.state.phase).toBe("recovering");
    advance(519);
    expect(view.result.current.strip.state.phase).toBe("recovering");
    advance(1);
    expect(view.result.current.strip.state.phase).toBe("closed");
    advance(16);
    expect([scroller.scrollTop, document.activeElement?.id]).toEqual([240, "before"]);
  });

  it("closes at once on Escape under reduced motion", () => {
    const view = mount({ reducedMotion: true });
    act(() => view.result.current.actions.openFromCard(entry("p1")));
    expect(view.result.current.strip.state.phase).toBe("engaged");
    press("Escape");
    expect(view.result.current.strip.state.phase).toBe("closed");
  });

  it("fails with its text when the conversation's media are gone, and closes 0.42 s later", () => {
    const view = mount();
    act(() => view.result.current.actions.openFromCard(entry("p1")));
    view.rerender({ entries: entries.filter((candidate) => !candidate.id.startsWith("p")), blockers: free, reducedMotion: false, activeId: "chat-a" });
    expect(view.result.current.strip.state).toMatchObject({ phase: "failed", message: stripLostMessage });
    advance(419);
    expect(view.result.current.strip.state.phase).toBe("failed");
    advance(1);
    expect(view.result.current.strip.state.phase).toBe("closed");
  });

  it("closes on a click on the background, then the next click clears the selection", () => {
    const view = mount();
    act(() => view.result.current.actions.onCardClick(entry("m1"), click()));
    expect([...view.result.current.selection]).toEqual(["m1"]);
    act(() => view.result.current.actions.openFromCard(entry("p1")));
    act(() => view.result.current.actions.backgroundClick());
    expect(view.result.current.strip.state.phase).toBe("recovering");
    advance(520);
    act(() => view.result.current.actions.backgroundClick());
    expect(view.result.current.selection.size).toBe(0);
  });
});

describe("what holds the conversation", () => {
  it.each([
    ["the search", { searchActive: true }],
    ["an attachment import", { importPending: true }],
    ["a switch of conversation", { switching: true }],
    ["a send flight", { sending: true }],
  ])("keeps the focus and the strip from opening during %s", (_name, blocker) => {
    const view = mount({ blockers: { ...free, ...blocker } });
    act(() => view.result.current.actions.openFromCard(entry("m1")));
    act(() => view.result.current.actions.openFromCard(entry("p1")));
    expect([view.result.current.focus.state.phase, view.result.current.strip.state.phase]).toEqual(["closed", "closed"]);
  });

  it("keeps the strip from opening while a focus is open", () => {
    const view = mount();
    act(() => view.result.current.actions.openFromCard(entry("m1")));
    act(() => view.result.current.actions.openFromCard(entry("p1")));
    expect(view.result.current.strip.state.phase).toBe("closed");
  });

  it("clears the focus, the comparison and the selection when another conversation comes into view", () => {
    const view = mount();
    act(() => view.result.current.actions.onCardClick(entry("m2"), click()));
    act(() => view.result.current.actions.openFromCard(entry("m1")));
    view.rerender({ entries, blockers: free, reducedMotion: false, activeId: "chat-b" });
    expect([view.result.current.focus.state.phase, view.result.current.selection.size, view.result.current.overlayHold]).toEqual(["closed", 0, false]);
  });

  it("hands the lane the same state while nothing of it changes, so its cards do not draw again", () => {
    const view = mount();
    const lane = view.result.current.stage.lane;
    view.rerender({ entries, blockers: free, reducedMotion: false, activeId: "chat-a", ownership: { ...rest } });
    expect(view.result.current.stage.lane).toBe(lane);
  });

  it.each([
    ["a focus opening", "m1"],
    ["a strip entering", "p1"],
  ])("stops the timers and frames of %s at unmount", (_name, id) => {
    const view = mount();
    act(() => view.result.current.actions.openFromCard(entry(id)));
    view.unmount();
    advance(1000);
    expect(document.activeElement).toBe(before);
  });
});

describe("the evidence comparison", () => {
  const ready = ["e1", "e2", "e3", "e4", "e5"].map((id, index) => laidOut(id, 100 * index, { evidenceSource: { id: `source-${id}`, lifecycle: "ready", locators: [] } }));

  it("offers the first four of five selected ready sources, stands them side by side, and Escape returns to the thread", () => {
    const view = mount({ entries: ready });
    for (const item of ready) act(() => view.result.current.actions.onCardClick(item, click({ metaKey: true })));
    expect(view.result.current.stage.comparable).toEqual(["e1", "e2", "e3", "e4"]);
    act(() => view.result.current.actions.openComparison(view.result.current.stage.comparable));
    expect(view.result.current.stage.lane.comparison?.ids).toEqual(["e1", "e2", "e3", "e4"]);
    expect(view.result.current.stage.compared.map((item) => item.id)).toEqual(["e1", "e2", "e3", "e4"]);
    expect(view.result.current.overlayHold).toBe(true);
    press("Escape");
    expect(view.result.current.comparison).toEqual([]);
  });

  it("toggles a card with a modifier and takes a plain click as the card alone", () => {
    const view = mount({ entries: ready });
    act(() => view.result.current.actions.onCardClick(ready[0], click({ shiftKey: true })));
    act(() => view.result.current.actions.onCardClick(ready[1], click({ ctrlKey: true })));
    act(() => view.result.current.actions.onCardClick(ready[0], click({ metaKey: true })));
    expect([...view.result.current.selection]).toEqual(["e2"]);
    act(() => view.result.current.actions.onCardClick(ready[3], click()));
    expect([...view.result.current.selection]).toEqual(["e4"]);
  });
});
