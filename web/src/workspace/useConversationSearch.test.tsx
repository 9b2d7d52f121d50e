// @vitest-environment jsdom
import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { BoardItem } from "../records/boardItem";
import type { MediaReference } from "../records/mediaReference";
import { searchRecoverMs, type SearchBlockers } from "./conversationSearchState";
import { useConversationSearch, type ConversationSearchHost } from "./useConversationSearch";

const message = (id: string, sequence: number, text: string, workspaceId = "chat-a"): BoardItem => ({
  id,
  turnId: id,
  type: "text",
  workspaceId,
  name: "You",
  title: "You",
  sequence,
  blocks: [{ id: `${id}-text`, type: "text", text }],
});

const items = [message("m1", 1, "Cough for a week"), message("m2", 2, "No fever"), message("m3", 3, "Dry cough at night"), message("m4", 4, "Cough again"), message("b1", 1, "Cough", "chat-b")];

const noBlockers: SearchBlockers = { sending: false, importPending: false, switching: false, focusOpen: false, stripOpen: false, composerSurfaceOpen: false };

const scrolled = vi.fn();
let composerInput: HTMLInputElement;

function mountSearch(overrides: Partial<ConversationSearchHost> = {}) {
  const host: ConversationSearchHost = {
    items,
    activeId: "chat-a",
    reducedMotion: false,
    blockers: noBlockers,
    closeMediaMenu: vi.fn(),
    resetSurfaces: vi.fn(),
    ...overrides,
  };
  const view = renderHook((props: ConversationSearchHost) => useConversationSearch(props), { initialProps: host });
  return { ...view, host };
}

const frame = () => act(() => vi.advanceTimersByTime(16));

async function openWith(view: ReturnType<typeof mountSearch>, query: string) {
  act(() => view.result.current.openSearch());
  frame();
  act(() => view.result.current.setSearchQuery(query));
  // The deferred query catches up in a render of its own.
  await act(async () => undefined);
}

beforeEach(() => {
  vi.useFakeTimers();
  scrolled.mockClear();
  Element.prototype.scrollIntoView = function (this: Element, options?: boolean | ScrollIntoViewOptions) {
    scrolled(this.id, options);
  };
  document.body.innerHTML = "";
  composerInput = document.createElement("input");
  composerInput.setAttribute("data-conversation-composer-input", "");
  document.body.append(composerInput);
  for (const item of items) {
    const card = document.createElement("div");
    card.id = `didodaded-item-${item.id}`;
    document.body.append(card);
  }
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("useConversationSearch", () => {
  it("opens on the next frame with the composer input focused, and marks the matches of the conversation in view", async () => {
    const view = mountSearch();
    act(() => view.result.current.openSearch());
    expect([view.result.current.state.phase, view.result.current.open]).toEqual(["opening", true]);
    expect(view.host.closeMediaMenu).toHaveBeenCalledWith("chat-a");
    frame();
    expect(view.result.current.state.phase).toBe("open");
    expect(document.activeElement).toBe(composerInput);

    act(() => view.result.current.setSearchQuery("cough"));
    await act(async () => undefined);
    expect(view.result.current.results.map((result) => result.nativeItemId)).toEqual(["m1", "m3", "m4"]);
    expect([...view.result.current.marks]).toEqual([["m1", "current"], ["m3", "match"], ["m4", "match"]]);
  });

  it.each([
    ["a send flight", { sending: true }],
    ["an attachment import", { importPending: true }],
    ["a conversation switch", { switching: true }],
    ["a spatial focus", { focusOpen: true }],
    ["the media strip", { stripOpen: true }],
    ["an open composer surface", { composerSurfaceOpen: true }],
  ])("refuses to open during %s", (_, blocker) => {
    const view = mountSearch({ blockers: { ...noBlockers, ...blocker } });
    act(() => view.result.current.openSearch());
    frame();
    expect(view.result.current.state.phase).toBe("closed");
    expect(view.host.closeMediaMenu).not.toHaveBeenCalled();
  });

  it("opens from the composer's own key while the composer closes the menu it had open, and from nowhere else", () => {
    const view = mountSearch({ blockers: { ...noBlockers, composerSurfaceOpen: true } });
    act(() => view.result.current.openSearch());
    expect(view.result.current.state.phase).toBe("closed");
    act(() => view.result.current.openSearchFromComposer());
    frame();
    expect(view.result.current.state.phase).toBe("open");
  });

  it("steps round both ends, centres the result's card and gives the composer the keyboard; a result or a new query moves the current one", async () => {
    const view = mountSearch();
    await openWith(view, "cough");
    const currentItem = () => view.result.current.current?.nativeItemId;
    const steps: [1 | -1, string, number][] = [
      [-1, "m4", 2],
      [1, "m1", 0],
      [1, "m3", 1],
      [1, "m4", 2],
      [1, "m1", 0],
    ];
    for (const [step, itemId, index] of steps) {
      composerInput.blur();
      act(() => view.result.current.stepSearch(step));
      frame();
      expect([currentItem(), view.result.current.currentIndex]).toEqual([itemId, index]);
      expect(view.result.current.results[0].nativeItemId).toBe(itemId);
      expect(view.result.current.marks.get(itemId)).toBe("current");
      expect(scrolled).toHaveBeenLastCalledWith(`didodaded-item-${itemId}`, { block: "center", behavior: "smooth" });
      expect(document.activeElement).toBe(composerInput);
    }
    act(() => view.result.current.stepSearch());
    expect(currentItem()).toBe("m3");

    const last = view.result.current.results.find((result) => result.nativeItemId === "m4");
    act(() => view.result.current.goToSearchResult(last!));
    frame();
    expect(currentItem()).toBe("m4");
    expect(scrolled).toHaveBeenLastCalledWith("didodaded-item-m4", { block: "center", behavior: "smooth" });

    act(() => view.result.current.setSearchQuery("cough a"));
    await act(async () => undefined);
    expect([currentItem(), view.result.current.results.map((result) => result.nativeItemId)]).toEqual(["m3", ["m3", "m4"]]);
  });

  it("scrolls at once under reduced motion, and a step without results does nothing", async () => {
    const view = mountSearch({ reducedMotion: true });
    await openWith(view, "rash");
    act(() => view.result.current.stepSearch(1));
    frame();
    expect(scrolled).not.toHaveBeenCalled();
    act(() => view.result.current.setSearchQuery("fever"));
    await act(async () => undefined);
    act(() => view.result.current.stepSearch(1));
    frame();
    expect(scrolled).toHaveBeenLastCalledWith("didodaded-item-m2", { block: "center", behavior: "auto" });
  });

  it("recovers for 340 ms keeping the last settled matches, then closes; it reopens during recovery", async () => {
    const view = mountSearch();
    await openWith(view, "fever");
    composerInput.blur();
    act(() => view.result.current.closeSearch());
    expect(view.result.current.state).toEqual({ phase: "recovering", query: "" });
    expect(view.result.current.open).toBe(false);
    expect(view.result.current.results.map((result) => result.nativeItemId)).toEqual(["m2"]);
    frame();
    expect(document.activeElement).toBe(composerInput);
    // A second close while it recovers changes nothing.
    act(() => view.result.current.closeSearch());
    act(() => vi.advanceTimersByTime(searchRecoverMs - 17));
    expect(view.result.current.state.phase).toBe("recovering");
    act(() => vi.advanceTimersByTime(1));
    expect(view.result.current.state.phase).toBe("closed");
    expect(view.result.current.results).toEqual([]);

    await openWith(view, "fever");
    act(() => view.result.current.closeSearch(false));
    composerInput.blur();
    act(() => view.result.current.openSearch());
    act(() => vi.advanceTimersByTime(searchRecoverMs));
    expect(view.result.current.state.phase).toBe("open");
    expect(document.activeElement).toBe(composerInput);
  });

  it("closes at once under reduced motion and leaves the focus where it is when asked", async () => {
    const view = mountSearch({ reducedMotion: true });
    await openWith(view, "fever");
    composerInput.blur();
    act(() => view.result.current.closeSearch(false));
    frame();
    expect(view.result.current.state.phase).toBe("closed");
    expect(document.activeElement).not.toBe(composerInput);
  });

  it("ends the search of the conversation left at once when the view switches", async () => {
    const view = mountSearch();
    await openWith(view, "cough");
    act(() => view.result.current.closeSearch());
    frame();
    view.rerender({ ...view.host, activeId: "chat-b" });
    expect(view.host.closeMediaMenu).toHaveBeenLastCalledWith("chat-a");
    expect(view.host.resetSurfaces).toHaveBeenCalledTimes(1);
    expect(view.result.current.state.phase).toBe("closed");
    expect(vi.getTimerCount()).toBe(0);
    view.rerender({ ...view.host, activeId: "chat-a" });
    expect([view.result.current.state.phase, view.result.current.results]).toEqual(["closed", []]);
  });

  it("stops its timers and frames at unmount", async () => {
    const view = mountSearch();
    await openWith(view, "cough");
    const others = vi.getTimerCount();
    act(() => view.result.current.stepSearch(1));
    act(() => view.result.current.closeSearch());
    // The step's frame, the close's frame and the dismiss timer.
    expect(vi.getTimerCount()).toBe(others + 3);
    view.unmount();
    expect(vi.getTimerCount()).toBe(others);
    act(() => vi.advanceTimersByTime(searchRecoverMs));
    expect(scrolled).not.toHaveBeenCalled();
  });

  it("stands the found library media on the media plane in the order on screen, and a chosen one becomes the current result", async () => {
    const medium = (id: string, name: string, origin: "local" | "library"): MediaReference => ({ id: `${id}-pic`, type: "image", url: "data:,", name, detail: "Wound photo", origin, kind: "IMAGE" });
    const picture = (id: string, sequence: number, media: MediaReference): BoardItem => ({
      ...message(id, sequence, ""),
      blocks: [{ id: `${id}-media`, type: "media", media }],
    });
    const media = [medium("p1", "Wound day 1", "library"), medium("p2", "Wound day 2", "local"), medium("p3", "Wound day 3", "library")];
    const pictures = media.map((entry, index) => picture(`p${index + 1}`, index + 1, entry));
    const view = mountSearch({ items: pictures });
    await openWith(view, "wound");
    // The local picture is the conversation's own: only library media stand on the plane.
    expect(view.result.current.media).toEqual({ placements: [{ mediaId: "p1-pic", index: 0 }, { mediaId: "p3-pic", index: 2 }], selectedMediaId: "p1-pic" });
    act(() => view.result.current.stepSearch(1));
    expect(view.result.current.media).toEqual({ placements: [{ mediaId: "p3-pic", index: 1 }, { mediaId: "p1-pic", index: 2 }] });

    act(() => view.result.current.chooseSearchMedia(media[2]));
    frame();
    expect(view.result.current.current?.media?.id).toBe("p3-pic");
    expect(view.result.current.media).toEqual({ placements: [{ mediaId: "p3-pic", index: 0 }, { mediaId: "p1-pic", index: 1 }], selectedMediaId: "p3-pic" });
    expect(document.activeElement).toBe(composerInput);
    // A medium that is no library result changes nothing.
    act(() => view.result.current.chooseSearchMedia(media[1]));
    expect(view.result.current.current?.media?.id).toBe("p3-pic");
  });
});
